#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The game on a full disk: its configuration folder on a small tmpfs, filled while it runs.

    full_disk.py BINARY JOURNEY

Mounting needs root (CI runs as root); elsewhere the journeys skip with 77.

full_disk          a Beginner win with a best time, Save and Exit, all onto a full disk: the
                   player is told, and every stored file stays as it was, byte for byte.
full_disk_freed    the same win, then space is freed before Exit: the win, its best time and
                   its statistics are all stored at the end.
read_only_store    the folder mounted read-only: the player is told once, when the window is up,
                   and plays on; nothing stored changes.
"""

import errno
import os
import shutil
import subprocess
import struct
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import check, encode_game, main, read_best_times, read_settings

# One covered count beside a mine: a single click wins.
ONE_CLICK_BOARD = ["*." + "o" * 8] + ["o" * 10] * 8 + ["o" * 9 + "*"]
OLD_TIME = 500


def stored_files(config):
    """Every file of the game's own folder, by its path below it."""
    root = os.path.join(config, "Brackenholt")
    files = {}
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, root)] = f.read()
    return files


def seed(config):
    """A player's earlier runs: statistics and one best time in the Beginner list."""
    game = os.path.join(config, "Brackenholt")
    os.makedirs(game)
    with open(os.path.join(game, "Brackenholt.conf"), "w") as f:
        f.write("[Global]\nGameType=0\n\n[Statistics]\nGamesPlayed=7\nGamesWon=3\nGamesUnfinished=0\n")
    key = os.path.join(game, "registry", "HKEY_CURRENT_USER", "Highscore", "Brackenholt.Beginner")
    os.makedirs(key)
    with open(os.path.join(key, "Count.REG_SZ"), "wb") as f:
        f.write(b"10\0")
    with open(os.path.join(key, "Data.REG_BINARY"), "wb") as f:
        f.write("Old".ljust(14).encode("utf-16-le") + struct.pack("<i", OLD_TIME) + bytes(32 * 9))
    with open(os.path.join(game, "game.bhg"), "wb") as f:
        f.write(encode_game(["*" + "." * 9] + ["." * 10] * 9, seconds=12))


def fill(config):
    """Writes a filler file until the file system is full."""
    path = os.path.join(config, "filler")
    block = b"\0" * 4096
    with open(path, "wb", buffering=0) as f:
        while True:
            try:
                if f.write(block) < len(block):
                    break
            except OSError as e:
                check(e.errno == errno.ENOSPC, f"filling the disk failed with {e}")
                break
    check(shutil.disk_usage(config).free < 4096, f"{shutil.disk_usage(config).free} bytes still free")
    return path


def answer_error_box(s):
    box = s.wait_window("Error")
    s.key("Return", window=box)
    s.wait_window_gone("Error")


def open_one_click_board(s):
    s.open_game(ONE_CLICK_BOARD, "one-click.bhg", game_type=0, seconds=0, running=True)
    board = s.board(10, 10, 16)
    s.wait_shot(lambda shot: board.face(shot) == "smile", "the opened board")
    return board


def win_with_best_time(s, board, told=False):
    """Wins the one-click board and types a name for the best time; `told`: the win's statistics
    do not fit, and the player is told so before the name is asked for."""
    s.click(1, at=board.centre(1, 0))
    if told:
        answer_error_box(s)
    prompt = s.wait_window("pBrackenholt")
    s.type_text("Tester", window=prompt)
    s.key("Return")
    s.wait_window_gone("pBrackenholt")


def on_small_tmpfs(journey, read_only=False):
    """Runs the journey with the configuration folder on a 256 KiB tmpfs, unmounted whatever happens."""
    def run(s):
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k,mode=0700", "tmpfs", s.config],
                                 capture_output=True)
        check(mounted.returncode == 0, f"mounting a tmpfs failed: {mounted.stderr.decode(errors='replace')}")
        try:
            seed(s.config)
            if read_only:
                remounted = subprocess.run(["mount", "-o", "remount,ro", s.config], capture_output=True)
                check(remounted.returncode == 0, f"remounting read-only failed: {remounted.stderr.decode()}")
            journey(s)
        finally:
            s.kill_game()
            subprocess.run(["umount", "-l", s.config], check=False)
    run.__name__ = journey.__name__
    run.tools_missing = lambda: ([] if os.geteuid() == 0 else ["root (to mount a tmpfs)"]) + \
        [t for t in ("mount", "umount") if shutil.which(t) is None]
    return run


@on_small_tmpfs
def full_disk(s):
    s.start_game()
    board = open_one_click_board(s)
    # The start and the opened game have written what they write; from here on nothing fits.
    fill(s.config)
    before = stored_files(s.config)
    data = os.path.join("registry", "HKEY_CURRENT_USER", "Highscore", "Brackenholt.Beginner", "Data.REG_BINARY")
    check(len(before[data]) == 320, f"the seeded Beginner list holds {len(before[data])} bytes")

    win_with_best_time(s, board, told=True)
    check(stored_files(s.config) == before, "a stored file changed on the full disk")

    # Save onto the full disk: told, and the earlier saved game stays.
    s.open_file_dialog("ctrl+s", "Save game", os.path.join(s.config, "Brackenholt", "game"))
    answer_error_box(s)
    saved = stored_files(s.config)["game.bhg"]
    check(saved == before["game.bhg"], f"game.bhg holds {len(saved)} bytes after the failed save, "
          f"{len(before['game.bhg'])} before")

    # Exit: the lists do not fit either, and the player has been told once already.
    s.exit_game()
    after = stored_files(s.config)
    for name, data in before.items():
        check(after.get(name) == data,
              f"{name} holds {len(after.get(name, b''))} bytes after the exit, it held {len(data)} before")
    check(sorted(after) == sorted(before), f"files appeared: {sorted(set(after) - set(before))}")


@on_small_tmpfs
def full_disk_freed(s):
    s.start_game()
    board = open_one_click_board(s)
    filler = fill(s.config)
    won_before = int(read_settings(s.config)["Statistics"]["GamesWon"])
    win_with_best_time(s, board, told=True)
    check(int(read_settings(s.config)["Statistics"]["GamesWon"]) == won_before, "the win was stored on a full disk")

    # Space is back before the end: the end stores all of the run.
    os.remove(filler)
    s.exit_game()
    settings = read_settings(s.config)
    check(int(settings["Statistics"]["GamesWon"]) == won_before + 1,
          f"GamesWon={settings['Statistics']['GamesWon']} after the exit, {won_before + 1} wanted")
    count, data, items = read_best_times(s.config, "Beginner")
    check(count == b"10\0" and len(data) == 320, f"the Beginner list holds {count!r} and {len(data)} bytes")
    check(items[0][0] == "Tester" and 0 < items[0][1] < OLD_TIME, f"the list starts with {items[0]}")
    check(items[1] == ("Old", OLD_TIME), f"the earlier best time is now {items[1]}")


def read_only_store(s):
    before = stored_files(s.config)
    s.start_game()
    # The new game's statistics could not be stored: said once the window is up.
    answer_error_box(s)
    board = open_one_click_board(s)
    win_with_best_time(s, board)
    s.wait_shot(lambda shot: board.face(shot) == "won", "the won face")
    # Nothing more is said: a second box would hold up the exit.
    s.exit_game()
    check(stored_files(s.config) == before, "a stored file changed in a read-only folder")


read_only_store = on_small_tmpfs(read_only_store, read_only=True)

JOURNEYS = {f.__name__: f for f in (full_disk, full_disk_freed, read_only_store)}

if __name__ == "__main__":
    sys.exit(main(JOURNEYS))
