#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Orca journeys: Beginner games played with the keyboard alone while the real Orca
screen reader listens, in English and in German, asserting what it speaks.

    orca.py BINARY JOURNEY      (journeys: orca_english, orca_german, orca_dialogs, orca_started_later,
                                orca_replay_english, orca_replay_german)

Each journey starts its own X server, a private session bus with the accessibility bus
on it, a window manager (openbox: something must hand out the focus), and Orca with its
speech going through speech-dispatcher (its espeak-ng module where installed, as on a
desktop, else its dummy module) into a null audio device. Orca
writes every utterance into its debug file as SPEECH OUTPUT: '...'; the journey waits
for each expected utterance to appear there. Exit code 0 on success, 1 on failure,
77 when a tool is missing.
"""

import fcntl
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness
from harness import BUS_LAUNCHER, SYSTEM_PYTHON, Fail, check
from journeys import LOSS_BOARD, WIN_BOARD

ORCA = "/usr/bin/orca"
ESPEAK_NG_MODULE = "/usr/lib/speech-dispatcher-modules/sd_espeak-ng"

# Orca opens its debug file block-buffered; this starts it with that file line-buffered,
# so that each utterance can be read as soon as it is spoken.
ORCA_WRAPPER = """
import builtins, runpy, sys
debug_file = sys.argv[1]
real_open = builtins.open
def open_line_buffered(file, mode="r", *args, **kwargs):
    if file == debug_file and "w" in mode:
        return real_open(file, mode, buffering=1, encoding="utf-8", errors="replace")
    return real_open(file, mode, *args, **kwargs)
