#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Keyboard journeys: a Beginner game won and one lost with the keyboard alone, in the
real game under Xvfb, read along the way as a screen reader reads it (AT-SPI).

    keyboard.py BINARY JOURNEY      (journeys: keyboard_win, keyboard_loss)

Each journey starts its own X server, a private session bus (dbus-daemon) with the
accessibility bus launcher on it, and a reader under the system python (pyatspi).
Exit code 0 on success, 1 on failure, 77 when a tool is missing.
"""

import json
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness
from harness import BUS_LAUNCHER, SYSTEM_PYTHON, Fail, check, expected_looks, main, read_best_times, read_settings
from journeys import LOSS_BOARD, WIN_BOARD, stat, wait_face

HERE = os.path.dirname(os.path.abspath(__file__))


def reader_missing():
    missing = []
    if shutil.which("dbus-daemon") is None:
        missing.append("dbus-daemon (dbus)")
    if not os.access(BUS_LAUNCHER, os.X_OK):
        missing.append("at-spi-bus-launcher (at-spi2-core)")
    if subprocess.run([SYSTEM_PYTHON, "-c", "import pyatspi"], capture_output=True).returncode != 0:
        missing.append("pyatspi (python3-pyatspi)")
    return missing


class Reader(harness.PrivateDesktop):
    """A private session bus with the accessibility bus on it, and one reader process."""

    def __init__(self, s):
        super().__init__(s)
        self.reader = self._start([SYSTEM_PYTHON, os.path.join(HERE, "atspi_reader.py")], "reader.log",
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        # The game reads which events a reader listens to as it joins the bus; one that starts
        # before the reader has registered may never send the name changes (the reader is a
        # python process, slower to start than the game on a busy machine).
        line = self.reader.stdout.readline()
        check(line and json.loads(line).get("ready"), f"the AT-SPI reader did not start: {line!r}")

    def read(self, tolerate=False):
        self.reader.stdin.write(b"read\n")
        self.reader.stdin.flush()
        line = self.reader.stdout.readline()
        check(line, "the AT-SPI reader ended")
        answer = json.loads(line)
        check(tolerate or "error" not in answer, f"AT-SPI: {answer.get('error')}")
        return answer

    def wait(self, probe, what, timeout=20):
        """Reads until `probe(answer)` holds; returns that answer.  The focus and name-change
        events heard on the way are kept: `probe` sees all of them in the answer's "heard" and
        "renamed", so a journey waits for an event itself, which may reach the bus after the
        state it tells of.  A timeout names what the last answer read."""
        box = {"heard": [], "renamed": [], "answer": None}

        def look():
            # The game may not be on the bus yet, or be between two states: not yet, not a failure.
            answer = self.read(tolerate=True)
            box["heard"] += answer.get("heard", [])
            box["renamed"] += answer.get("renamed", [])
            if "error" in answer:
                return False
            answer.update(heard=box["heard"], renamed=box["renamed"])
            box["answer"] = answer
            return probe(answer)

        try:
            self.s.wait_until(look, what, timeout, interval=0.1)
        except Fail as e:
            raise Fail(f"{e}; last read: {brief(box['answer'])}") from None
        return box["answer"]


def brief(answer):
    """An answer shortened for a failure message: the last few events only."""
    if not answer:
        return answer
    shown = {k: v for k, v in answer.items() if k not in ("heard", "renamed")}
    shown.update(heard=answer["heard"][-3:], renamed=answer["renamed"][-6:])
    return shown


def wait_looks(s, board, wanted, cursor, what):
    """As Board.wait_looks, but the cell under the keyboard cursor, whose rings cover its
    picture, is left to the screen reader's reading."""
    def probe(shot):
        grid = board.looks(shot)
        if cursor.at is not None:
            x, y = cursor.at
            grid[y][x] = wanted[y][x]
        return grid == wanted

    return s.wait_shot(probe, what)


