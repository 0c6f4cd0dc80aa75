#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end journeys through the real game.

    journeys.py BINARY JOURNEY      (or BH_BINARY=... journeys.py JOURNEY)
    ctest -L e2e                    (every journey, each as e2e_JOURNEY)

Each journey starts its own X server and a fresh configuration folder, plays
through the game with the mouse and keyboard, checks what the screen shows and
then what the game left on disk.  Exit code 0 on success, 1 on failure, 77
when Xvfb or xdotool is missing.  A failed journey keeps its temporary folder
(game log, settings, a screenshot of the moment it failed); BH_E2E_KEEP=1
keeps it after a pass too.
"""

import os
import re
import signal
import subprocess
import sys

# No __pycache__ beside the sources: the journeys run straight from the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import (HEADER, LEVELS, Fail, Session, check, decode_game, encode_game, expected_looks, main,
                     parse_picture, read_best_times, read_settings)
from texts import ScreenReaderBus, menu_paths, nodes, window_named
from texts import tools_missing as screen_reader_missing


def stat(settings, key):
    return int(settings.get("Statistics", key, fallback="0"))


def wait_face(s, board, face, timeout=20):
    return s.wait_shot(lambda shot: board.face(shot) == face, f"the {face} face", timeout)


def wait_counter(s, board, which, test, what, timeout=20):
    """Polls a counter until `test(text)` holds; returns the text."""
    seen = {}

    def probe(shot):
        seen["text"] = board.counter(shot, which)
        return test(seen["text"])

    s.wait_shot(probe, f"the {which} counter to show {what}", timeout)
    return seen["text"]


def wait_global(s, keys, want, what, timeout=20):
    """Reads the settings file until its [Global] `keys` hold `want`; returns them.  The file is
    the game's to write when it likes: what the screen shows may come first."""
    seen = {}

    def probe():
        if not os.path.isfile(os.path.join(s.config, "Brackenholt", "Brackenholt.conf")):
            return False
        settings = read_settings(s.config)
        seen["values"] = tuple(settings.get("Global", k, fallback=None) for k in keys)
        return seen["values"] == want

    try:
        s.wait_until(probe, what, timeout)
    except Fail as e:
        raise Fail(f"{e}; the settings hold {dict(zip(keys, seen.get('values', ())))}, not {want}") from None
    return seen["values"]


def clock_value(text):
    check(text.isdigit(), f"the clock shows {text!r}, not three digits")
    return int(text)


# ---------------------------------------------------------------- journeys

def first_start(s):
    s.start_game()
    board = s.board(10, 10, 16)
    shot = board.wait_looks([["covered"] * 10 for _ in range(10)], "a new, covered Beginner board")
    check(board.face(shot) == "smile", f"a new game shows the {board.face(shot)} face")
    check(board.counter(shot, "mines") == "010", f"mines counter {board.counter(shot, 'mines')!r}, not 010")
    check(board.counter(shot, "time") == "000", f"clock {board.counter(shot, 'time')!r}, not 000")

    # The clock waits for the first click: it would show 001 a second after it started.
    s.wait_no_shot(lambda sh: board.counter(sh, "time") != "000" and board.counter(sh, "time"),
                   "the clock ran before the first click", within=2.5)

    # The board is random: the first cell may be a mine; either way it is uncovered.
    s.press(1, at=board.centre(4, 4))
    held = wait_face(s, board, "scared")
    check(board.look(held, 4, 4) == "empty", f"the pressed cell looks {board.look(held, 4, 4)}, not pressed")
    s.release(1)
    shot = s.wait_shot(lambda sh: board.look(sh, 4, 4) != "covered" and board.face(sh) != "scared",
                       "the pressed cell to be uncovered")
    look, face = board.look(shot, 4, 4), board.face(shot)
    hit_mine = look == "redmine"
    if hit_mine:
        check(face == "dead", f"a mine was uncovered but the face is {face}")
    else:
        check(look in ("empty",) + tuple("12345678"), f"the uncovered cell looks {look}")
        check(face == "smile", f"after a safe click the face is {face}")
        wait_counter(s, board, "time", lambda t: t.isdigit() and int(t) >= 1,
                     "the clock running after the first click")

    s.exit_game()
    for level in LEVELS:
        count, data, _ = read_best_times(s.config, level)
        check(count == b"10\0", f"{level} Count holds {count!r}, not '10\\0'")
        check(data == bytes(320), f"{level} Data is not 320 zero bytes ({len(data)} bytes)")
    settings = read_settings(s.config)
    check(stat(settings, "GamesPlayed") == 1, f"GamesPlayed={stat(settings, 'GamesPlayed')}, not 1")
    check(stat(settings, "GamesLost") == (1 if hit_mine else 0), f"GamesLost={stat(settings, 'GamesLost')}")
    check(stat(settings, "GamesWon") == 0, f"GamesWon={stat(settings, 'GamesWon')}")


# A Beginner board almost played out: A (8,8) is a covered 1, B (4,4) an open 2
# between two mines whose other neighbours are covered, C (2,9) the last safe cell.
WIN_BOARD = [
    "ooooooo***",
    "ooooooooo*",
    "ooooooooo*",
    "ooo*.*oooo",
    "ooo.o.oooo",
    "ooo...oooo",
    "oooooooooo",
    "oooooooooo",
    "oooooooo.o",
    "**.oooooo*",
]


def chord(s, board, x, y):
    """Left held, right pressed and released over (x, y), then the left released."""
    s.press(1, at=board.centre(x, y))
    s.press(3)
    s.release(3)
    s.release(1)


