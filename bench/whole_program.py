# SPDX-License-Identifier: GPL-3.0-or-later
"""The whole program measured from outside: the real game in a private Xvfb server.

  whole_program.py GAME BARE_BOARD [--rounds N] [--scales 1,2]

The largest board (51 x 43 cells at 32 pixels, a 1633 x 1377 surface) is opened through
the game's Open command. Then, in each round, xdotool sends 120 right-clicks on covered cells
(each puts a flag on or takes it off) and a left drag across 40 covered cells; the CPU time
(from /proc) of the game process and of the X server is read before and after,
once both have gone quiet.

The baseline is BARE_BOARD, a bare Qt window holding a surface of the same size that repaints
only the cell clicked (or the two cells a drag leaves and enters), in an X server of its own
beside the game's, driven by the same clicks and moves and measured the same way. The two take
turns: each round's clicks go in four batches of 30, each batch to the game and then to the bare
board, and then the drag to each. A shared machine's bursts of other work last seconds and can
double the CPU a batch takes, of either program; a batch of the game and the bare board's batch
right after it mostly meet the same machine. So the ratio that counts is the median, over the
batches, of the game's CPU over the bare board's in the same pair; the times shown are medians
over the batches (per click) or the rounds (per cell entered).
"""

import argparse
import contextlib
import os
import statistics
import sys
import time

sys.dont_write_bytecode = True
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

GOALS = {"flag 1": 1.3, "flag 2": 1.3}
BATCHES = 4  # each round's clicks, in batches that take turns with the bare board's