def names(rows):
    """The names a reader should hear for an ASCII board, before and after its end."""
    def name(look):
        return {"covered": "covered", "flag": "flagged", "wrongflag": "wrong flag", "mine": "mine",
                "redmine": "exploded mine", "empty": "empty"}.get(look, look)
    return [[name(look) for look in line] for line in rows]


class Cursor:
    """The keyboard cursor as the journey moves it, with the keys that move it."""

    def __init__(self, s, reader, cols, rows):
        self.s, self.reader, self.cols, self.rows = s, reader, cols, rows
        self.at = None

    def go(self, x, y):
        keys = []
        if self.at is None:
            keys.append("Down")  # the first arrow only shows the cursor on (0, 0)
            self.at = (0, 0)
        cx, cy = self.at
        if x == 0 and cx != 0:
            keys.append("Home")
        elif x == self.cols - 1 and cx != x:
            keys.append("End")
        else:
            keys += ["Right" if x > cx else "Left"] * abs(x - cx)
        if y == 0 and cy != 0:
            keys.append("Prior")
        elif y == self.rows - 1 and cy != y:
            keys.append("Next")
        else:
            keys += ["Down" if y > cy else "Up"] * abs(y - cy)
        if keys:
            self.s.key(*keys)
        self.at = (x, y)
        # The focus event may reach the bus after the cell's state reads focused: wait for both.
        return self.reader.wait(lambda a: a["focused"] == [[x, y]] and a["heard"] and a["heard"][-1][:2] == [x, y],
                                f"the focus on cell ({x}, {y}) and its focus event")


def start(s):
    """The game with its reader; the board checked as a new game shows it."""
    reader = Reader(s)
    s.start_game()
    board = s.board(10, 10, 16)
    s.focus(s.main)
    # A new board read as covered cells, the face button and the counters as a new game shows them.
    reader.wait(lambda a: a.get("rows") == [["covered"] * 10] * 10 and a.get("face") == ["New game", "Ready"]
                and a.get("Mines left") == 10 and a.get("Time") == 0, "the new game on the bus")
    # Before an arrow key the board has no cell to act on: Space at start begins nothing.
    s.key("space", "Return")
    return reader, board


def open_by_keyboard(s, reader, rows, name, **fields):
    s.open_game(rows, name, **fields)
    s.focus(s.main)  # no window manager: the focus went to the root window with the dialog
    return reader.wait(lambda a: a["rows"] == names(expected_looks(rows)), "the opened board read out")


def keyboard_win(s):
    reader, board = start(s)
    try:
        open_by_keyboard(s, reader, WIN_BOARD, "win.bhg", game_type=0, seconds=0, running=True)
        cursor = Cursor(s, reader, 10, 10)
        play = [list(r) for r in WIN_BOARD]

        # A (8, 8): Space held is the left button held, the face scared until it is let go.
        answer = cursor.go(8, 8)
        check(answer["rows"][8][8] == "covered", f"cell A reads {answer['rows'][8][8]}")
        s.xdo("keydown", "space")
        wait_face(s, board, "scared")
        s.xdo("keyup", "space")
        play[8][8] = "o"
        wait_looks(s, board, expected_looks(play), cursor, "A uncovered by Space")
        # The name change is told by an event of its own, which may come after the name reads 1.
        reader.wait(lambda a: a["rows"][8][8] == "1" and a["face"][1] == "Game running" and [8, 8] in a["renamed"],
                    "A read as 1, the game running, and a name change told for A")

        # F puts the flags, D opens B's block around (4, 4).
        for x in (3, 5):
            cursor.go(x, 3)
            s.key("f")
            play[3][x] = "M"
        reader.wait(lambda a: a["Mines left"] == 8 and a["rows"][3][3] == a["rows"][3][5] == "flagged",
                    "two flags and the mines counter at 8")
        cursor.go(4, 4)
        s.key("d")
        for x, y in ((4, 3), (3, 4), (5, 4), (3, 5), (4, 5), (5, 5)):
            play[y][x] = "o"
        wait_looks(s, board, expected_looks(play), cursor, "D opening B's block")
        reader.wait(lambda a: a["rows"] == names(expected_looks(play)), "the opened block read out")

        reader.wait(lambda a: a["Time"] >= 1, "the clock at 1 or more")
        cursor.go(2, 9)
        s.key("Return")
        prompt = s.wait_window("pBrackenholt")
        s.type_text("Keys", window=prompt)
        s.key("Return")
        s.wait_window_gone("pBrackenholt")
        s.focus(s.main)
        shot = wait_face(s, board, "won")
        seconds = int(board.counter(shot, "time"))
        won_names = names(expected_looks(WIN_BOARD, ended="won"))
        reader.wait(lambda a: a["face"][1] == "Game won" and a["rows"] == won_names and a["Mines left"] == 0
                    and a["Time"] == seconds, f"the won board, the face button and the counters (0, {seconds}) read")
        # The cursor stays, so the board can be read; the keys do nothing more.
        cursor.go(0, 0)
        check(reader.read()["rows"][0][0] == "empty", "cell (0, 0) after the win")
        s.exit_game()
    finally:
        reader.close()
    _, _, items = read_best_times(s.config, "Beginner")
    check(items[0] == ("Keys", seconds), f"Beginner list starts with {items[0]}, not ('Keys', {seconds})")
    settings = read_settings(s.config)
    # The game at start and the opened one; the Space and Enter at start began none.
    check(stat(settings, "GamesPlayed") == 2, f"GamesPlayed={stat(settings, 'GamesPlayed')}, not 2")
    check(stat(settings, "GamesWon") == 1, f"GamesWon={stat(settings, 'GamesWon')}, not 1")