def win(s):
    s.start_game()
    s.open_game(WIN_BOARD, "win.bhg", game_type=0, seconds=0, running=True)
    board = s.board(10, 10, 16)
    board.wait_looks(expected_looks(WIN_BOARD), "the opened board")
    shot = s.screenshot()
    check(board.counter(shot, "mines") == "010", f"mines counter {board.counter(shot, 'mines')!r} after opening")

    # A: press shows the scared face, release uncovers the count.
    s.press(1, at=board.centre(8, 8))
    wait_face(s, board, "scared")
    s.release(1)
    play = [list(r) for r in WIN_BOARD]
    play[8][8] = "o"
    board.wait_looks(expected_looks(play), "A uncovered")
    wait_face(s, board, "smile")

    # One of B's two mines flagged: the chord must leave the block alone.
    s.click(3, at=board.centre(3, 3))
    play[3][3] = "M"
    board.wait_looks(expected_looks(play), "the first flag")
    wait_counter(s, board, "mines", lambda t: t == "009", "009")
    chord(s, board, 4, 4)
    s.click(3, at=board.centre(5, 3))
    play[3][5] = "M"
    # The second flag is drawn after the chord was handled: the block must still be covered.
    board.wait_looks(expected_looks(play), "a chord with a mine unflagged changing nothing, then a flag")
    wait_counter(s, board, "mines", lambda t: t == "008", "008")
    wait_face(s, board, "smile")
    chord(s, board, 4, 4)
    for x, y in ((4, 3), (3, 4), (5, 4), (3, 5), (4, 5), (5, 5)):
        play[y][x] = "o"
    board.wait_looks(expected_looks(play), "the chord opening B's block")

    # The time in the best-time list must come from a running clock.
    wait_counter(s, board, "time", lambda t: t.isdigit() and int(t) >= 1, "at least 001")
    s.click(1, at=board.centre(2, 9))
    prompt = s.wait_window("pBrackenholt")
    s.type_text("Tester", window=prompt)
    s.key("Return")
    s.wait_window_gone("pBrackenholt")

    shot = board.wait_looks(expected_looks(WIN_BOARD, ended="won"), "the won board, every mine flagged")
    shot = wait_face(s, board, "won")
    check(board.counter(shot, "mines") == "000", f"mines counter {board.counter(shot, 'mines')!r} after a win")
    seconds = clock_value(board.counter(shot, "time"))
    check(seconds >= 1, "the clock shows 000 at the win")
    shown = board.counter(shot, "time")
    s.wait_no_shot(lambda sh: board.counter(sh, "time") != shown and board.counter(sh, "time"),
                   f"the clock went on after the win from {shown}", within=2.5)

    s.exit_game()
    count, _, items = read_best_times(s.config, "Beginner")
    check(count == b"10\0", f"Beginner Count holds {count!r}")
    check(items[0] == ("Tester", seconds), f"Beginner list starts with {items[0]}, not ('Tester', {seconds})")
    check(all(item == ("\0" * 14, 0) for item in items[1:]), f"other places of the list are not empty: {items[1:]}")
    for level in ("Intermediate", "Expert"):
        check(all(p == 0 for _, p in read_best_times(s.config, level)[2]), f"the {level} list changed")
    settings = read_settings(s.config)
    check(stat(settings, "GamesWon") == 1, f"GamesWon={stat(settings, 'GamesWon')}, not 1")
    check(stat(settings, "GamesLost") == 0, f"GamesLost={stat(settings, 'GamesLost')}, not 0")
    check(stat(settings, "GamesTimePlayed") == seconds,
          f"GamesTimePlayed={stat(settings, 'GamesTimePlayed')}, the clock showed {seconds}")


# A wrong flag at (3,0), a flagged mine at (4,1); (6,2) is the mine stepped on.
LOSS_BOARD = [
    "*..F......",
    "....M.....",
    "......*...",
    "oooooooooo",
    "oooooooooo",
    "oooooooooo",
    "........**",
    ".*....*...",
    "...*......",
    "*........*",
]


def loss(s):
    s.start_game()
    s.open_game(LOSS_BOARD, "loss.bhg", game_type=0, seconds=5, running=True)
    board = s.board(10, 10, 16)
    board.wait_looks(expected_looks(LOSS_BOARD), "the opened board")
    # The clock goes on from the saved five seconds.
    wait_counter(s, board, "time", lambda t: t.isdigit() and int(t) >= 6, "at least 006")

    s.click(1, at=board.centre(6, 2))
    shot = board.wait_looks(expected_looks(LOSS_BOARD, ended="lost", hit=(6, 2)),
                            "every cell uncovered, the mine red, the wrong flag crossed out")
    shot = wait_face(s, board, "dead")
    seconds = clock_value(board.counter(shot, "time"))

    # An ended game ignores the board: a click neither cheers the face up nor restarts the clock.
    s.click(1, at=board.centre(0, 5))

    def changed(later):
        if board.face(later) != "dead":
            return f"the {board.face(later)} face"
        if board.counter(later, "time") != board.counter(shot, "time"):
            return f"the clock going on from {seconds} to {board.counter(later, 'time')}"
        if board.board_pixels(later).rgb != board.board_pixels(shot).rgb:
            return "a changed board"
        return None

    s.wait_no_shot(changed, "a click after the loss changed the game", within=2.5)

    s.exit_game()
    settings = read_settings(s.config)
    check(stat(settings, "GamesLost") == 1, f"GamesLost={stat(settings, 'GamesLost')}, not 1")
    check(stat(settings, "GamesWon") == 0, f"GamesWon={stat(settings, 'GamesWon')}, not 0")
    check(stat(settings, "GamesTimePlayed") == seconds,
          f"GamesTimePlayed={stat(settings, 'GamesTimePlayed')}, the clock showed {seconds}")
    check(all(p == 0 for level in LEVELS for _, p in read_best_times(s.config, level)[2]),
          "a lost game entered a best-time list")


def custom_dialog(s, texts):
    """Ctrl+C and the three boxes filled in (each box's text replaced); returns the dialog."""
    s.key("ctrl+c", window=s.main)
    dialog = s.wait_window("Custom Field")
    s.focus(dialog)
    for i, text in enumerate(texts):
        if i:
            s.key("Tab")
        s.key("ctrl+a")
        s.type_text(text)
    return dialog


def settings_text(s):
    with open(os.path.join(s.config, "Brackenholt", "Brackenholt.conf"), "rb") as f:
        return f.read()


def custom(s):
    s.start_game()
    s.board(10, 10, 16)

    # The fixed game types first: each shortcut makes a new board and resizes the window.
    for shortcut, game_type, (cols, rows, mines) in (("ctrl+i", 1, (17, 17, 40)), ("ctrl+e", 2, (31, 17, 99)),
                                                     ("ctrl+b", 0, (10, 10, 10))):
        s.key(shortcut, window=s.main)
        board = s.board(cols, rows, 16)
        wait_counter(s, board, "mines", lambda t: t == f"{mines:03d}", f"{mines:03d} after {shortcut}")
        wait_global(s, ("GameType",), (str(game_type),), f"{shortcut}: GameType={game_type} stored")

    # (typed width, height, mines) -> (columns, rows, mines) of the board made; the
    # game keeps at most 90 % of the cells mined and at most 51 columns.
    cases = [
        (("20", "12", "30"), (21, 13, 30)),
        (("10", "3", "100"), (11, 4, 40)),
        (("60", "5", "10"), (51, 6, 10)),
    ]
    for typed, (cols, rows, mines) in cases:
        custom_dialog(s, typed)
        s.key("Return")
        s.wait_window_gone("Custom Field")
        board = s.board(cols, rows, 16)
        shot = board.wait_looks([["covered"] * cols for _ in range(rows)], f"a covered {cols}x{rows} board")
        check(board.counter(shot, "mines") == f"{mines:03d}",
              f"{typed}: mines counter {board.counter(shot, 'mines')!r}, not {mines:03d}")
        wait_global(s, ("GameType", "CustomWidth", "CustomHeight", "CustomMines"),
                    ("3", str(cols - 1), str(rows - 1), str(mines)), f"{typed}: the custom field stored")

    # Cancel, by Alt+C (after an Escape, which does nothing there) and by its button, leaves the
    # board, the window and the settings alone.
    geometry = s.geometry(s.main)
    before_pixels = board.board_pixels(s.screenshot()).rgb
    before_settings = settings_text(s)
    custom_dialog(s, ("30", "20", "99"))
    s.key("Escape")
    s.key("alt+c")
    s.wait_window_gone("Custom Field")
    dialog = custom_dialog(s, ("30", "20", "99"))
    dx, dy, _, _ = s.geometry(dialog)
    s.click(1, at=(dx + 128 + 28, dy + 72 + 12))
    s.wait_window_gone("Custom Field")
    s.wait_shot(lambda shot: board.board_pixels(shot).rgb == before_pixels, "the board as it was before Cancel")
    check(s.geometry(s.main) == geometry, f"Cancel resized the window: {geometry} -> {s.geometry(s.main)}")
    check(settings_text(s) == before_settings, "Cancel changed the settings file")

    s.exit_game()
    g = read_settings(s.config)["Global"]
    kept = (g.get("GameType"), g.get("CustomWidth"), g.get("CustomHeight"), g.get("CustomMines"))
    check(kept == ("3", "50", "5", "10"), f"after exit the settings hold {kept}, not the last custom field")


