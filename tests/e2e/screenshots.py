#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Pictures of the real game for the README, taken in a private Xvfb server.

    screenshots.py BINARY [FOLDER]      (FOLDER defaults to docs/screenshots)

Each picture is played for, not arranged: a saved game is opened through Ctrl+O and
the rest is done with the mouse and keyboard, as in the journeys.  Every picture is
cropped to its own window (the main window, or the dialog), and is written only once
the screen shows what the picture is meant to show, so a broken game fails here
instead of landing in the README.  Exit code 0 on success, 1 on failure, 77 when
Xvfb or xdotool is missing.
"""

import os
import random
import struct
import sys
import time
import zlib

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import Fail, Session, check, expected_looks, preflight
from journeys import clock_value, wait_counter, wait_face

HERE = os.path.dirname(os.path.abspath(__file__))


# ---------------------------------------------------------------- writing pictures

def png_bytes(picture):
    """A PNG of an RGB picture: indexed when it has at most 256 colours (the game's pictures
    do), and without any time or text chunk, so the same screen gives the same file."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    w, h, rgb = picture.w, picture.h, picture.rgb
    pixels = [rgb[i:i + 3] for i in range(0, len(rgb), 3)]
    palette = sorted(set(pixels))
    if len(palette) <= 256:
        index = {p: bytes([k]) for k, p in enumerate(palette)}
        header = struct.pack(">IIBBBBB", w, h, 8, 3, 0, 0, 0)
        rows = (b"\0" + b"".join(index[p] for p in pixels[y * w:(y + 1) * w]) for y in range(h))
        extra = chunk(b"PLTE", b"".join(palette))
    else:
        header = struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)
        rows = (b"\0" + rgb[y * w * 3:(y + 1) * w * 3] for y in range(h))
        extra = b""
    data = zlib.compress(b"".join(rows), 9)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra + chunk(b"IDAT", data)
            + chunk(b"IEND", b""))


def window_picture(s, wid, shot=None):
    x, y, w, h = s.geometry(wid)
    shot = shot or s.screenshot()
    check(x >= 0 and y >= 0 and x + w <= shot.w and y + h <= shot.h, f"window {wid} reaches off the screen")
    return shot.crop(x, y, w, h)


def settled_picture(s, wid, what, ready):
    """The window once it shows what `ready(picture)` looks for and two screenshots a moment
    apart agree: it has finished painting.  Agreement alone could be two pictures of a window
    not yet painted at all."""
    box = {}

    def probe():
        now = window_picture(s, wid)
        same = box.get("last") is not None and box["last"].rgb == now.rgb
        box["last"] = now
        return now if same and ready(now) else None

    return s.wait_until(probe, what, timeout=20, interval=0.2)


def write(picture, folder, name):
    path = os.path.join(folder, name)
    data = png_bytes(picture)
    with open(path + ".part", "wb") as f:
        f.write(data)
    os.replace(path + ".part", path)
    print(f"{path}: {picture.w}x{picture.h}, {len(data)} bytes")


# ---------------------------------------------------------------- the pictures

# A Beginner board whose click on (3,3) uncovers a wide empty region.
BEGINNER_BOARD = [
    "..*.......",
    "......*...",
    "*.........",
    "........*.",
    "..........",
    ".....*....",
    "*.......*.",
    "...*......",
    ".......*..",
    "..*.......",
]


def opened_region(rows, start):
    """The cells one click on `start` uncovers: an empty cell opens its neighbours, on and on."""
    cols, height = len(rows[0]), len(rows)
    mine = {(x, y) for y in range(height) for x in range(cols) if rows[y][x] == "*"}

    def count(x, y):
        return sum((x + dx, y + dy) in mine for dx in (-1, 0, 1) for dy in (-1, 0, 1))

    seen, todo = set(), [start]
    while todo:
        x, y = todo.pop()
        if (x, y) in seen or not (0 <= x < cols and 0 <= y < height) or (x, y) in mine:
            continue
        seen.add((x, y))
        if count(x, y) == 0:
            todo.extend((x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1))
    return seen


def play_beginner(s, cell, seconds):
    """Opens BEGINNER_BOARD, uncovers its empty region and flags two mines at its edge."""
    s.open_game(BEGINNER_BOARD, "beginner.bhg", game_type=0, seconds=seconds, running=True)
    board = s.board(10, 10, 16)
    s.click(1, at=board.centre(3, 3))
    play = [list(r) for r in BEGINNER_BOARD]
    for x, y in opened_region(BEGINNER_BOARD, (3, 3)):
        play[y][x] = "o"
    for x, y in ((0, 2), (5, 5)):
        s.click(3, at=board.centre(x, y))
        play[y][x] = "M"
    board.wait_looks(expected_looks(play), "the region uncovered and two flags")
    wait_counter(s, board, "mines", lambda t: t == "008", "008")
    if cell != 16:
        s.key({24: "F4", 32: "F5"}[cell], window=s.main)
        board = s.board(10, 10, cell)
        board.wait_looks(expected_looks(play), f"the game at {cell}-px cells")
    return board, play