builtins.open = open_line_buffered
sys.argv = [sys.argv[2], "--debug-file", debug_file]
runpy.run_path(sys.argv[0], run_name="__main__")
"""

# Orca ends an utterance with its voice, or with a list of voices when it speaks a line of zones.
# A text of several lines (the name prompt's question) goes on over indented lines of its own.
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)' ?(\{[^\n]*\}|\[\{[^\n]*\}\])?$", re.M | re.S)


def tools_missing():
    missing = []
    for tool, package in (("dbus-daemon", "dbus"), ("openbox", "openbox"), ("speech-dispatcher", "speech-dispatcher"),
                          ("espeak-ng", "espeak-ng")):
        if shutil.which(tool) is None:
            missing.append(f"{tool} ({package})")
    for path, package in ((BUS_LAUNCHER, "at-spi2-core"), (ORCA, "orca")):
        if not os.access(path, os.X_OK):
            missing.append(f"{path} ({package})")
    return missing


def locale_missing(lang):
    """Orca speaks a language only when its locale is generated."""
    out = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.lower().split()
    return lang.lower().replace("utf-8", "utf8") not in out


def start_speech(desktop):
    """Starts speech-dispatcher as a desktop has it, speaking through espeak-ng where its module is
    installed (else through the dummy module), into a null audio device; returns its log folder.

    It runs in the foreground as a process of the desktop, so it ends with the journey however
    that ends (an autospawned one would leave the journey's session); Orca finds it at the
    socket it would start one at. The settings go where speech-dispatcher reads them, below
    $XDG_CONFIG_HOME, which the journeys move to the game's configuration folder."""
    s = desktop.s
    settings = os.path.join(s.env["XDG_CONFIG_HOME"], "speech-dispatcher")
    os.makedirs(settings, exist_ok=True)
    with open(os.path.join(settings, "speechd.conf"), "w") as f:
        f.write('AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                'AddModule "dummy" "sd_dummy" ""\n'
                'DefaultModule espeak-ng\nAudioOutputMethod "libao"\n')
    with open(os.path.join(s.env["HOME"], ".libao"), "w") as f:
        f.write("default_driver=null\n")
    logs = os.path.join(s.tmp, "speech-dispatcher")
    os.makedirs(logs, exist_ok=True)
    socket = os.path.join(s.env["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
    s.env["SPEECHD_ADDRESS"] = "unix_socket:" + socket
    desktop._start(["speech-dispatcher", "--run-single", "--timeout", "0", "--log-level", "3", "--log-dir", logs,
                    "--communication-method", "unix_socket", "--socket-path", socket],
                   "speech-dispatcher.log", stdin=subprocess.DEVNULL)
    s.wait_until(lambda: os.path.exists(socket), "speech-dispatcher's socket", timeout=30)
    # It read these settings, and where the module is installed it speaks through it, not the dummy.
    wanted = [f'Configuration has been read from "{os.path.join(settings, "speechd.conf")}"']
    if os.access(ESPEAK_NG_MODULE, os.X_OK):
        wanted.append("Module espeak-ng started successfully")

    def started():
        with open(os.path.join(s.tmp, "speech-dispatcher.log"), encoding="utf-8", errors="replace") as f:
            told = f.read()
        return all(line in told for line in wanted)
    s.wait_until(started, f"speech-dispatcher to say {wanted}", timeout=30)
    return logs


class Listener(harness.PrivateDesktop):
    """A private desktop with Orca listening: bus, accessibility bus, window manager, speech."""

    def __init__(self, s, lang, orca=True):
        """The desktop with Orca listening; with orca False, without it until start_orca."""
        for name in [k for k in s.env if k.startswith("LC_") or k == "LANGUAGE"]:
            del s.env[name]
        s.env["LANG"] = lang
        super().__init__(s, GTK_MODULES="", NO_AT_BRIDGE="0")
        self._start(["openbox", "--sm-disable"], "openbox.log")
        self.speech_log = start_speech(self)
        self.debug_file = os.path.join(s.tmp, "orca-debug.txt")
        self.read_at = 0
        self.spoken = []
        self.lock = None
        if orca:
            self.start_orca()

    def start_orca(self):
        """Starts Orca on this desktop and waits until it speaks."""
        s = self.s
        # Orca will not start while any other process of the user is named orca, on whatever
        # desktop: journeys of two test runs on one machine take turns here. The lock goes with
        # this process, however it ends.
        self.lock = open(os.path.join(tempfile.gettempdir(), f"brackenholt-orca-{os.getuid()}.lock"), "w")
        fcntl.flock(self.lock, fcntl.LOCK_EX)
        self._start([SYSTEM_PYTHON, "-c", ORCA_WRAPPER, self.debug_file, ORCA], "orca.log")
        # Orca is ready when it has greeted the desktop. It is a Python program that loads much
        # at its start: on a loaded machine that takes far longer than on an idle one.
        self.wait(lambda line: True, "Orca's first utterance", timeout=120)

    def close(self):
        super().close()
        if self.lock is not None:
            self.lock.close()

    def _collect(self):
        try:
            with open(self.debug_file, encoding="utf-8", errors="replace") as f:
                text = f.read()
        except FileNotFoundError:
            return
        self.spoken = [re.sub(r"\n\s*", " ", m.group(1)) for m in SPEECH.finditer(text)]

    def key_presses(self, key):
        """How many presses of `key` Orca has seen so far, the desktop's repeats of a held key included."""
        try:
            with open(self.debug_file, encoding="utf-8", errors="replace") as f:
                return f.read().count(f"KEY_PRESSED_EVENT: '{key}'")
        except FileNotFoundError:
            return 0

    def skips(self):
        """How many events Orca has passed over so far because a newer one of their kind waited."""
        try:
            with open(self.debug_file, encoding="utf-8", errors="replace") as f:
                return f.read().count("Skipping object event due to more recent event")
        except FileNotFoundError:
            return 0

    def mark(self):
        """Where the next utterance will be: what is spoken from here on is after the mark."""
        self._collect()
        return len(self.spoken)

    def since(self, mark):
        self._collect()
        return self.spoken[mark:]

    def wait(self, probe, what, since=0, timeout=20):
        """Waits until an utterance after `since` satisfies `probe`; returns its index."""
        def look():
            self._collect()
            for i in range(since, len(self.spoken)):
                if probe(self.spoken[i]):
                    return i + 1
            return None

        try:
            return self.s.wait_until(look, what, timeout, interval=0.1) - 1
        except Fail as e:
            raise Fail(f"{e}; heard since: {self.spoken[since:][-15:]}")

    def heard(self, text, since, timeout=20, exact=False):
        """Waits for an utterance holding `text` (or being it, when exact); returns its index."""
        if exact:
            return self.wait(lambda line: line.strip() == text, f"Orca to say {text!r}", since, timeout)
        return self.wait(lambda line: text.lower() in line.lower(), f"Orca to say {text!r}", since, timeout)


# What Orca should say, in each language; {} are filled in as the game goes.
TEXTS = {
    "C.UTF-8": {
        "names": {"covered": "covered", "flag": "flagged", "empty": "empty"},
        "blank": "blank",
        "edge": "edge",
        "prompt": "Congratulations! You've got a highscore!",
        "cell": "{}, column {}, row {}",
        "along a row": "{}, column {}",
        "along a column": "{}, row {}",
        "flagged": "flagged, {} mines left",
        "opened": "{} cells opened",
        "nothing": "nothing opened",
        "cells opened": "{}, {} cells opened",
        "won": "Game won in {} seconds",
        "lost": "Game lost",
        "lost result": r"Game lost after \d+\.\d\d seconds, 3BV \d+, [1-9]\d* solved",
        "history title": "History",
        "play again key": "alt+b",
        "new game": "New game: 10 × 10 cells, 10 mines. C reads the counters",
        "counters": "{} mines left, {} seconds",
        "open title": "Open game ...",
        "statistics title": "Statistics",
        "board": "Board",
        "hint": r"column \d+, row \d+ is (safe|a mine): \S",
        "around": "around column {}, row {}: {}",
        "custom title": "Custom Field",
        "best title": "Best Players",
        "cleared": "Best times cleared",
        "replay key": "alt+r",
        "pause": "Pause",
        "play": "Play",
        "step": "Step",
        "paused": "Paused",
        "playing": "Playing",
        "speed": "Speed",
        "row": "row {}: {}",
    },
    "de_DE.UTF-8": {
        "names": {"covered": "verdeckt", "flag": "markiert", "empty": "leer"},
        "blank": "leer",
        "edge": "Rand",
        "prompt": "Herzlichen Glückwunsch! Das ist eine neue Bestzeit!",
        "cell": "{}, Spalte {}, Zeile {}",
        "along a row": "{}, Spalte {}",
        "along a column": "{}, Zeile {}",
        "flagged": "markiert, {} Minen übrig",
        "opened": "{} Kästchen geöffnet",
        "nothing": "nichts geöffnet",
        "cells opened": "{}, {} Kästchen geöffnet",
        "won": "Spiel gewonnen in {} Sekunden",
        "lost": "Spiel verloren",
        "lost result": r"Spiel verloren nach \d+,\d\d Sekunden, 3BV \d+, [1-9]\d* gelöst",
        "history title": "Verlauf",
        "play again key": "alt+n",
        "new game": "Neues Spiel: 10 × 10 Kästchen, 10 Minen. C liest die Zähler vor",
        "counters": "{} Minen übrig, {} Sekunden",
        "open title": "Spiel öffnen ...",
        "statistics title": "Statistik",
        "board": "Spielfeld",
        "hint": r"Spalte \d+, Zeile \d+ ist (sicher|eine Mine): \S",
        "around": "um Spalte {}, Zeile {}: {}",
        "custom title": "Benutzerdefiniertes Spielfeld",
        "best title": "Bestenliste",
        "cleared": "Bestzeiten gelöscht",
        "replay key": "alt+w",
        "pause": "Pause",
        "play": "Abspielen",
        "step": "Schritt",
        "paused": "Angehalten",
        "playing": "Wiedergabe läuft",
        "speed": "Tempo",
        "row": "Zeile {}: {}",
    },
}


def tab_to_games(s, orca, history, told):
    """Tab through the History window until Orca names its table of games."""
    name, role = told["games"]
    for attempt in range(12):
        mark = orca.mark()
        s.key("Tab", window=history)
        try:
            orca.wait(lambda u: u.strip().rstrip(".") == name or (u.startswith(name) and role in u),
                      "the table of games focused", mark, timeout=3)
            return
        except Fail:
            if attempt == 11:
                raise


def named(text):
    """An utterance that begins with `text`: a window or a control named, its role after it."""
    def probe(line):
        return line.strip().startswith(text)
    return probe


def said(text):
    """An utterance that is `text`, or ends with it (Orca may put a role before it)."""
    def probe(line):
        line = line.strip().rstrip(".").strip()
        return line == text or line.endswith(" " + text)
    return probe


class Player:
    """The keyboard cursor with the keys that move it, and Orca's words about each move."""

    def __init__(self, s, orca, want):
        self.s, self.orca, self.want = s, orca, want
        self.at = None
        self.looks = None
        self.moves = []  # [mark before the key, mark before the next key, vertical] for every single move

    def name(self, x, y):
        look = self.looks[y][x]
        return self.want["names"].get(look, look)

    def sentence(self, x, y):
        return self.want["cell"].format(self.name(x, y), x + 1, y + 1)

    def close_move(self):
        """Ends the utterances that belong to the last move: another key is on its way."""
        if self.moves and self.moves[-1][1] is None:
            self.moves[-1][1] = self.orca.mark()

    def step(self, key, to):
        self.close_move()
        mark = self.orca.mark()
        self.s.key(key)
        vertical = self.at is not None and to[0] == self.at[0] and to[1] != self.at[1]
        self.at = to
        self.moves.append([mark, None, vertical])
        # A move says the cell and the one coordinate that changed.
        if vertical:
            text = self.want["along a column"].format(self.name(*to), to[1] + 1)
        else:
            text = self.want["along a row"].format(self.name(*to), to[0] + 1)
        self.orca.wait(said(text), f"the cell {to} spoken with the coordinate that changed", mark)

    def show(self):
        """The first arrow shows the cursor on (0, 0); Home, which leaves it there, is tried
        again while the window manager is still handing the window back."""
        self.close_move()
        for attempt in range(10):
            mark = self.orca.mark()
            self.s.key("Home")
            try:
                self.orca.wait(said(self.sentence(0, 0)), "the cursor shown on (0, 0)", mark, timeout=3)
                break
            except Fail:
                if attempt == 9:
                    raise
                activate(self.s)
        self.at = (0, 0)

    def run(self, key, count, delay):
        """`count` presses of Left or Right, `delay` ms apart, as quick fingers send them along the
        row: every cell passed is heard in turn with its state, and none as a blank. Orca itself
        passes over a focus event when a newer one already waits (it logs that it skipped it): a
        cell may go unheard only so."""
        self.close_move()
        mark = self.orca.mark()
        skipped = self.orca.skips()
        step = 1 if key == "Right" else -1
        cells = [(self.at[0] + step * i, self.at[1]) for i in range(1, count + 1)]
        texts = [self.want["along a row"].format(self.name(x, y), x + 1) for x, y in cells]
        self.s.xdo("key", "--delay", str(delay), *[key] * count)
        self.at = cells[-1]
        last = self.orca.wait(said(texts[-1]), f"the last cell {cells[-1]} heard at {delay} ms a key", mark)
        heard = self.orca.spoken[mark:last + 1]
        blank = [u for u in heard if said(self.want["blank"])(u)]
        check(not blank, f"{key} at {delay} ms a key heard a cell as a blank: {heard}")
        order = [next((i for i, text in enumerate(texts) if said(text)(u)), None) for u in heard]
        check(None not in order and order == sorted(set(order)),
              f"{key} at {delay} ms a key heard other than each cell in turn with its state: {heard}")
        unheard = len(texts) - len(order)
        check(unheard <= self.orca.skips() - skipped,
              f"{key} at {delay} ms a key left {unheard} cells unheard that Orca did not skip: {heard}")

    def hold_at_edge(self, key, back):
        """`key` held down against the edge, repeated by the desktop: "edge" is heard once. Let go
        once Orca has seen several repeats after the edge was told; `back` then moves off the edge,
        and once that move is heard everything said for the held key has been."""
        self.close_move()
        mark = self.orca.mark()
        self.s.xdo("keydown", key)
        try:
            self.orca.wait(said(self.want["edge"]), f"the edge heard for a held {key}", mark)
            repeats = self.orca.key_presses(key) + 5
            self.s.wait_until(lambda: self.orca.key_presses(key) >= repeats, f"five repeats of the held {key}")
        finally:
            self.s.xdo("keyup", key)
        step = 1 if back == "Right" else -1
        to = (self.at[0] + step, self.at[1])
        self.step(back, to)
        edges = [u for u in self.orca.since(mark) if said(self.want["edge"])(u)]
        check(len(edges) == 1, f"a held {key} at the edge was heard as {edges}")

    def go(self, x, y):
        if self.at is None:
            self.show()
        while self.at[0] != x:
            self.step("Right" if x > self.at[0] else "Left", (self.at[0] + (1 if x > self.at[0] else -1), self.at[1]))
        while self.at[1] != y:
            self.step("Down" if y > self.at[1] else "Up", (self.at[0], self.at[1] + (1 if y > self.at[1] else -1)))

    def key(self, key, text, what):
        self.close_move()
        mark = self.orca.mark()
        self.s.key(key)
        return self.orca.wait(said(text), what, mark)

    def check_moves(self):
        """One utterance with a place per move, with one coordinate, and none for a whole row."""
        column, row = (self.want[k].split("{}")[1] for k in ("along a row", "along a column"))
        self.close_move()
        for i, (mark, end, vertical) in enumerate(self.moves):
            places = [u for u in self.orca.spoken[mark:end] if column in u or row in u]
            check(1 <= len(places) <= 2, f"move {i} ({'vertical' if vertical else 'across'}) spoke {places}")
            check(not any(column in u and row in u for u in places), f"move {i} spoke both coordinates: {places}")


def open_board(s, orca, want, rows, name, **fields):
    """Opens a saved game through Ctrl+O; back on the board, C tells the opened game's counters."""
    path = os.path.join(s.files, name)
    with open(path, "wb") as f:
        f.write(harness.encode_game(rows, **fields))
    s.open_file_dialog("ctrl+o", want["open title"], path)
    # Orca takes the window back as the active one when a dialog of the game's own closes: the
    # statistics box is opened and closed for that (the file dialog's end may go unnoticed).
    s.key("ctrl+t", window=s.main)
    box = s.wait_window(want["statistics title"])
    s.key("Return", window=box)
    s.wait_window_gone(want["statistics title"])
    _, _, cells = harness.parse_picture(rows)
    flags = sum(1 for c in cells.values() if c["flag"])
    mines = sum(1 for c in cells.values() if c["mine"])
    first, rest = want["counters"].split("{}", 1)[1].split("{}")[0], want["counters"].split("{}")[2]
    counters = re.compile(re.escape(f"{mines - flags}{first}") + r"\d+" + re.escape(rest))
    # The window manager hands the focus back in its own time: C again until it is heard.
    for attempt in range(10):
        activate(s)
        mark = orca.mark()
        s.key("c")
        try:
            orca.wait(counters.search, "the opened game's counters", mark, timeout=3)
            return
        except Fail:
            if attempt == 9:
                raise


def activate(s):
    """The game's window active again, as a window manager hands it back after a dialog."""
    s.xdo("windowactivate", "--sync", s.main, ok=False)
    s.focus(s.main)


def start_heard(s, orca, want):
    """Starts the game and waits until Orca is on its window."""
    # The window manager activates the new window by itself, and Orca may tell it before the
    # window is found here: what it says about the game is looked for from before the start.
    mark = orca.mark()
    s.start_game()
    s.xdo("windowactivate", "--sync", s.main)
    # Orca tells the window's title, or, when the window's activation and the board's focus
    # arrive together under load, the board alone: either shows it has the game.
    orca.wait(lambda u: "brackenholt" in u.lower() or u.strip().rstrip(".") == want["board"],
              "Orca on the game's window", mark, timeout=30)


def play(s, lang):
    want = TEXTS[lang]
    orca = Listener(s, lang)
    try:
        start_heard(s, orca, want)

        # The counters on C; a new game by F2 tells its size.
        player = Player(s, orca, want)
        player.key("c", want["counters"].format(10, 0), "the counters on C")
        player.key("F2", want["new game"], "the new game on F2")

        # Along the new game's top row and back at a player's pace: every cell heard as covered,
        # none as a blank (German "leer" would be an empty cell). A held arrow at the edge says so once.
        player.looks = [["covered"] * 10 for _ in range(10)]
        player.show()
        for delay in (300, 200, 100):
            player.run("Right", 9, delay)
            player.run("Left", 9, delay)
        player.hold_at_edge("Left", "Right")

        # A game won with the keys alone: Space, F and D tell what they did.
        open_board(s, orca, want, WIN_BOARD, "win.bhg", game_type=0, seconds=0, running=True)
        play_rows = [list(r) for r in WIN_BOARD]
        player.looks = harness.expected_looks(play_rows)
        player.at = None
        player.go(8, 8)
        play_rows[8][8] = "o"
        player.looks = harness.expected_looks(play_rows)
        counted_from = orca.mark()
        player.key("space", "1", "Space on a 1")
        # Where Am I (keypad Enter) answers with the cell as it is now.
        player.close_move()
        mark = orca.mark()
        s.key("KP_Enter")
        orca.wait(lambda u: player.name(8, 8) in u and ("9" in u), "Where Am I on the uncovered cell", mark)
        # Utterances where a cell that shows a number is spoken as its result alone.
        cell_numbers = [(counted_from, orca.mark())]

        for x, left in ((3, 9), (5, 8)):
            player.go(x, 3)
            player.key("f", want["flagged"].format(left), "F on a covered cell")
            play_rows[3][x] = "M"
            player.looks = harness.expected_looks(play_rows)
        player.go(4, 4)
        player.key("d", want["opened"].format(6), "D opening a block")
        for x, y in ((4, 3), (3, 4), (5, 4), (3, 5), (4, 5), (5, 5)):
            play_rows[y][x] = "o"
        player.looks = harness.expected_looks(play_rows)
        player.key("d", want["nothing"], "D where nothing is left to open")

        # Away from the board and back: the cell under the cursor is spoken.
        player.close_move()
        mark = orca.mark()
        s.key("Tab")
        s.key("shift+Tab")
        orca.wait(said(player.sentence(4, 4)), "the cell after Shift+Tab", mark)
        mark = orca.mark()
        s.key("ctrl+t")
        box = s.wait_window(want["statistics title"])
        s.key("Return", window=box)
        s.wait_window_gone(want["statistics title"])
        orca.wait(said(player.sentence(4, 4)), "the cell after a closed dialog", mark)

        player.go(2, 9)
        player.close_move()
        mark = orca.mark()
        s.key("Return")
        prompt = s.wait_window("pBrackenholt")
        won = orca.wait(lambda u: want["won"].split("{}")[0] in u, "the win told with its seconds", mark)
        check(re.search(r"\d", orca.spoken[won]), f"the win without its seconds: {orca.spoken[won]!r}")
        check(any(re.fullmatch(r"1\.?", u) for u in orca.spoken[mark:won]),
              f"the winning move's own result is not heard before the win: {orca.spoken[mark:won + 1]}")
        cell_numbers.append((mark, won))
        asked = orca.wait(lambda u: want["prompt"] in u, "the name prompt", won)
        s.type_text("Keys", window=prompt)
        s.key("Return")
        s.wait_window_gone("pBrackenholt")
        prompts = [u for u in orca.since(mark) if want["prompt"] in u]
        check(asked > won and len(prompts) == 1, f"the name prompt heard as {prompts}, after the win at {won}")
        player.check_moves()

        # A Custom game won, with no best time to ask for: the win is told all the same.
        custom = [list(r) for r in WIN_BOARD]
        for x, y in ((8, 8), (4, 3), (3, 4), (5, 4), (3, 5), (4, 5), (5, 5)):
            custom[y][x] = "o"
        open_board(s, orca, want, custom, "custom.bhg", game_type=3, seconds=7, running=True)
        player.looks = harness.expected_looks(custom)
        player.at = None
        player.go(2, 9)
        player.close_move()
        # H: the hint is heard in one sentence, the proved cell with its place and the reason.
        mark = orca.mark()
        s.key("h")
        orca.wait(re.compile(want["hint"]).search, "the hint spoken in one sentence", mark)
        mark = orca.mark()
        s.key("space")
        won = orca.wait(lambda u: want["won"].split("{}")[0] in u, "a Custom win told", mark)
        check(any(re.fullmatch(r"1\.?", u) for u in orca.spoken[mark:won]),
              f"the winning move's own result is not heard before the win: {orca.spoken[mark:won + 1]}")
        cell_numbers.append((mark, orca.mark()))

        # A game lost: the mine stepped on ends it, unasked.
        open_board(s, orca, want, LOSS_BOARD, "loss.bhg", game_type=0, seconds=5, running=True)
        player.looks = harness.expected_looks(LOSS_BOARD)
        player.at = None
        player.go(6, 2)
        mark = orca.mark()
        s.key("Return")
        orca.wait(said(want["lost"]), "the loss told", mark)

        # Its board played again from the History window: a game played from its start is told
        # with its time to the hundredth and its 3BV when it ends.
        opened = orca.mark()
        s.key("ctrl+y", window=s.main)
        history = s.wait_window(want["history title"])
        # The player hears the window before pressing on: Orca has caught up with its controls.
        orca.wait(named(want["history title"]), "the History window named", opened)
        mark = orca.mark()
        s.key(want["play again key"], window=history)
        orca.wait(said(want["new game"]), "the board played again as a new game", mark)
        # The board played again takes the game's window to the front. Back in History, Escape
        # waits for History to have the focus as the game sees it (Orca names the window then):
        # sent sooner, it reaches the game's window, which Qt still holds for the focused one.
        orca.wait(said(want["board"]), "the board focused for the board played again", mark)
        mark = orca.mark()
        s.focus(history)
        orca.wait(named(want["history title"]), "the History window focused again", mark)
        s.key("Escape", window=history)
        s.wait_window_gone(want["history title"])
        activate(s)
        covered = [r.replace("o", ".").replace("F", ".").replace("M", "*") for r in LOSS_BOARD]
        player.looks = harness.expected_looks(covered)
        player.at = None
        player.go(0, 4)
        # The rows of the middle lie open at one uncover; the mine above them ends the game.
        player.close_move()
        mark = orca.mark()
        s.key("space")
        orca.wait(lambda u: want["opened"].split("{}")[1] in u, "the rows of the middle opened", mark)
        mark = orca.mark()
        s.key(*["Right"] * 6, "Up", "Up", "space")
        orca.wait(re.compile(want["lost result"]).search, "the loss told with its time and 3BV", mark)

        # The clock's ticks are never spoken: no utterance is a number alone (the echo of a
        # digit typed into the file dialog ends with a space), but for the cell that shows one.
        bare = [u for i, u in enumerate(orca.spoken)
                if re.fullmatch(r"\d+\.?", u) and not any(a <= i < b for a, b in cell_numbers)]
        check(not bare, f"numbers spoken alone (the clock?): {bare}")
        # What the game tells unasked is heard as itself, without a role's name before it.
        prefixed = [u for u in orca.spoken if re.match(r"(notification|benachrichtigung)\b", u.strip(), re.I)]
        check(not prefixed, f"sentences heard as notifications: {prefixed}")
        s.exit_game()
    finally:
        orca.close()


# What Orca should say of the History window, in each language.
HISTORY_TEXTS = {
    "C.UTF-8": {
        "type filter": ("Type", "All types"),
        "outcome filter": ("Outcome", "Every outcome"),
        "outcome key": "alt+o",
        "export key": "alt+e",
        "outcome lost": "Outcome: Lost",
        "games": ("Games", "list"),
        "custom row": r"^Custom, 10 × 10, \d+ mines, lost, \d+\.\d\d seconds, 3BV \d+ of \d+, "
                      r"not counted: Opened from a file, ",
        "beginner row": r"^Beginner, lost, \d+\.\d\d seconds, 3BV \d+ of \d+, not counted: Opened from a file, ",
        "row": r"^\w+, (\d+ × \d+, \d+ mines, )?lost, \d+\.\d\d seconds, 3BV",
        "whole game": r"^Game \d+ of .* clicks?: ",
        "export title": "Export game",
        "saved": "Saved to ",
        "import key": "alt+i",
        "import title": "Import game",
        "in the folder": "in the folder",
        "folder": "Folder",
        "files in": "Files in",
        "exploded": "exploded mine",
    },
    "de_DE.UTF-8": {
        "type filter": ("Typ", "Alle Typen"),
        "outcome filter": ("Ausgang", "Jeder Ausgang"),
        "outcome key": "alt+a",
        "export key": "alt+e",
        "outcome lost": "Ausgang: Verloren",
        "games": ("Spiele", "Liste"),
        "custom row": r"^Benutzerdefiniert, 10 × 10, \d+ Minen, verloren, \d+,\d\d Sekunden, 3BV \d+ von \d+, "
                      r"nicht gewertet: Aus einer Datei geöffnet, ",
        "beginner row": r"^Anfänger, verloren, \d+,\d\d Sekunden, 3BV \d+ von \d+, "
                        r"nicht gewertet: Aus einer Datei geöffnet, ",
        "row": r"^\w+, (\d+ × \d+, \d+ Minen, )?verloren, \d+,\d\d Sekunden, 3BV",
        "whole game": r"^Spiel \d+ vom .* Klicks?: ",
        "export title": "Spiel exportieren",
        "saved": "Gespeichert unter ",
        "import key": "alt+i",
        "import title": "Spiel importieren",
        "in the folder": "im Ordner",
        "folder": "Ordner",
        "files in": "Dateien in",
        "exploded": "explodierte Mine",
    },
}


def named_with_value(orca, mark, name, value, what):
    """A control named `name` heard after `mark`, its value `value` in the same utterance or the
    next (Orca pauses between a combo box's role and its value)."""
    at = orca.wait(lambda u: u.startswith(name), f"{what}: its name", mark)
    after = orca.wait(lambda u: True, f"{what}: what follows its name", at + 1) if value not in orca.spoken[at] else at
    check(value in orca.spoken[after], f"{what}: heard {orca.spoken[at:after + 1]}, not the value {value!r}")


def history_heard(s, lang):
    """The History window by ear: a filter's name and choice on focus and on change, the first
    Down telling the first game as one sentence, I the whole game, an export telling where it
    saved; then, with History left open behind the game, a game lost in the game's window is heard
    with nothing read from History."""
    want, told = TEXTS[lang], HISTORY_TEXTS[lang]
    orca = Listener(s, lang)
    try:
        start_heard(s, orca, want)
        player = Player(s, orca, want)
        # Two games lost, a Beginner and then a Custom one: the Custom one is the newest.
        for game_type in (0, 3):
            open_board(s, orca, want, LOSS_BOARD, f"loss{game_type}.bhg", game_type=game_type, seconds=5,
                       running=True)
            player.looks = harness.expected_looks(LOSS_BOARD)
            player.at = None
            player.go(6, 2)
            player.close_move()
            mark = orca.mark()
            s.key("Return")
            orca.wait(said(want["lost"]), "the loss told", mark)

        # History opens on its first filter, heard with its name and its choice.
        mark = orca.mark()
        s.key("ctrl+y", window=s.main)
        history = s.wait_window(want["history title"])
        name, value = told["type filter"]
        named_with_value(orca, mark, name, value, "the Type filter")

        # Into the table: the first Down tells the newest game, the next the one before it, I the
        # whole game.
        tab_to_games(s, orca, history, told)
        mark = orca.mark()
        s.key("Down", window=history)
        orca.wait(re.compile(told["custom row"]).search, "the first Down telling the newest game", mark)
        mark = orca.mark()
        s.key("Down", window=history)
        orca.wait(re.compile(told["beginner row"]).search, "the next Down telling the game before", mark)
        mark = orca.mark()
        s.key("i", window=history)
        orca.wait(re.compile(told["whole game"]).search, "I telling the whole game", mark)

        # A filter changed with the keys says its name and its new choice, and the table it narrows
        # says nothing while the focus stays on the filter.
        name, value = told["outcome filter"]
        mark = orca.mark()
        s.key(told["outcome key"], window=history)
        named_with_value(orca, mark, name, value, "the Outcome filter")
        mark = orca.mark()
        s.key("Down", "Down", window=history)
        orca.wait(said(told["outcome lost"]), "the Outcome filter's new choice heard", mark)
        rows = [u for u in orca.since(mark) if re.search(told["row"], u)]
        check(not rows, f"a change of the filter read the table: {rows}")

        # Export the game chosen: the name offered heard whole, then where the file went.
        mark = orca.mark()
        s.key(told["export key"], window=history)
        dialog = s.wait_window(told["export title"])
        orca.wait(lambda u: ".bhr" in u, "the name offered heard with its extension", mark)
        path = os.path.join(s.files, "heard.bhr")
        s.key("ctrl+a", window=dialog)
        s.type_text(path, window=dialog)
        # Left reads the last letter once Orca has worked through what the typing sent it: sooner,
        # a flood of those events makes it drop whatever comes next.
        mark = orca.mark()
        s.key("Left", window=dialog)
        orca.wait(lambda u: u == path[-1], "the last letter typed read by Left", mark, timeout=60)
        mark = orca.mark()
        s.key("Return", window=dialog)
        s.wait_window_gone(told["export title"])
        orca.wait(lambda u: told["saved"] + path in u, "where the game was exported to", mark)
        check(os.path.exists(path), f"no file at {path}")

        # Import: the file name names its folder, another folder entered is told, and the list of
        # files, named by its folder, reads each file it moves to.
        shutil.copy(path, os.path.join(s.files, "second.bhr"))
        s.focus(history)
        mark = orca.mark()
        s.key(told["import key"], window=history)
        dialog = s.wait_window(told["import title"])
        orca.wait(lambda u: told["in the folder"] in u, "the file name heard with its folder", mark)
        s.type_text(s.files, window=dialog)
        mark = orca.mark()
        s.key("Left", window=dialog)
        orca.wait(lambda u: u == s.files[-1], "the last letter typed read by Left", mark, timeout=60)
        mark = orca.mark()
        s.key("Return", window=dialog)
        orca.wait(said(told["folder"] + " " + s.files), "the folder entered told", mark)
        for attempt in range(8):
            mark = orca.mark()
            s.key("shift+Tab", window=dialog)
            try:
                orca.wait(lambda u: told["files in"] in u, "the list of files focused", mark, timeout=3)
                break
            except Fail:
                if attempt == 7:
                    raise
        # Home to the first file, whichever the list stood on, then down and up again.
        s.key("Home", window=dialog)
        for key, name in (("Down", "second.bhr"), ("Up", "heard.bhr"), ("Down", "second.bhr")):
            mark = orca.mark()
            s.key(key, window=dialog)
            orca.wait(lambda u: name in u, f"{key} in the list of files heard", mark)
        s.key("Escape", window=dialog)
        s.wait_window_gone(told["import title"])

        # History stays open behind the game's window: a game lost there is heard, and nothing of
        # History's, whose table reads the games again meanwhile.
        activate(s)
        open_board(s, orca, want, LOSS_BOARD, "behind.bhg", game_type=0, seconds=5, running=True)
        player.looks = harness.expected_looks(LOSS_BOARD)
        player.at = None
        player.go(6, 2)
        player.close_move()
        mark = orca.mark()
        s.key("Return")
        orca.wait(said(told["exploded"]), "the mine stepped on heard", mark)
        orca.wait(said(want["lost"]), "the loss told", mark)
        s.wait_none(lambda: [u for u in orca.since(mark) if re.search(told["row"], u)],
                    "History read behind the game", within=3)
        check(s.windows(want["history title"]), "History closed")
        s.exit_game()
    finally:
        orca.close()


def orca_history_english(s):
    history_heard(s, "C.UTF-8")


def orca_history_german(s):
    history_heard(s, "de_DE.UTF-8")


orca_history_english.tools_missing = tools_missing
orca_history_german.tools_missing = lambda: tools_missing() + (
    ["the de_DE.UTF-8 locale (locales)"] if locale_missing("de_DE.UTF-8") else [])
orca_history_english.limit = orca_history_german.limit = 240.0


def write_best_times(s, level, entries):
    """A best-time list as the game stores it, in place before it starts: a count, and 32 bytes
    a place (the name in 14 UTF-16 units filled with blanks, then the seconds)."""
    key = os.path.join(s.config, "Brackenholt", "registry", "HKEY_CURRENT_USER", "Highscore", "Brackenholt." + level)
    os.makedirs(key, exist_ok=True)
    data = b"".join(name.ljust(14).encode("utf-16-le") + struct.pack("<i", secs) for name, secs in entries)
    with open(os.path.join(key, "Count.REG_SZ"), "wb") as f:
        f.write(b"10\0")
    with open(os.path.join(key, "Data.REG_BINARY"), "wb") as f:
        f.write(data.ljust(320, b"\0"))


def focus_says(orca, mark, name, text):
    """The box `name` took the focus after `mark`, and Orca said its text whole next: "Width: text.",
    then "16 selected." (a box's text is selected whole when the focus comes by the keyboard)."""
    at = orca.wait(lambda u: u.strip().rstrip(".").rstrip(":") in (f"{name} text", f"{name}: text"),
                   f"Orca to name the box {name}", mark)
    after = orca.wait(lambda u: True, f"what Orca says after naming the box {name}", at + 1)
    check(orca.spoken[after].strip().rstrip(".") == text,
          f"the box {name} spoken as {orca.spoken[after]!r}, not {text!r}; heard: {orca.spoken[mark:after + 1]}")


def orca_dialogs(s):
    """The Custom dialog's numbers heard whole and once, Escape doing nothing there and Cancel closing
    it with nothing changed; Best Players opened again after the focus rested on its reset, Return
    closing it with every list kept; and the reset itself heard."""
    want = TEXTS["C.UTF-8"]
    write_best_times(s, "Beginner", [("Fern", 14)])
    orca = Listener(s, "C.UTF-8")
    try:
        start_heard(s, orca, want)

        # Each box says its number as the focus reaches it, by Tab, Shift+Tab, and with a new one typed,
        # once, and nothing of a selection taken away from the box it left.
        stretches = []  # [mark, the next key's mark, the number the box was heard with]

        def reach(key, name, text):
            mark = orca.mark()
            if stretches and stretches[-1][1] is None:
                stretches[-1][1] = mark
            s.key(key, window=dialog if key != "ctrl+c" else s.main)
            focus_says(orca, mark, name, text)
            stretches.append([mark, None, text.split()[0]])

        dialog = None
        reach("ctrl+c", "Width", "16 selected")
        dialog = s.wait_window(want["custom title"])
        for key, name, text in (("Tab", "Height", "16 selected"), ("Tab", "Mines", "40 selected"),
                                ("shift+Tab", "Height", "16 selected"), ("shift+Tab", "Width", "16 selected")):
            reach(key, name, text)
        s.key("ctrl+a", window=dialog)
        s.type_text("9", window=dialog)
        stretches[-1][1] = orca.mark()
        reach("Tab", "Height", "16 selected")
        reach("shift+Tab", "Width", "9 selected")

        # Escape does nothing: Tab after it still goes round the dialog. Cancel (Alt+C) closes it,
        # nothing about the dialog is said after, and the game is the one that ran, its counters
        # as they were.
        s.key("Escape", window=dialog)
        reach("Tab", "Height", "16 selected")
        check(s.windows(want["custom title"]), "Escape closed the Custom dialog")
        mark = orca.mark()
        stretches[-1][1] = mark
        s.key("alt+c", window=dialog)
        s.wait_window_gone(want["custom title"])
        for start, end, number in stretches:
            heard = orca.spoken[start:end]
            numbers = [u for u in heard if re.fullmatch(rf"{number}( selected)?", u.strip().rstrip(".").strip())]
            check(len(numbers) == 1 and not any("unselected" in u.lower() for u in heard),
                  f"a box heard with its number {len(numbers)} times, or a selection taken away: {heard}")
        # The window manager hands the focus back in its own time: C again until it is heard.
        for attempt in range(10):
            activate(s)
            asked = orca.mark()
            s.key("c")
            try:
                orca.wait(said(want["counters"].format(10, 0)), "the counters on C after Cancel", asked, timeout=3)
                break
            except Fail:
                if attempt == 9:
                    raise
        wrong = [u for u in orca.since(mark) if "selected" in u or "Width" in u or "Mines" in u]
        check(not wrong, f"after Cancel Orca said {wrong}")

        # Best Players: the focus taken to Reset scores, then Escape; opened again the focus is on
        # OK, and Return closes it, the lists kept.
        mark = orca.mark()
        s.key("ctrl+h", window=s.main)
        best = s.wait_window(want["best title"])
        orca.wait(lambda u: u.startswith("OK"), "OK focused in Best Players", mark)
        for attempt in range(8):
            mark = orca.mark()
            s.key("Tab", window=best)
            try:
                orca.wait(lambda u: u.startswith("Reset scores"), "Reset scores focused", mark, timeout=3)
                break
            except Fail:
                if attempt == 7:
                    raise
        s.key("Escape", window=best)
        s.wait_window_gone(want["best title"])
        mark = orca.mark()
        s.key("ctrl+h", window=s.main)
        best = s.wait_window(want["best title"])
        orca.wait(lambda u: u.startswith("OK"), "OK focused in Best Players opened again", mark)
        s.key("Return", window=best)
        s.wait_window_gone(want["best title"])
        s.exit_game()
        check(not any(want["cleared"] in u for u in orca.since(mark)), "Return in Best Players was heard clearing")
        _, _, items = harness.read_best_times(s.config, "Beginner")
        check(items[0] == ("Fern", 14), f"Return in Best Players changed the list: {items[:2]}")

        # The reset itself (Alt+R) is heard, and the list is empty after.
        start_heard(s, orca, want)
        mark = orca.mark()
        s.key("ctrl+h", window=s.main)
        best = s.wait_window(want["best title"])
        orca.wait(lambda u: u.startswith("OK"), "OK focused in Best Players", mark)
        s.key("alt+r", window=best)
        orca.wait(said(want["cleared"]), "the reset heard", mark)
        s.key("Return", window=best)
        s.wait_window_gone(want["best title"])
        s.exit_game()
        _, _, items = harness.read_best_times(s.config, "Beginner")
        check(not any(name == "Fern" for name, _ in items), f"the reset left the list as {items[:2]}")
    finally:
        orca.close()


def orca_started_later(s):
    """A game started before Orca, with nothing in its environment asking for the accessibility bus,
    is heard once Orca starts: a move, the neighbours key, and the counters in flat review."""
    want = TEXTS["C.UTF-8"]
    orca = Listener(s, "C.UTF-8", orca=False)
    s.env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
    try:
        s.start_game()
        s.xdo("windowactivate", "--sync", s.main)
        orca.start_orca()
        player = Player(s, orca, want)
        player.looks = [["covered"] * 10 for _ in range(10)]
        player.go(2, 1)
        covered = want["names"]["covered"]
        player.key("n", want["around"].format(3, 2, ", ".join([covered] * 8)), "the eight cells around the cursor on N")
        player.key("f", want["flagged"].format(9), "F on a covered cell")
        player.check_moves()

        # Flat review: the current line is the cursor's cell; the line above it holds the counters,
        # read with their numbers around the face button.
        player.close_move()
        mark = orca.mark()
        s.key("KP_Up")
        orca.wait(lambda u: u.strip().startswith(want["names"]["flag"]), "flat review on the cursor's line", mark)
        mark = orca.mark()
        s.key("KP_Home")
        orca.wait(re.compile(r"^9 New game \d+$").match, "the counters' line in flat review", mark)
        s.exit_game()
    finally:
        orca.close()


def walk(s, orca, want, keys, at):
    """Moves the cursor by `keys` from `at` over cells whatever they show, each move heard with the
    coordinate it changed; returns where it ends."""
    x, y = at
    for key in keys:
        dx, dy = {"Right": (1, 0), "Left": (-1, 0), "Down": (0, 1), "Up": (0, -1)}[key]
        x, y = x + dx, y + dy
        place = (want["along a row"].format("", x + 1) if dy == 0 else want["along a column"].format("", y + 1))
        mark = orca.mark()
        s.key(key)
        orca.wait(lambda u, place=place: u.strip().rstrip(".").endswith(place), f"the move to {(x, y)}", mark)
    return x, y


def replay_heard(s, lang):
    """A game played by the keys from its start, replayed from the History window with Orca
    listening: the keys go to Pause; each Step is heard as its key was in play, with the cell's
    place; the speed box is named with its value; R reads a row while the replay plays; the end is
    told with the numbers it was told with in play; Escape leaves the replay for a new game."""
    want = TEXTS[lang]
    orca = Listener(s, lang)
    try:
        start_heard(s, orca, want)
        names = want["names"]

        # A board whose mines are known, played from its start: the board of a game opened from a
        # file and lost, played again from History (a game opened from a file ends without numbers).
        open_board(s, orca, want, LOSS_BOARD, "loss.bhg", game_type=0, seconds=5, running=True)
        player = Player(s, orca, want)
        player.looks = harness.expected_looks(LOSS_BOARD)
        player.go(6, 2)
        mark = orca.mark()
        s.key("Return")
        orca.wait(said(want["lost"]), "the opened game lost", mark)
        opened = orca.mark()
        s.key("ctrl+y", window=s.main)
        history = s.wait_window(want["history title"])
        # The player hears the window before pressing on: Orca has caught up with its controls.
        orca.wait(named(want["history title"]), "the History window named", opened)
        mark = orca.mark()
        s.key(want["play again key"], window=history)
        orca.wait(said(want["board"]), "the board focused for the board played again", mark)
        mark = orca.mark()
        s.focus(history)
        orca.wait(named(want["history title"]), "the History window focused again", mark)
        s.key("Escape", window=history)
        s.wait_window_gone(want["history title"])
        activate(s)

        # The game: a flag, an uncover that opens the middle, a walk, and the mine at (6, 2).
        covered = [r.replace("o", ".").replace("F", ".").replace("M", "*") for r in LOSS_BOARD]
        player.looks = harness.expected_looks(covered)
        player.at = None
        player.go(4, 1)
        player.key("f", want["flagged"].format(9), "F on the mine at (4, 1)")
        player.go(4, 4)
        player.close_move()
        mark = orca.mark()
        s.key("space")
        opened_words = want["opened"].split("{}")[1]
        at = orca.wait(lambda u: opened_words in u, "the middle opened", mark)
        opened = int(re.search(r"(\d+)" + re.escape(opened_words), orca.spoken[at]).group(1))
        # The counters read until the clock shows 5 seconds: the replay then has the time to be
        # read before its end.
        counters = re.compile(r"(-?\d+)" + re.escape(want["counters"].split("{}")[1]) + r"(\d+)")
        for attempt in range(200):
            mark = orca.mark()
            s.key("c")
            at = orca.wait(counters.search, "the counters on C", mark)
            if int(counters.search(orca.spoken[at]).group(2)) >= 5:
                break
        where = walk(s, orca, want, ["Right", "Right", "Up", "Up"], (4, 4))
        check(where == (6, 2), f"the walk ended on {where}")
        mark = orca.mark()
        s.key("space")
        at = orca.wait(re.compile(want["lost result"]).search, "the loss told with its numbers", mark)
        lost = orca.spoken[at]

        # Replayed from History (Alt+R, in German Alt+W), its latest game chosen (the first line, as Ctrl+Home
        # reaches it): the keys go to Pause, whatever had them.
        mark = orca.mark()
        s.key("ctrl+y", window=s.main)
        history = s.wait_window(want["history title"])
        orca.wait(named(want["history title"]), "the History window focused", mark)
        told = HISTORY_TEXTS[lang]
        tab_to_games(s, orca, history, told)
        mark = orca.mark()
        s.key("ctrl+Home", window=history)
        orca.wait(re.compile(told["row"]).search, "the latest game chosen", mark)
        mark = orca.mark()
        s.key(want["replay key"], window=history)
        pause = re.compile(r"(^|\s)" + re.escape(want["pause"]) + r"(\s|\.|$)")
        orca.wait(pause.search, "Pause focused as the replay begins", mark, timeout=30)
        orca.wait(said(want["playing"]), "the replay playing", mark)
        mark = orca.mark()
        s.key("space")
        orca.wait(said(want["paused"]), "the replay paused", mark)

        # Each step is heard: a press says its cell with its place, a release what it did.
        mark = orca.mark()
        s.key("Tab")
        orca.wait(named(want["step"]), "the Step button focused", mark)
        flagged = want["flagged"].split(", ", 1)[1]
        steps = [want["cell"].format(names["covered"], 5, 2),
                 want["cell"].format(names["flag"], 5, 2) + ", " + flagged.format(9),
                 want["cell"].format(names["covered"], 5, 5),
                 want["cells opened"].format(want["cell"].format(names["empty"], 5, 5), opened)]
        for text in steps:
            mark = orca.mark()
            s.key("space")
            orca.wait(said(text), f"the step heard as {text!r}", mark)

        # The speed box is named with its value; half the speed leaves the time to read the board.
        mark = orca.mark()
        s.key("Tab")
        named_with_value(orca, mark, want["speed"], "1×", "the speed box")
        mark = orca.mark()
        s.key("Up")
        orca.wait(lambda u: want["speed"] in u and "0" in u, "the speed halved", mark)

        # Played on; the board, reached by the keys while it plays, reads its top row on R.
        mark = orca.mark()
        s.key("shift+Tab", "shift+Tab")
        orca.wait(named(want["play"]), "Play focused", mark)
        mark = orca.mark()
        s.key("space")
        orca.wait(said(want["playing"]), "the replay playing again", mark)
        for attempt in range(4):
            mark = orca.mark()
            s.key("shift+Tab")
            try:
                orca.wait(said(want["board"]), "the board focused during the replay", mark, timeout=3)
                break
            except Fail:
                if attempt == 3:
                    raise
        mark = orca.mark()
        s.key("r")
        row = orca.wait(lambda u: u.strip().startswith(want["row"].format(1, "")), "the top row read", mark)
        check(names["covered"] in orca.spoken[row], f"the top row read as {orca.spoken[row]!r}")

        # The end is told as it was in play, with its numbers.
        orca.wait(lambda u: u.strip().rstrip(".") == lost.strip().rstrip("."), "the replay's end with its numbers",
                  row, timeout=60)

        # Escape leaves the replay for a new game.
        mark = orca.mark()
        s.key("Escape")
        orca.wait(said(want["new game"]), "a new game after Escape", mark)
        s.exit_game()
    finally:
        orca.close()


def orca_replay_english(s):
    replay_heard(s, "C.UTF-8")


def orca_replay_german(s):
    replay_heard(s, "de_DE.UTF-8")


def orca_english(s):
    play(s, "C.UTF-8")


def orca_german(s):
    play(s, "de_DE.UTF-8")


orca_german.tools_missing = lambda: tools_missing() + (
    ["the de_DE.UTF-8 locale (locales)"] if locale_missing("de_DE.UTF-8") else [])
orca_english.tools_missing = tools_missing
orca_english.limit = orca_german.limit = 240.0
orca_dialogs.tools_missing = orca_started_later.tools_missing = tools_missing
orca_dialogs.limit = orca_started_later.limit = 240.0
orca_replay_english.tools_missing = tools_missing
orca_replay_german.tools_missing = orca_german.tools_missing
orca_replay_english.limit = orca_replay_german.limit = 240.0

JOURNEYS = {f.__name__: f for f in (orca_english, orca_german, orca_dialogs, orca_started_later, orca_replay_english,
                                    orca_replay_german)}

JOURNEYS.update({f.__name__: f for f in (orca_history_english, orca_history_german)})

if __name__ == "__main__":
    sys.exit(harness.main(JOURNEYS))