def keyboard_loss(s):
    reader, board = start(s)
    try:
        open_by_keyboard(s, reader, LOSS_BOARD, "loss.bhg", game_type=0, seconds=5, running=True)
        cursor = Cursor(s, reader, 10, 10)
        answer = cursor.go(3, 0)
        check(answer["rows"][0][3] == "flagged", f"the flagged cell reads {answer['rows'][0][3]}")
        cursor.go(6, 2)
        s.key("KP_Enter")
        lost_looks = expected_looks(LOSS_BOARD, ended="lost", hit=(6, 2))
        shot = wait_looks(s, board, lost_looks, cursor, "the lost board")
        lost_names = names(lost_looks)
        check(lost_names[2][6] == "exploded mine" and lost_names[0][3] == "wrong flag"
              and lost_names[1][4] == "flagged" and lost_names[0][0] == "mine", "the loss's cells")
        reader.wait(lambda a: a["face"][1] == "Game lost" and a["rows"] == lost_names,
                    "the lost board and the face button read as lost")

        # After the end the keys change nothing, but the cursor still reads the board.
        cursor.go(0, 5)
        shot = s.wait_shot(lambda sh: board.look(sh, 0, 5) != "empty", "the cursor drawn on (0, 5)")
        s.key("space", "f", "d", "Return")
        # The keys are handled in order: once the cursor has gone right and back, the four
        # before it have been, and the board must show exactly what it showed before them.
        cursor.go(1, 5)
        cursor.go(0, 5)
        s.wait_shot(lambda sh: board.board_pixels(sh).rgb == board.board_pixels(shot).rgb and board.face(sh) == "dead",
                    "the board and the dead face as they were before the keys")
        s.exit_game()
    finally:
        reader.close()
    settings = read_settings(s.config)
    check(stat(settings, "GamesLost") == 1, f"GamesLost={stat(settings, 'GamesLost')}, not 1")
    check(stat(settings, "GamesPlayed") == 2, f"GamesPlayed={stat(settings, 'GamesPlayed')}, not 2")


JOURNEYS = {f.__name__: f for f in (keyboard_win, keyboard_loss)}

if __name__ == "__main__":
    missing = reader_missing()
    if missing:
        print(f"SKIP: {', '.join(missing)} not installed", file=sys.stderr)
        sys.exit(harness.SKIP)
    sys.exit(main(JOURNEYS))