def cpu_ticks(pid):
    """utime + stime of the whole process, in clock ticks (10 ms)."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def cpu_seconds(pid):
    """The time every thread of the process has run, in seconds: the kernel's own count in
    nanoseconds (/proc/PID/task/*/schedstat), where utime + stime only count 10 ms ticks; the
    ticks where schedstat is missing."""
    try:
        total = 0
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        return total / 1e9
    except (OSError, ValueError, IndexError):
        return cpu_ticks(pid) / TICK


def quiet(pids, settle=0.3, limit=30.0):
    """Waits until none of the processes uses a clock tick of CPU for `settle` seconds (the
    game's clock still wakes it every second, for microseconds); returns their times."""
    end = time.monotonic() + limit
    last = [cpu_ticks(p) for p in pids]
    still_since = time.monotonic()
    while time.monotonic() < end:
        time.sleep(0.05)
        now = [cpu_ticks(p) for p in pids]
        if now != last:
            last, still_since = now, time.monotonic()
        elif time.monotonic() - still_since >= settle:
            return [cpu_seconds(p) for p in pids]
    raise harness.Fail("the program and its X server did not go quiet")


class Measured:
    def __init__(self):
        self.program, self.server = [], []

    def add(self, before, after, count):
        self.program.append((after[0] - before[0]) / count * 1e3)
        self.server.append((after[1] - before[1]) / count * 1e3)

    def together(self):
        return [p + s for p, s in zip(self.program, self.server)]

    def medians(self):
        program, server = statistics.median(self.program), statistics.median(self.server)
        return program, server, statistics.median(self.together())

    def over(self, baseline):
        """The median of the ratios of measurements taken in turn with the baseline's."""
        return statistics.median(g / b for g, b in zip(self.together(), baseline.together()))


class Target:
    """One program (the game or the bare board) in an X server of its own, with the board's
    cells located on the screen and the rounds' xdotool commands made for them."""

    def __init__(self, stack, binary, scale, rounds, title, prepare):
        s = stack.enter_context(harness.Session(binary, f"bench-{title.split()[0].lower()}-scale{scale}",
                                                limit=240 + 120 * rounds))
        self.s = s
        s.env["QT_SCALE_FACTOR"] = str(scale)
        prepare(s)
        s.start_game(title)
        if title == "Brackenholt":
            s.open_game(BOARD, "largest.bhg", game_type=3)
            frame = 16  # the board sits 8 pixels inside the window's left, right and bottom edges
        else:
            frame = 0

        def sized():
            g = s.geometry(s.main)
            return g if g[2] == scale * (BOARD_W + frame) else None

        wx, wy, ww, wh = s.wait_until(sized, f"the {title!r} window to take the largest board", timeout=30)
        margin = frame // 2 * scale
        left, top = wx + margin, wy + wh - margin - BOARD_H * scale
        self.off_board = (str(left + 10 * scale), str(top - 10 * scale)) if frame else (str(wx + ww + 20), str(wy))

        def centre(x, y):
            return str(left + (x * CELL + CELL // 2) * scale), str(top + (y * CELL + CELL // 2) * scale)

        self.centre = centre
        self.pids = (s.game.pid, s.xvfb.pid)
        per_batch = CLICKS // BATCHES
        self.batches = [[] for _ in range(BATCHES)]
        for n, (x, y) in enumerate(FLAG_CELLS):
            self.batches[n // per_batch] += ["mousemove", *centre(x, y), "click", "3"]
        # Forth over the cells 6 to 45 of row 1, back over 44 to 5, and so on: 40 cells entered each way.
        self.drag = []
        for sweep in range(SWEEPS):
            path = range(6, 6 + DRAG_CELLS) if sweep % 2 == 0 else range(4 + DRAG_CELLS, 4, -1)
            for x in path:
                self.drag += ["mousemove", *centre(x, 1), "sleep", MOVE_GAP]
        self.flag, self.moved = Measured(), Measured()
        s.xdo("mousemove", *centre(5, 1))

    def click_batch(self, k):
        before = quiet(self.pids)
        self.s.xdo(*self.batches[k], timeout=60)
        self.flag.add(before, quiet(self.pids), CLICKS // BATCHES)

    def drag_round(self):
        s = self.s
        s.xdo("mousemove", *self.centre(5, 1), "mousedown", "1")
        before = quiet(self.pids)
        s.xdo(*self.drag, timeout=60)
        self.moved.add(before, quiet(self.pids), DRAG_CELLS * SWEEPS)
        # Released off the board: the release uncovers nothing, so every round drags over covered cells.
        s.xdo("mousemove", *self.off_board, "mouseup", "1")
        harness.check(s.game.poll() is None, f"{s.name}: the program ended during the benchmark")


def game_settings(s):
    settings = os.path.join(s.config, "Brackenholt")
    os.makedirs(settings)
    with open(os.path.join(settings, "Brackenholt.conf"), "w") as f:
        f.write("[Global]\nCellSize=2\n")


def measure(game_binary, bare_binary, scale, rounds):
    """The game and the bare board side by side, their rounds taking turns."""
    harness.SCREEN_W, harness.SCREEN_H = 3400, 3000
    with contextlib.ExitStack() as stack:
        game = Target(stack, game_binary, scale, rounds, "Brackenholt", game_settings)
        bare = Target(stack, bare_binary, scale, rounds, "Bare board", lambda s: None)
        for _ in range(rounds):
            for k in range(BATCHES):
                game.click_batch(k)
                bare.click_batch(k)
            game.drag_round()
            bare.drag_round()
        return game, bare


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("game")
    parser.add_argument("bare")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--scales", default="1,2")
    args = parser.parse_args()
    missing = harness.tools_missing()
    if missing:
        print(f"whole-program benchmark skipped: {', '.join(missing)} not installed")
        return 0

    results = {scale: measure(args.game, args.bare, scale, args.rounds)
               for scale in (int(v) for v in args.scales.split(","))}

    print(f"\nWhole program under Xvfb: CPU of the program and of its X server from /proc, {args.rounds} rounds;\n"
          f"the bare board (a window with the same surface, repainting only the cell clicked) measured the same "
          f"way, in turns.\nTimes: medians over {BATCHES * args.rounds} batches of clicks or {args.rounds} drags; "
          f"/ bare: the median of the ratios of the pairs taken in turn")
    print(f"  {'':34} {'game ms':>8} {'X ms':>8} {'both ms':>8} {'bare ms':>8} {'its X ms':>8} {'both ms':>8} "
          f"{'/ bare':>8}")
    lines = []
    for scale, (game, bare) in results.items():
        for kind, what, g, b in (("flag", f"right-click (flag), scale {scale}", game.flag, bare.flag),
                                 ("drag", f"left drag, per cell, scale {scale}", game.moved, bare.moved)):
            program, server, together = g.medians()
            bare_program, bare_server, baseline = b.medians()
            ratio = g.over(b)
            print(f"  {what:34} {program:8.3f} {server:8.3f} {together:8.3f} {bare_program:8.3f} {bare_server:8.3f} "
                  f"{baseline:8.3f} {ratio:8.2f}")
            goal = GOALS.get(f"{kind} {scale}")
            if goal is not None:
                lines.append((f"game + X server CPU per {what} / the bare board's", ratio, goal))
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