def beginner(s, folder):
    s.start_game()
    board, _ = play_beginner(s, 16, seconds=36)
    # The left button held over a covered cell: the face looks scared until it is let go.
    s.press(1, at=board.centre(6, 7))
    shot = wait_face(s, board, "scared")
    check(board.look(shot, 6, 7) == "empty", "the held cell does not show pressed")
    check(clock_value(board.counter(shot, "time")) >= 36, "the clock does not go on from the saved 36 s")
    write(window_picture(s, s.main, shot), folder, "beginner.png")


def expert_board(seed=7, left=3):
    """A 31x17 Expert board with 99 mines, all uncovered but `left` safe cells; most mines
    flagged.  Returns the rows and the covered safe cells, the last of them to be clicked last."""
    cols, rows = 31, 17
    rng = random.Random(seed)
    cells = [(x, y) for y in range(rows) for x in range(cols)]
    mines = set(rng.sample(cells, 99))
    safe = [c for c in cells if c not in mines]
    covered = rng.sample(safe, left)
    grid = [["o"] * cols for _ in range(rows)]
    for x, y in mines:
        grid[y][x] = "M" if rng.random() < 0.8 else "*"
    for x, y in covered:
        grid[y][x] = "."
    return ["".join(r) for r in grid], covered


def expert_won(s, folder):
    rows, covered = expert_board()
    s.start_game()
    s.open_game(rows, "expert.bhg", game_type=2, seconds=94, running=True)
    board = s.board(31, 17, 16)
    board.wait_looks(expected_looks(rows), "the nearly solved Expert board")
    for x, y in covered:
        s.click(1, at=board.centre(x, y))
    prompt = s.wait_window("pBrackenholt")
    s.type_text("Ada", window=prompt)
    s.key("Return")
    s.wait_window_gone("pBrackenholt")
    board.wait_looks(expected_looks(rows, ended="won"), "the won Expert board")
    shot = wait_face(s, board, "won")
    check(board.counter(shot, "mines") == "000", f"mines counter {board.counter(shot, 'mines')!r} after the win")
    write(window_picture(s, s.main, shot), folder, "expert-won.png")


def green_large(s, folder):
    s.start_game()
    board, _ = play_beginner(s, 32, seconds=118)
    # Options > Clock font > Green, by keyboard: the second item of the second submenu.
    s.key("alt+o", window=s.main)
    s.key("Down", "Right", "Down", "Return")
    board.font = 1
    s.wait_shot(lambda sh: board.counter_width(sh, "mines") == 47 and board.counter_width(sh, "time") == 47,
                "both counters in the green font")
    wait_counter(s, board, "mines", lambda t: t == "008", "008 in green")
    shot = wait_face(s, board, "smile")
    check(clock_value(board.counter(shot, "time")) >= 118, "the green clock does not run on")
    write(window_picture(s, s.main, shot), folder, "green-large.png")


# Every Beginner place filled: an empty place shows its name's zero units as missing-glyph boxes.
BEST = {
    "Beginner": [("Wren", 6), ("Alder", 9), ("Moss Hartley", 11), ("Fern", 14), ("Rowan", 17),
                 ("Heather", 19), ("Ash", 23), ("Bramble Oakes", 26), ("Linnet", 31), ("Sorrel", 38)],
    "Intermediate": [("Alder", 58), ("Wren", 71)],
    "Expert": [("Moss Hartley", 163)],
}


def best_players(s, folder):
    # The lists as the game stores them, in place before it starts: a count, and 32 bytes a
    # place (the name in 14 UTF-16 units filled with blanks, then the seconds).
    for level, entries in BEST.items():
        key = os.path.join(s.config, "Brackenholt", "registry", "HKEY_CURRENT_USER", "Highscore",
                           "Brackenholt." + level)
        os.makedirs(key)
        data = b"".join(name.ljust(14).encode("utf-16-le") + struct.pack("<i", secs) for name, secs in entries)
        with open(os.path.join(key, "Count.REG_SZ"), "wb") as f:
            f.write(b"10\0")
        with open(os.path.join(key, "Data.REG_BINARY"), "wb") as f:
            f.write(data.ljust(320, b"\0"))
    s.start_game()
    s.board(10, 10, 16)
    s.key("ctrl+h", window=s.main)
    dialog = s.wait_window("Best Players")
    # A wrong list would still settle: the names must at least have been drawn in black.
    picture = settled_picture(
        s, dialog, "the Best Players dialog to show its text and finish painting",
        lambda pic: sum(n for p, n in pic.colours(0, 0, pic.w, pic.h).items() if p == (0, 0, 0)) > 200)
    write(picture, folder, "best-players.png")