def options(s):
    s.start_game()
    s.open_game(WIN_BOARD, "options.bhg", game_type=0, seconds=0, running=True)
    board = s.board(10, 10, 16)
    s.click(1, at=board.centre(8, 8))
    play = [list(r) for r in WIN_BOARD]
    play[8][8] = "o"
    looks = expected_looks(play)
    board.wait_looks(looks, "A uncovered")
    last = clock_value(board.counter(s.screenshot(), "time"))

    for key, size in (("F4", 24), ("F5", 32), ("F3", 16)):
        s.key(key, window=s.main)
        board = s.board(10, 10, size)
        shot = board.wait_looks(looks, f"the running game at {size}-px cells")
        now = clock_value(board.counter(shot, "time"))
        check(now >= last, f"the clock went back from {last} to {now} at {size}-px cells")
        last = now
        check(board.face(shot) == "smile", f"the face is {board.face(shot)} at {size}-px cells")
    wait_counter(s, board, "time", lambda t: t.isdigit() and int(t) > last, f"more than {last:03d}")

    # Options > Clock font > Green, by keyboard: the second item of the second submenu.
    s.key("alt+o", window=s.main)
    s.key("Down", "Right", "Down", "Return")
    board.font = 1
    shot = s.wait_shot(lambda sh: board.counter_width(sh, "mines") == 47 and board.counter_width(sh, "time") == 47,
                       "both counters 47 px wide")
    check(board.counter(shot, "mines") == "010", f"green mines counter reads {board.counter(shot, 'mines')!r}")
    wait_counter(s, board, "time", lambda t: t.isdigit() and int(t) > last, "a running green clock")

    s.key("F5", window=s.main)
    s.board(10, 10, 32, font=1)
    s.exit_game()
    g = read_settings(s.config)["Global"]
    check((g.get("CellSize"), g.get("FontType")) == ("2", "1"),
          f"settings hold CellSize={g.get('CellSize')} FontType={g.get('FontType')}, not 2 and 1")

    s.start_game()
    board = s.board(10, 10, 32, font=1)
    shot = board.wait_looks([["covered"] * 10 for _ in range(10)], "a new game at 32-px cells after a restart")
    widths = (board.counter_width(shot, "mines"), board.counter_width(shot, "time"))
    check(widths == (47, 47), f"counters {widths} px wide after a restart, not 47")
    check((board.counter(shot, "mines"), board.counter(shot, "time")) == ("010", "000"),
          "the green counters do not read 010 and 000 after a restart")


SAVE_BOARD = [
    "ooooo.*...",
    "oooooo....",
    "ooo.......",
    "ooo..*...*",
    "oo*.......",
    "...*...*..",
    "..*.......",
    "........*.",
    "*.........",
    ".....*....",
]


def save_reopen(s):
    s.start_game()
    s.open_game(SAVE_BOARD, "start.bhg", game_type=0, seconds=3, running=True)
    board = s.board(10, 10, 16)
    board.wait_looks(expected_looks(SAVE_BOARD), "the opened board")
    # One count uncovered, a mine flagged, a safe cell flagged.
    s.click(1, at=board.centre(5, 0))
    s.click(3, at=board.centre(6, 0))
    s.click(3, at=board.centre(9, 9))
    play = [list(r) for r in SAVE_BOARD]
    play[0][5], play[0][6], play[9][9] = "o", "M", "F"
    shot = board.wait_looks(expected_looks(play), "the moves before saving")
    mines_shown = wait_counter(s, board, "mines", lambda t: t == "008", "008")
    before = clock_value(board.counter(shot, "time"))

    s.open_file_dialog("ctrl+s", "Save game", os.path.join(s.files, "saved"))
    saved = os.path.join(s.files, "saved.bhg")
    s.wait_until(lambda: os.path.isfile(saved), "the saved file")
    shot = board.wait_looks(expected_looks(play), "the board after saving")
    after = clock_value(board.counter(shot, "time"))
    pixels = board.board_pixels(shot).rgb

    with open(saved, "rb") as f:
        game = decode_game(f.read())
    header = (game["width"], game["height"], game["mines"], game["type"], game["started"])
    check(header == (9, 9, 10, 0, -1), f"saved header (width, height, mines, type, started) is {header}")
    check(before <= game["seconds"] <= after, f"saved {game['seconds']} s, the clock showed {before}..{after}")
    _, _, cells = parse_picture(play)
    for (x, y), want in cells.items():
        got = game["cells"][(x, y)]
        wanted = {"mine": -1 if want["mine"] else 0, "open": -1 if want["open"] else 0,
                  "flag": -1 if want["flag"] else 0, "value": want["value"], "fill": 0}
        check(got == wanted, f"saved cell ({x},{y}) is {got}, not {wanted}")

    s.key("F2", window=s.main)
    shot = board.wait_looks([["covered"] * 10 for _ in range(10)], "a new game after F2")
    check(board.counter(shot, "time") == "000", f"the clock shows {board.counter(shot, 'time')!r} in a new game")

    s.open_file_dialog("ctrl+o", "Open game ...", saved)
    shot = s.wait_shot(lambda sh: board.board_pixels(sh).rgb == pixels, "the reopened board as it was saved")
    opened = clock_value(board.counter(shot, "time"))
    check(opened >= game["seconds"], f"the reopened clock shows {opened}, the file holds {game['seconds']}")
    wait_counter(s, board, "time", lambda t: t.isdigit() and int(t) > opened, "the clock running without a click")
    check(board.face(shot) == "smile", f"the reopened game shows the {board.face(shot)} face")
    check(board.counter(shot, "mines") == mines_shown,
          f"the reopened mines counter shows {board.counter(shot, 'mines')}, it showed {mines_shown} when saved")


