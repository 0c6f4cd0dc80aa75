# SPDX-License-Identifier: GPL-3.0-or-later
"""The whole program measured from outside: the real game in a private Xvfb server.

  whole_program.py GAME FILL_BASELINE [--rounds N] [--scales 1,2]

The largest board (51 x 43 cells at 32 pixels, a 1633 x 1377 surface) is opened through
the game's Open command. Then, in each round, xdotool sends 120 right-clicks on covered cells
(each puts a flag on or takes it off) and a left drag across 40 covered cells; the CPU time
(utime + stime from /proc) of the game process and of the X server is read before and after,
once both have gone quiet. Each figure is the median over the rounds, per click or per cell
entered, and is set against the median time of one QImage::fill of a 1633 x 1377 RGB32
image, measured by FILL_BASELINE in the same run.
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import harness  # noqa: E402  (the journeys' Xvfb session, xdotool wrappers and saved-game writer)

COLS, ROWS, CELL = 51, 43, 32
BOARD_W, BOARD_H = COLS * CELL + 1, ROWS * CELL + 1
CLICKS = 120
DRAG_CELLS = 40
SWEEPS = 4  # a round drags over the 40 cells forth and back, entering 160 cells
# The moves are paced: the X connection merges motion events that queue up, and each cell
# entered should reach the game as a move of its own.
MOVE_GAP = "0.03"
TICK = os.sysconf("SC_CLK_TCK")

# Row 0 holds a mine in every column, so the block around any cell of row 1 holds a mine
# without a flag: dragging along row 1 moves the pressed cell and never opens a block.
BOARD = ["*" * COLS] + ["." * COLS] * (ROWS - 1)
# Covered cells well inside the board, apart from each other and from the drag's row.
FLAG_CELLS = [(x, y) for y in range(3, 42, 4) for x in range(1, 51, 4)][:CLICKS]

GOALS = {"flag 1": 10.0, "flag 2": 40.0, "drag 1": 10.0}


def cpu_seconds(pid):
    """utime + stime of the whole process, in seconds."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def quiet(pids, settle=0.3, limit=30.0):
    """Waits until none of the processes uses CPU for `settle` seconds; returns their times."""
    end = time.monotonic() + limit
    last = [cpu_seconds(p) for p in pids]
    still_since = time.monotonic()
    while time.monotonic() < end:
        time.sleep(0.05)
        now = [cpu_seconds(p) for p in pids]
        if now != last:
            last, still_since = now, time.monotonic()
        elif time.monotonic() - still_since >= settle:
            return now
    raise harness.Fail("the game and the X server did not go quiet")


def fill_microseconds(program):
    out = subprocess.run([program], capture_output=True, check=True, text=True).stdout
    return float(out.strip())


class Measured:
    def __init__(self):
        self.game, self.server = [], []

    def add(self, before, after, count):
        self.game.append((after[0] - before[0]) / count * 1e3)
        self.server.append((after[1] - before[1]) / count * 1e3)

    def medians(self):
        game, server = statistics.median(self.game), statistics.median(self.server)
        together = statistics.median(g + s for g, s in zip(self.game, self.server))
        return game, server, together


def measure(game_binary, scale, rounds):
    harness.SCREEN_W, harness.SCREEN_H = 3400, 3000
    with harness.Session(game_binary, f"bench-scale{scale}", limit=120 + 60 * rounds) as s:
        s.env["QT_SCALE_FACTOR"] = str(scale)
        settings = os.path.join(s.config, "Brackenholt")
        os.makedirs(settings)
        with open(os.path.join(settings, "Brackenholt.conf"), "w") as f:
            f.write("[Global]\nCellSize=2\n")
        s.start_game()
        s.open_game(BOARD, "largest.bhg", game_type=3)

        def sized():
            g = s.geometry(s.main)
            return g if g[2] == scale * (BOARD_W + 16) else None

        wx, wy, ww, wh = s.wait_until(sized, "the window to take the largest board", timeout=20)
        left, top = wx + 8 * scale, wy + wh - 8 * scale - BOARD_H * scale

        def centre(x, y):
            return str(left + (x * CELL + CELL // 2) * scale), str(top + (y * CELL + CELL // 2) * scale)

        pids = (s.game.pid, s.xvfb.pid)
        clicks = []
        for x, y in FLAG_CELLS:
            clicks += ["mousemove", *centre(x, y), "click", "3"]
        # Forth over the cells 6 to 45 of row 1, back over 44 to 5, and so on: 40 cells entered each way.
        drag = []
        for sweep in range(SWEEPS):
            path = range(6, 6 + DRAG_CELLS) if sweep % 2 == 0 else range(4 + DRAG_CELLS, 4, -1)
            for x in path:
                drag += ["mousemove", *centre(x, 1), "sleep", MOVE_GAP]

        flag, moved = Measured(), Measured()
        s.xdo("mousemove", *centre(5, 1))
        for _ in range(rounds):
            before = quiet(pids)
            s.xdo(*clicks, timeout=60)
            flag.add(before, quiet(pids), CLICKS)

            s.xdo("mousemove", *centre(5, 1), "mousedown", "1")
            before = quiet(pids)
            s.xdo(*drag, timeout=60)
            moved.add(before, quiet(pids), DRAG_CELLS * SWEEPS)
            # Released off the board: the release uncovers nothing, so every round drags over covered cells.
            s.xdo("mousemove", str(left + 10 * scale), str(top - 10 * scale), "mouseup", "1")
        check_alive(s)
        return flag, moved


def check_alive(s):
    harness.check(s.game.poll() is None, "the game ended during the benchmark")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("game")
    parser.add_argument("fill")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--scales", default="1,2")
    args = parser.parse_args()
    missing = harness.tools_missing()
    if missing:
        print(f"whole-program benchmark skipped: {', '.join(missing)} not installed")
        return 0

    fills = [fill_microseconds(args.fill)]
    results = {}
    for scale in (int(v) for v in args.scales.split(",")):
        results[scale] = measure(args.game, scale, args.rounds)
        fills.append(fill_microseconds(args.fill))
    fill_ms = statistics.median(fills) / 1e3

    print(f"\nWhole program under Xvfb: CPU of the game and of the X server from /proc, medians of "
          f"{args.rounds} rounds;\none plain fill of a 1633 x 1377 RGB32 image: {fill_ms * 1e3:.1f} us (median)")
    print(f"  {'':34} {'game ms':>8} {'X ms':>8} {'both ms':>8} {'/ fill':>8}")
    lines = []
    for scale, (flag, moved) in results.items():
        for kind, what, m in (("flag", f"right-click (flag), scale {scale}", flag),
                              ("drag", f"left drag, per cell, scale {scale}", moved)):
            game, server, together = m.medians()
            ratio = together / fill_ms
            print(f"  {what:34} {game:8.3f} {server:8.3f} {together:8.3f} {ratio:8.2f}")
            goal = GOALS.get(f"{kind} {scale}")
            if goal is not None:
                lines.append((f"game + X server CPU per {what} / one fill", ratio, goal))
    print("\nThe whole-program figures that count (same run):")
    for what, ratio, goal in lines:
        print(f"  {what:62} {ratio:8.2f}  (goal <= {goal:g})  {'met' if ratio <= goal else 'NOT MET'}")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except harness.Fail as failure:
        print(f"whole-program benchmark failed: {failure}", file=sys.stderr)
        sys.exit(1)