def play_out_beginner(s, name=None, lose_at=None, pause=0.3):
    """Opens BEGINNER_BOARD with every cell covered and plays it out as a player would, a click
    every `pause` seconds: the wide region first, then every safe cell left, two mines flagged
    on the way. With `lose_at` the game ends on that mine after the region. A win's name prompt
    is answered `name`. Returns the board."""
    s.open_game(BEGINNER_BOARD, "beginner.bhg", game_type=0, seconds=0, running=True)
    board = s.board(10, 10, 16)
    board.wait_looks(expected_looks(BEGINNER_BOARD), "the covered board")
    uncovered = set()
    moves = [(1, (3, 3))]
    if lose_at:
        moves.append((1, lose_at))
    else:
        moves += [(3, (0, 2)), (3, (5, 5))]
        moves += [(1, (x, y)) for y in range(10) for x in range(10) if BEGINNER_BOARD[y][x] == "."]
    for button, (x, y) in moves:
        if button == 1 and (x, y) in uncovered:
            continue
        s.click(button, at=board.centre(x, y))
        if button == 1 and BEGINNER_BOARD[y][x] == ".":
            uncovered |= opened_region(BEGINNER_BOARD, (x, y))
        time.sleep(pause)
    if lose_at:
        wait_face(s, board, "dead")
        return board
    prompt = s.wait_window("pBrackenholt")
    s.type_text(name, window=prompt)
    s.key("Return")
    s.wait_window_gone("pBrackenholt")
    wait_face(s, board, "won")
    return board


def open_history(s):
    """Game > History by keyboard: Alt+G, and the item above Exit."""
    s.key("alt+g", window=s.main)
    s.key("Up", "Up", "Return")
    return s.wait_window("History")


def history(s, folder):
    # Three games played out: won, lost, and won again a little faster.
    s.start_game()
    play_out_beginner(s, "Ada", pause=0.35)
    play_out_beginner(s, lose_at=(2, 0))
    play_out_beginner(s, "Ada", pause=0.25)
    window = open_history(s)
    # The table's rows are drawn in black once the games are read.
    picture = settled_picture(
        s, window, "the History window to show its games and finish painting",
        lambda pic: sum(n for p, n in pic.colours(0, 0, pic.w, pic.h).items() if p == (0, 0, 0)) > 400)
    write(picture, folder, "history.png")


def replay(s, folder):
    s.start_game()
    board = play_out_beginner(s, "Ada")
    plain = s.geometry(s.main)
    window = open_history(s)
    s.key("alt+r", window=window)
    s.wait_until(lambda: s.geometry(s.main)[3] > plain[3], "the replay bar below the board")
    # Paused (Space on Pause, which has the focus) once the region is open and some flags are down.
    s.wait_shot(lambda shot: board.look(shot, 5, 5) == "flag", "the replay to reach the second flag", timeout=30)
    s.key("space", window=s.main)
    picture = settled_picture(s, s.main, "the main window with the replay bar, paused",
                              lambda pic: pic.h > plain[3])
    check(board.face(s.screenshot()) == "smile", "the replay did not pause during the game")
    write(picture, folder, "replay.png")


PICTURES = {"beginner": beginner, "expert-won": expert_won, "green-large": green_large,
            "best-players": best_players, "history": history, "replay": replay}


def main():
    args = sys.argv[1:]
    if not 1 <= len(args) <= 2:
        print(f"usage: {sys.argv[0]} BINARY [FOLDER]", file=sys.stderr)
        return 2
    binary = args[0]
    folder = os.path.abspath(args[1] if len(args) > 1 else os.path.join(HERE, "..", "..", "docs", "screenshots"))
    refusal = preflight(binary)
    if refusal is not None:
        return refusal
    os.makedirs(folder, exist_ok=True)
    for name, take in PICTURES.items():
        started = time.monotonic()
        try:
            with Session(binary, "shot-" + name) as s:
                take(s, folder)
        except Fail as e:
            print(f"FAIL {name}: {e}", file=sys.stderr)
            return 1
        print(f"  ({time.monotonic() - started:.1f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