def refused_file(s):
    s.start_game()
    board = s.board(10, 10, 16)
    s.click(3, at=board.centre(2, 2))
    shot = s.wait_shot(lambda sh: board.look(sh, 2, 2) == "flag", "a flag")
    pixels = board.board_pixels(shot).rgb
    # Each refused file is this good one with one fault, so each refusal has one cause.
    good_board = ["o" + "." * 9] + ["." * 10] * 8 + ["*" * 10]
    good = encode_game(good_board)

    def patched(**fields):
        values = dict(zip(("width", "height", "mines", "type", "seconds", "started"), HEADER.unpack_from(good)))
        values.update(fields)
        return HEADER.pack(*values.values()) + good[HEADER.size:]

    cases = {
        "truncated.bhg": good[:len(good) // 2],
        "short.bhg": good[:10],
        "bad_type.bhg": patched(type=7),
        "negative_time.bhg": patched(seconds=-1),
        "too_wide.bhg": patched(width=51),
    }
    for name, data in cases.items():
        path = os.path.join(s.files, name)
        with open(path, "wb") as f:
            f.write(data)
        s.open_file_dialog("ctrl+o", "Open game ...", path)
        error = s.wait_window("Error")
        s.key("Return", window=error)
        s.wait_window_gone("Error")
        s.wait_shot(lambda sh: board.board_pixels(sh).rgb == pixels, f"{name}: the board as it was")
        shot = s.screenshot()
        check(board.counter(shot, "mines") == "009", f"{name}: mines counter {board.counter(shot, 'mines')!r}")
        check(board.face(shot) == "smile", f"{name}: the face is {board.face(shot)}")

    # The game still runs: its clock counts and a flag can be taken back.
    first = clock_value(board.counter(s.screenshot(), "time"))
    wait_counter(s, board, "time", lambda t: t.isdigit() and int(t) > first, "the clock still running")
    s.click(3, at=board.centre(2, 2))
    wait_counter(s, board, "mines", lambda t: t == "010", "010 after the flag is taken back")

    # The good file itself opens: the only game the statistics count besides the first.
    s.open_game(good_board, "good.bhg")
    board.wait_looks(expected_looks(good_board), "the good file's board")
    check(not s.windows("Error"), "the good file was refused")

    s.exit_game()
    settings = read_settings(s.config)
    check(stat(settings, "GamesPlayed") == 2, f"GamesPlayed={stat(settings, 'GamesPlayed')}, not 2 (start, good file)")
    check(stat(settings, "GamesUnfinished") == 2, f"GamesUnfinished={stat(settings, 'GamesUnfinished')}, not 2")


# WIN_BOARD played out but for its last safe cell, C (2,9): one click wins it.
LAST_CELL_BOARD = ["".join("o" if c == "." and (x, y) != (2, 9) else c for x, c in enumerate(row))
                   for y, row in enumerate(WIN_BOARD)]


def win_with_name(s, name):
    """Opens LAST_CELL_BOARD with five seconds on the clock, wins it and enters `name`
    into the Beginner list; returns the time the clock shows at the win."""
    s.open_game(LAST_CELL_BOARD, "last_cell.bhg", game_type=0, seconds=5, running=True)
    board = s.board(10, 10, 16)
    board.wait_looks(expected_looks(LAST_CELL_BOARD), "the opened board")
    s.click(1, at=board.centre(2, 9))
    prompt = s.wait_window("pBrackenholt")
    s.type_text(name, window=prompt)
    s.key("Return")
    s.wait_window_gone("pBrackenholt")
    shot = wait_face(s, board, "won")
    seconds = clock_value(board.counter(shot, "time"))
    check(seconds >= 5, f"the clock shows {seconds} at the win, the file held 5")
    return seconds


def terminate_and_check(s, name, seconds, what):
    """SIGTERM, as `kill` or the end of a desktop session sends it: the game must end by
    itself with status 0, and the win, its name and time must be on disk.  Both are
    reported together, so a game the signal killed outright shows what it lost."""
    os.kill(s.game.pid, signal.SIGTERM)
    try:
        code = s.game.wait(timeout=s.remaining(20))
    except subprocess.TimeoutExpired:
        raise Fail(f"{what}: the game was still running 20 s after SIGTERM")
    problems = [] if code == 0 else [f"the game ended with {code}, not 0"]
    try:
        count, _, items = read_best_times(s.config, "Beginner")
        check(count == b"10\0", f"Beginner Count holds {count!r}")
        check(items[0] == (name, seconds), f"the Beginner list starts with {items[0]}, not {(name, seconds)}")
        for level in ("Intermediate", "Expert"):
            read_best_times(s.config, level)  # fails when the list was never written
        settings = read_settings(s.config)
        check(stat(settings, "GamesWon") == 1, f"GamesWon={stat(settings, 'GamesWon')}, not 1")
    except Fail as e:
        problems.append(str(e))
    check(not problems, f"{what}: " + "; ".join(problems))
    return settings


def sigterm(s):
    s.start_game()
    seconds = win_with_name(s, "Termina")
    terminate_and_check(s, "Termina", seconds, "SIGTERM after a win")


def sigterm_custom(s):
    s.start_game()
    seconds = win_with_name(s, "Waiter")
    # The Custom dialog runs its own event loop until answered: the signal must reach the
    # game there too, end that wait as a Cancel and still let the lists be written.
    s.key("ctrl+c", window=s.main)
    s.wait_window("Custom Field")
    settings = terminate_and_check(s, "Waiter", seconds, "SIGTERM in the Custom dialog")
    game_type = settings["Global"].get("GameType", "0")
    check(game_type == "0", f"the unanswered Custom dialog left GameType={game_type}, not Beginner's 0")


def end_by_signal(s, sig, what):
    """Sends `sig` to the game, which must end by itself with status 0; returns what it wrote to
    standard error (and standard output).  No bound on the time but a generous one: the game's
    own promise is 2 s, which a loaded machine may not keep."""
    os.kill(s.game.pid, sig)
    try:
        code = s.game.wait(timeout=s.remaining(30))
    except subprocess.TimeoutExpired:
        raise Fail(f"{what}: the game was still running 30 s after {sig.name}")
    check(code == 0, f"{what}: the game ended with {code}, not 0")
    with open(os.path.join(s.tmp, "game.log"), encoding="utf-8", errors="replace") as f:
        return f.read()


def lists_written(s, what):
    """The three best-time lists as the orderly end writes them; returns the Beginner list's items."""
    for level in LEVELS:
        count, data, items = read_best_times(s.config, level)
        check(count == b"10\0" and len(data) == 320, f"{what}: the {level} list holds {count!r}, {len(data)} bytes")
    return read_best_times(s.config, "Beginner")[2]


def seed_settings(s, text):
    os.makedirs(os.path.join(s.config, "Brackenholt"), exist_ok=True)
    with open(os.path.join(s.config, "Brackenholt", "Brackenholt.conf"), "w", encoding="utf-8") as f:
        f.write(text)


def sigint_start_box(s):
    """The stored Custom field has no room for its one mine: "Too many mines" shows while the
    game starts, before its window. SIGINT there ends the game, in the orderly way."""
    seed_settings(s, "[Global]\nGameType=3\nCustomWidth=0\nCustomHeight=0\nCustomMines=1\n\n"
                     "[Statistics]\nGamesPlayed=4\n")
    s.start_game(title="Error")
    check(not s.windows("Brackenholt"), "the main window is up before the start's box is answered")
    end_by_signal(s, signal.SIGINT, "SIGINT in the start's box")
    lists_written(s, "SIGINT in the start's box")
    settings = read_settings(s.config)
    check(stat(settings, "GamesPlayed") == 4, f"GamesPlayed={stat(settings, 'GamesPlayed')}: a game that never "
          "started was counted")
    check(settings["Global"].get("GameType") == "3", f"GameType={settings['Global'].get('GameType')}, not 3")


def text_box_holds(reader, text):
    """Waits until a text box of the game holds `text`, as a screen reader reads it."""
    reader.wait_tree(lambda tree: [n["text"] for n in nodes(tree) if n.get("text")],
                     f"{text!r} typed into a text box", want=[text])


def sigterm_name_prompt(s):
    """SIGTERM while the name prompt is open, a name half typed: the game ends, and the name
    typed so far is stored with the best time, as OK would store it."""
    with ScreenReaderBus(s) as reader:
        s.start_game()
        s.open_game(LAST_CELL_BOARD, "last_cell.bhg", game_type=0, seconds=5, running=True)
        board = s.board(10, 10, 16)
        board.wait_looks(expected_looks(LAST_CELL_BOARD), "the opened board")
        s.click(1, at=board.centre(2, 9))
        prompt = s.wait_window("pBrackenholt")
        s.type_text("Halbe", window=prompt)
        text_box_holds(reader, "Halbe")
        end_by_signal(s, signal.SIGTERM, "SIGTERM in the name prompt")
    name, seconds = lists_written(s, "SIGTERM in the name prompt")[0]
    check(name == "Halbe" and seconds >= 5, f"the Beginner list starts with {(name, seconds)}, not Halbe's win")
    settings = read_settings(s.config)
    check(stat(settings, "GamesWon") == 1, f"GamesWon={stat(settings, 'GamesWon')}, not 1")


def sigterm_exit_box(s):
    """Exit, and the Expert list cannot be written (a file stands where its folder goes): the
    Error box at the end says the game is ending, not that it plays on. SIGTERM while it is open
    ends the game; the failure is written to standard error, and what could be stored is."""
    expert = os.path.join(s.config, "Brackenholt", "registry", "HKEY_CURRENT_USER", "Highscore",
                          "Brackenholt.Expert")
    os.makedirs(os.path.dirname(expert))
    with open(expert, "w") as f:
        f.write("in the way\n")
    with ScreenReaderBus(s) as reader:
        s.start_game()
        seconds = win_with_name(s, "Stella")
        s.key("F12", window=s.main)
        s.wait_window("Error")
        said = reader.wait_tree(
            lambda tree: [n["name"] for n in nodes(window_named(tree, "Error") or {"children": []}, "label")
                          if expert in n["name"]],
            "the Error box naming the Expert list")
        check("is ending without them" in said[0] and "plays on" not in said[0],
              f"the box at the end says {said[0]!r}")
        log = end_by_signal(s, signal.SIGTERM, "SIGTERM in the box at the end")
    check(not os.path.isdir(expert), "the file in the Expert list's way was replaced")
    check(any(expert in line for line in log.splitlines()), f"standard error does not name {expert}: {log[-600:]!r}")
    for level in ("Beginner", "Intermediate"):
        read_best_times(s.config, level)
    items = read_best_times(s.config, "Beginner")[2]
    check(items[0] == ("Stella", seconds), f"the Beginner list starts with {items[0]}, not {('Stella', seconds)}")
    settings = read_settings(s.config)
    check(stat(settings, "GamesWon") == 1, f"GamesWon={stat(settings, 'GamesWon')}, not 1")


def sighup_in_dialogs(s):
    """SIGHUP, as a closed terminal sends it, while a box or a dialog is open: each ends the game."""
    for shortcut, title in (("ctrl+t", "Statistics"), ("ctrl+o", "Open game ..."), ("F1", "About")):
        played = stat(read_settings(s.config), "GamesPlayed") if s.game else 0
        s.start_game()
        s.board(10, 10, 16)
        s.key(shortcut, window=s.main)
        s.wait_window(title)
        end_by_signal(s, signal.SIGHUP, f"SIGHUP in the {title!r} box")
        lists_written(s, f"SIGHUP in the {title!r} box")
        now = stat(read_settings(s.config), "GamesPlayed")
        check(now == played + 1, f"SIGHUP in the {title!r} box: GamesPlayed={now}, not {played + 1}")


sigterm_name_prompt.tools_missing = sigterm_exit_box.tools_missing = screen_reader_missing


# A settings file as a player might leave it after editing it by hand: a byte-order mark, a
# comment, a line without '=', a section of their own and a cut section header whose keys follow.
HAND_EDITED = ("\ufeff# Brackenholt, set up by hand\n"
               "[Global]\nGameType=0\nCellSize=0\nCustomHeight=7\nFontType=0\nSound=False\n"
               "the clock digits were red here\n"
               "[Colors]\nBackground=12632256\n\n"
               "[Statistics]\nGamesPlayed=20\nGamesWon=7\nGamesLost=9\nGamesUnfinished=4\nGamesTimePlayed=900\n"
               "[Player]\nNote=keep me\n"
               "[Global\nCustomWidth=12\n")
# The keys the game itself may add to such a file.
GAME_KEYS = {"Global": {"GameType", "CellSize", "FontType", "CustomWidth", "CustomHeight", "CustomMines", "Sound",
                        "NoGuess"},
             "Colors": {"LightCell", "DarkCell", "WrongCell", "Background"},
             "Statistics": {"GamesPlayed", "GamesWon", "GamesLost", "GamesUnfinished", "GamesTimePlayed"}}


def hand_edited_settings(s):
    """A hand-edited settings file takes real play: the clock font changed through the menu and a
    won game are stored with every setting and count the file held; only the lines that were no
    settings go, and the cut header comes back whole."""
    seed_settings(s, HAND_EDITED)
    s.start_game()
    seconds = win_with_name(s, "Edith")
    # Options > Clock font > Green, through the menu by keyboard.
    s.key("alt+o", window=s.main)
    s.key("Down", "Right", "Down", "Return")
    board = s.board(10, 10, 16, font=1)
    s.wait_shot(lambda sh: board.counter_width(sh, "mines") == 47, "the green mines counter")
    wait_global(s, ("FontType",), ("1",), "the green clock font stored")
    check(not s.windows("Error"), "the game told of a problem with the hand-edited file")
    s.exit_game()

    # Read as an INI file without mercy: a line that is no setting, or a cut header, fails here.
    settings = read_settings(s.config)
    stored = {(section, key): value for section in settings.sections() for key, value in settings[section].items()}
    wanted = {("Global", "GameType"): "0", ("Global", "CellSize"): "0", ("Global", "CustomHeight"): "7",
              ("Global", "FontType"): "1",
              ("Global", "Sound"): "False", ("Global", "CustomWidth"): "12", ("Colors", "Background"): "12632256",
              # started (+1 played, +1 unfinished), a game opened (the same), that game won
              ("Statistics", "GamesPlayed"): "22", ("Statistics", "GamesWon"): "8", ("Statistics", "GamesLost"): "9",
              ("Statistics", "GamesUnfinished"): "5", ("Statistics", "GamesTimePlayed"): str(900 + seconds),
              ("Player", "Note"): "keep me"}
    lost = {k: (v, stored.get(k)) for k, v in wanted.items() if stored.get(k) != v}
    check(not lost, f"settings lost or wrong after play, (wanted, stored): {lost}")
    added = {k for k in stored if k not in wanted and k[1] not in GAME_KEYS.get(k[0], ())}
    check(not added, f"keys neither in the file nor the game's own: {added}")
    items = read_best_times(s.config, "Beginner")[2]
    check(items[0] == ("Edith", seconds), f"the Beginner list starts with {items[0]}, not {('Edith', seconds)}")


def save_game(s, name):
    """Saves the game in hand through Ctrl+S; returns the file, decoded."""
    path = os.path.join(s.files, name)
    s.open_file_dialog("ctrl+s", "Save game", path)
    s.wait_until(lambda: os.path.isfile(path + ".bhg"), f"the saved {name}.bhg")
    with open(path + ".bhg", "rb") as f:
        return decode_game(f.read())


def two_copies(s, first_to_quit):
    """Two copies of the game on one configuration folder, each on a desktop of its own: both
    start before either stores anything, both win a best time, then they quit in the order
    given. Both names stay in the list and both wins are counted."""
    with Session(s.binary, s.name + "-second") as other:
        other.env["XDG_CONFIG_HOME"] = s.config
        copies = {"first": s, "second": other}
        s.start_game()
        other.start_game()
        won = [("Anna", win_with_name(s, "Anna")), ("Bert", win_with_name(other, "Bert"))]
        for which in (first_to_quit, "second" if first_to_quit == "first" else "first"):
            copies[which].exit_game()
    count, _, items = read_best_times(s.config, "Beginner")
    check(count == b"10\0", f"Beginner Count holds {count!r}")
    wanted = sorted(won, key=lambda entry: entry[1])
    check(sorted(items[:2], key=lambda entry: entry[1]) == wanted and items[0][1] <= items[1][1],
          f"the Beginner list starts with {items[:2]}, not both wins {wanted}")
    check(all(item == ("\0" * 14, 0) for item in items[2:]), f"other places of the list are not empty: {items[2:]}")
    settings = read_settings(s.config)
    check(stat(settings, "GamesWon") == 2, f"GamesWon={stat(settings, 'GamesWon')}, not 2")
    check(stat(settings, "GamesTimePlayed") == won[0][1] + won[1][1],
          f"GamesTimePlayed={stat(settings, 'GamesTimePlayed')}, the clocks showed {won[0][1]} and {won[1][1]}")


def two_copies_first_quits_first(s):
    two_copies(s, "first")


def two_copies_second_quits_first(s):
    two_copies(s, "second")


def sigkill_after_name(s):
    """A best time is stored the moment its name is entered: a game killed outright (SIGKILL,
    a crash, a lost X connection) just after the prompt closes has not lost it."""
    s.start_game()
    seconds = win_with_name(s, "Kilian")

    def stored():
        try:
            return read_best_times(s.config, "Beginner")[2][0] == ("Kilian", seconds)
        except Fail:
            return False

    s.wait_until(stored, "the best time on disk while the game runs")
    os.kill(s.game.pid, signal.SIGKILL)
    s.game.wait(timeout=s.remaining(20))
    count, _, items = read_best_times(s.config, "Beginner")
    check(count == b"10\0" and items[0] == ("Kilian", seconds), f"after SIGKILL the list holds {items[:2]}")
    settings = read_settings(s.config)
    check(stat(settings, "GamesWon") == 1, f"GamesWon={stat(settings, 'GamesWon')}, not 1")


def no_guessing(s):
    s.start_game()
    board = s.board(10, 10, 16)
    board.wait_looks([["covered"] * 10 for _ in range(10)], "a new, covered Beginner board")
    # F7 turns the option on; the next new game waits for its first uncover to make its board:
    # saved before it, the game holds its count of mines but no mine yet.
    s.key("F7", window=s.main)
    s.key("F2", window=s.main)
    pending = save_game(s, "pending")
    placed = sorted(xy for xy, c in pending["cells"].items() if c["mine"])
    check(pending["mines"] == 10 and not placed and pending["no_guess"],
          f"saved before the first uncover: {pending['mines']} mines, placed at {placed}, "
          f"begun without guessing: {pending['no_guess']}")

    s.click(1, at=board.centre(7, 2))
    # The cell, its region and the face reach the screen in separate pieces: wait for all of them.
    # The first cell is always empty, and the uncover opens every cell beside it in its row and
    # column (a diagonal one only when it has a count, so which of those open depends on the board).
    s.wait_shot(lambda sh: board.look(sh, 7, 2) == "empty" and board.face(sh) == "smile"
                and all(board.look(sh, x, y) != "covered" for x, y in ((6, 2), (8, 2), (7, 1), (7, 3))),
                "the first cell opened as an empty cell with its region, and the smile")
    made = save_game(s, "opened")
    mines = {xy for xy, c in made["cells"].items() if c["mine"]}
    check(len(mines) == 10 and made["cells"][(7, 2)]["value"] == 0 and made["cells"][(7, 2)]["open"],
          f"the board made at the first uncover: mines at {sorted(mines)}, the first cell {made['cells'][(7, 2)]}")
    values = {xy: c["value"] for xy, c in made["cells"].items()}
    opened = {xy for xy, c in made["cells"].items() if c["open"]}

    def uncover(x, y):
        """The cells an uncover opens on the board made, by the board's rule: the cell; from an
        empty one, the covered empty cells joined to it through rows and columns, their row and
        column neighbours, and their diagonal neighbours that have a count. An empty cell that
        touches them only at a corner stays covered."""
        todo, new = [(x, y)], set()
        while todo:
            xy = todo.pop()
            if xy in opened or xy in mines or xy not in values:
                continue
            opened.add(xy)
            new.add(xy)
            if values[xy] == 0:
                todo += [(xy[0] + dx, xy[1] + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)
                         if dx == 0 or dy == 0 or values.get((xy[0] + dx, xy[1] + dy))]
        return new

    def shows(cells):
        """A screenshot predicate: the cells show their counts, the face its smile."""
        return lambda sh: board.face(sh) == "smile" and all(
            board.look(sh, *xy) == (str(values[xy]) if values[xy] else "empty") for xy in cells)

    wait_counter(s, board, "time", lambda t: t.isdigit() and int(t) >= 1, "the clock running after the first click")
    shot = s.wait_shot(shows(opened), "the opening as the saved board has it, back after the dialog")
    check(not board.hint_marks(shot), f"hint marks before the hint: {board.hint_marks(shot)}")

    # Logic alone clears a board made without guessing: H, followed step by step from the
    # opening, wins the game. Each step frames one covered cell, safe or a mine, and the
    # uncovered cells whose numbers prove it (none when the count of mines left does). The
    # frames cover the cells' edges: what the cells are is read on the screen before them.
    for step in range(100):
        before = shot
        s.key("h", window=s.main)
        seen = {}

        def marked(shot):
            seen["marks"] = board.hint_marks(shot)
            kinds = list(seen["marks"].values())
            return kinds.count("safe") + kinds.count("mine") == 1 and (step or "reason" in kinds)

        try:
            shot = s.wait_shot(marked, f"step {step}: the hint's cell (and its reasons) framed on the board")
        except Fail as e:
            raise Fail(f"{e}; marks seen: {seen.get('marks')}") from None
        (x, y), kind = next((xy, k) for xy, k in seen["marks"].items() if k != "reason")
        check(board.face(shot) == "smile", f"step {step}: the hint changed the face to {board.face(shot)}")
        check(board.look(before, x, y) == "covered", f"step {step}: the hint marks ({x}, {y}), {board.look(before, x, y)}")
        check((kind == "mine") == ((x, y) in mines), f"step {step}: the hint calls ({x}, {y}) {kind}, "
              f"it {'is' if (x, y) in mines else 'is not'} a mine")
        # A reason is an uncovered cell: a number, or an empty cell beside a covered empty one
        # that the flood left at its corner.
        for (rx, ry), k in seen["marks"].items():
            check(k != "reason" or board.look(before, rx, ry) in ("1", "2", "3", "4", "5", "6", "7", "8", "empty"),
                  f"step {step}: a reason at ({rx}, {ry}) shows {board.look(before, rx, ry)}, not an uncovered cell")
        if kind == "mine":
            s.click(3, at=board.centre(x, y))
            shot = s.wait_shot(lambda sh: board.look(sh, x, y) == "flag", f"step {step}: the flag on ({x}, {y})")
            continue
        s.click(1, at=board.centre(x, y))
        new = uncover(x, y)
        if len(opened) == len(values) - len(mines):
            wait_face(s, board, "won")
            break
        shot = s.wait_shot(shows(new), f"step {step}: ({x}, {y}) uncovered with what it opens")
    else:
        raise Fail("100 hints did not win the game")
    # A win helped by hints earns no best time: no name is asked for.
    check(not s.windows("pBrackenholt"), "a name was asked for after a win helped by hints")

    s.exit_game()
    settings = read_settings(s.config)
    check(settings["Global"].get("NoGuess") == "True", f"NoGuess={settings['Global'].get('NoGuess')}, not True")
    check((stat(settings, "GamesPlayed"), stat(settings, "GamesWon")) == (2, 1),
          f"GamesPlayed={stat(settings, 'GamesPlayed')}, GamesWon={stat(settings, 'GamesWon')}, not 2 and 1")
    # A no-guessing win opens its own list; a hint forfeits the best time: every list stays empty.
    lists = os.path.join(s.config, "Brackenholt", "registry", "HKEY_CURRENT_USER", "Highscore")
    stored = sorted(name.split(".", 1)[1] for name in os.listdir(lists))
    check("Beginner.NoGuess" in stored, f"no list of Beginner games without guessing among {stored}")
    for level in stored:
        items = read_best_times(s.config, level)[2]
        check(all(points == 0 for _, points in items), f"the {level} list holds a time after a win helped by hints: "
              f"{[item for item in items if item[1]]}")


no_guessing.limit = 100.0


# ---------------------------------------------------------------- languages

# The statistics a language journey starts with; the start adds a game played and unfinished,
# so the window shows 4 played, 1 won: a ratio and an average with decimals (0.25, 2.5).
SEEDED_STATISTICS = "[Statistics]\nGamesPlayed=3\nGamesWon=1\nGamesLost=1\nGamesUnfinished=1\nGamesTimePlayed=10\n"
RULE = "-" * 38 + " " * 4

LANGUAGES = {
    "C": {
        "menus": ["Game", "Game/New", "Game/Open", "Game/Save", "Game/Beginner", "Game/Intermediate",
                  "Game/Expert", "Game/Custom ...", "Game/Best times", "Game/Statistics", "Game/History ...",
                  "Game/Exit",
                  "Options", "Options/Cell size", "Options/Cell size/Normal", "Options/Cell size/Large",
                  "Options/Cell size/Extra large", "Options/Clock font", "Options/Clock font/Red",
                  "Options/Clock font/Green", "Options/Sound", "Options/No guessing",
                  "Options/Game summary", "Help", "Help/About",
                  "Help/Hint"],
        "statistics title": "Statistics",
        "statistics": ["Statistics :", RULE, "Games won : \t\t1", "Games lost : \t\t1",
                       "Games unfinished : \t\t2", "Games played: \t\t4", RULE, "Win/Played: \t\t0.25", RULE,
                       "Avarage time: \t\t2.5", "Total time: \t\t10", RULE],
        "open title": "Open game ...",
        "cancel": "Cancel",
    },
    "de_DE.UTF-8": {
        "menus": ["Spiel", "Spiel/Neu", "Spiel/Öffnen", "Spiel/Speichern", "Spiel/Anfänger",
                  "Spiel/Fortgeschrittene", "Spiel/Experten", "Spiel/Benutzerdefiniert ...", "Spiel/Bestzeiten",
                  "Spiel/Statistik", "Spiel/Verlauf ...", "Spiel/Beenden", "Optionen", "Optionen/Kästchengröße",
                  "Optionen/Kästchengröße/Normal", "Optionen/Kästchengröße/Groß", "Optionen/Kästchengröße/Sehr groß",
                  "Optionen/Uhrziffern", "Optionen/Uhrziffern/Rot", "Optionen/Uhrziffern/Grün", "Optionen/Ton",
                  "Optionen/Ohne Raten", "Optionen/Spielübersicht", "Hilfe", "Hilfe/Über", "Hilfe/Tipp"],
        "statistics title": "Statistik",
        # German numbers: the decimal comma of the player's locale.
        "statistics": ["Statistik:", RULE, "Gewonnene Spiele: \t\t1", "Verlorene Spiele: \t\t1",
                       "Nicht beendete Spiele: \t\t2", "Gespielte Spiele: \t\t4", RULE,
                       "Gewonnen/Gespielt: \t\t0,25", RULE, "Durchschnittszeit: \t\t2,5", "Gesamtzeit: \t\t10", RULE],
        "open title": "Spiel öffnen ...",
        # Qt's own file dialog speaks the game's language too.
        "cancel": "Abbrechen",
    },
}


def in_language(s, lang):
    """The game started under LANG=`lang` alone, as a desktop session starts it; the menus, the
    statistics and Qt's file dialog are read as a screen reader reads them."""
    want = LANGUAGES[lang]
    for name in [k for k in s.env if k.startswith("LC_") or k == "LANGUAGE"]:
        del s.env[name]
    s.env["LANG"] = lang
    os.makedirs(os.path.join(s.config, "Brackenholt"))
    conf = os.path.join(s.config, "Brackenholt", "Brackenholt.conf")
    with open(conf, "w") as f:
        f.write(SEEDED_STATISTICS)

    with ScreenReaderBus(s) as reader:
        s.start_game()
        s.board(10, 10, 16)
        reader.wait_tree(menu_paths, "the menus on the accessibility bus", want=want["menus"])

        s.key("ctrl+t", window=s.main)
        title = want["statistics title"]
        box = s.wait_window(title)
        reader.wait_tree(
            lambda tree: [n["name"] for n in nodes(window_named(tree, title), "label") if n["name"]]
            if window_named(tree, title) else None, f"the {title!r} box read on the accessibility bus",
            want=["\n".join(want["statistics"])])
        s.key("Return", window=box)
        s.wait_window_gone(title)

        s.key("ctrl+o", window=s.main)
        title = want["open title"]
        dialog = s.wait_window(title)
        reader.wait_tree(
            lambda tree: want["cancel"] in [n["name"] for n in nodes(window_named(tree, title), "push button")]
            if window_named(tree, title) else None, f"a {want['cancel']!r} button in the {title!r} dialog",
            want=True)
        s.key("Escape", window=dialog)
        s.wait_window_gone(title)
        s.exit_game()

    # What the game stores does not depend on the language: the statistics go on as numbers.
    settings = read_settings(s.config)
    check(stat(settings, "GamesPlayed") == 4 and stat(settings, "GamesUnfinished") == 2,
          f"GamesPlayed={stat(settings, 'GamesPlayed')}, GamesUnfinished={stat(settings, 'GamesUnfinished')}")


def language_german(s):
    in_language(s, "de_DE.UTF-8")


def language_c(s):
    in_language(s, "C")


language_german.tools_missing = language_c.tools_missing = screen_reader_missing


def play_win_board(s):
    """Opens WIN_BOARD and wins it as a player would: an uncover, flags, chords and the last
    cell, then a name for the best time.  Returns the board and a screenshot of the won game."""
    s.open_game(WIN_BOARD, "history.bhg", game_type=0, seconds=0, running=True)
    board = s.board(10, 10, 16)
    board.wait_looks(expected_looks(WIN_BOARD), "the opened board")
    s.click(1, at=board.centre(8, 8))
    s.click(3, at=board.centre(3, 3))
    s.click(3, at=board.centre(5, 3))
    wait_counter(s, board, "mines", lambda t: t == "008", "008")
    chord(s, board, 4, 4)
    play = [list(r) for r in WIN_BOARD]
    play[8][8] = "o"
    play[3][3] = play[3][5] = "M"
    for x, y in ((4, 3), (3, 4), (5, 4), (3, 5), (4, 5), (5, 5)):
        play[y][x] = "o"
    board.wait_looks(expected_looks(play), "A uncovered, two flags and the chord's block")
    s.click(1, at=board.centre(2, 9))
    prompt = s.wait_window("pBrackenholt")
    s.type_text("Tester", window=prompt)
    s.key("Return")
    s.wait_window_gone("pBrackenholt")
    board.wait_looks(expected_looks(WIN_BOARD, ended="won"), "the won board")
    return board, wait_face(s, board, "won")


def history_rows(tree):
    """The games of the History window's table as the accessibility bus gives them, a list item
    named by its sentence each, or None while the table is not there."""
    window = window_named(tree, "History")
    tables = [n for n in nodes(window, "list") if n["name"] == "Games"] if window else []
    return [n["name"] for n in nodes(tables[0], "list item")] if tables else None


def history_replay(s):
    """A game played, then Game > History through the menu by keyboard: the game is in the table,
    replays on the board to the very pixels it ended with, is exported as a replay file, and the
    file imported replays it again."""
    with ScreenReaderBus(s) as reader:
        s.start_game()
        board, won = play_win_board(s)
        final = board.board_pixels(won).rgb
        plain = s.geometry(s.main)

        # The menu itself: Alt+G opens Game, History is the item above Exit.
        s.key("alt+g", window=s.main)
        s.key("Up", "Up", "Return")
        history = s.wait_window("History")
        rows = reader.wait_tree(lambda tree: history_rows(tree) or None, "the History table with a row", timeout=30)
        check(len(rows) == 1 and re.match(r"Beginner, won, \d+\.\d\d seconds, 3BV \d+, [\d.]+ per second, .*"
                                          r"not counted: Opened from a file, ", rows[0]),
              f"the History table's game heard as {rows}")

        # Replay (Alt+R) on the game the table has chosen: the window below takes the replay bar.
        s.key("alt+r", window=history)
        s.wait_until(lambda: s.geometry(s.main)[3] > plain[3], "the replay bar below the board")
        s.wait_shot(lambda shot: board.board_pixels(shot).rgb != final, "the replay to start from the opened board")
        s.wait_shot(lambda shot: board.board_pixels(shot).rgb == final and board.face(shot) == "won",
                    "the replay to end on the board as it was played", timeout=60)

        # Export (Alt+E) into a file named here; a replay file, with its magic and its inputs.
        exported = os.path.join(s.files, "won.bhr")
        s.key("alt+e", window=history)
        dialog = s.wait_window("Export game")
        s.key("ctrl+a", window=dialog)
        s.type_text(exported, window=dialog)
        s.key("Return", window=dialog)
        s.wait_window_gone("Export game")
        s.wait_until(lambda: os.path.isfile(exported) and os.path.getsize(exported) > 64, "the exported file")
        with open(exported, "rb") as f:
            data = f.read()
        check(data[:8] == b"\x89BHR\r\n\x1a\n", f"the exported file starts with {data[:8]!r}")

        # A new game (F2) leaves the replay; the file imported (Alt+I) replays the game again.
        s.key("F2", window=s.main)
        board.wait_looks([["covered"] * 10 for _ in range(10)], "a new game after the replay")
        s.key("alt+i", window=history)
        dialog = s.wait_window("Import game")
        s.type_text(exported, window=dialog)
        s.key("Return", window=dialog)
        s.wait_window_gone("Import game")
        s.wait_shot(lambda shot: board.board_pixels(shot).rgb == final and board.face(shot) == "won",
                    "the imported replay to end on the board as it was played", timeout=60)
        s.exit_game()


history_replay.tools_missing = screen_reader_missing
history_replay.limit = 150.0


JOURNEYS = {f.__name__: f for f in (first_start, win, loss, custom, options, save_reopen, refused_file,
                                    sigterm, sigterm_custom, language_german, language_c, no_guessing,
                                    two_copies_first_quits_first, two_copies_second_quits_first,
                                    sigkill_after_name, sigint_start_box, sigterm_name_prompt, sigterm_exit_box,
                                    sighup_in_dialogs, hand_edited_settings, history_replay)}

if __name__ == "__main__":
    sys.exit(main(JOURNEYS))
