# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the real Brackenholt binary in a private Xvfb server.

Standard library only: the X side goes through the xdotool and ImageMagick
`import` command-line tools, pictures are compared as raw RGB bytes.  Every
wait is bounded and a whole journey has a hard deadline, so a hung game or a
dialog that never appears ends the journey with a message instead of hanging
ctest.
"""

import configparser
import math
import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

SKIP = 77
HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))
SCREEN_W, SCREEN_H = 1024, 768

WHITE = (255, 255, 255)
RED = (255, 0, 0)
BLACK = (0, 0, 0)
# Colours of the counts 1..8 as the board prints them.
NUMBER_COLOURS = {
    (0, 0, 255): 1, (0, 255, 0): 2, (255, 0, 0): 3, (0, 0, 127): 4,
    (127, 0, 0): 5, (0, 127, 0): 6, (0, 0, 0): 7, (127, 127, 127): 8,
}
# The hint's frames: the cell it proves safe or a mine, and the uncovered cells that prove it.
HINT_MARKS = {(0, 160, 0): "safe", (220, 0, 0): "mine", (0, 64, 255): "reason"}
# Qt on X11 ends every other window's title with the application's display name.
DISPLAY_SUFFIX = " \u2014 Brackenholt"
FACES = ("smile", "scared", "dead", "won")
LEVELS = ("Beginner", "Intermediate", "Expert")


def qround(value):
    """Qt's qRound for the layout's positions: halves go up."""
    return math.floor(value + 0.5)


class Fail(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Fail(message)


def tools_missing():
    """The X tools without which no journey can run (a reason to skip, not to fail)."""
    return [t for t in ("Xvfb", "xdotool") if shutil.which(t) is None]


# ---------------------------------------------------------------- pictures

def read_png(path):
    """(width, height, rgb bytes) of an 8-bit, non-interlaced RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", f"{path}: not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    check(depth == 8 and colour in (2, 6) and interlace == 0, f"{path}: unsupported PNG layout")
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        kind = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    rgb = b"".join(rows)
    if bpp == 4:
        rgb = b"".join(rgb[k:k + 3] for k in range(0, len(rgb), 4))
    return width, height, rgb


class Picture:
    """An RGB picture: a screenshot or one of the game's PNGs."""

    def __init__(self, width, height, rgb):
        self.w, self.h, self.rgb = width, height, rgb

    @classmethod
    def from_png(cls, path):
        return cls(*read_png(path))

    def px(self, x, y):
        i = (y * self.w + x) * 3
        return tuple(self.rgb[i:i + 3])

    def row(self, x, y, width):
        i = (y * self.w + x) * 3
        return self.rgb[i:i + width * 3]

    def crop(self, x, y, width, height):
        return Picture(width, height, b"".join(self.row(x, y + r, width) for r in range(height)))

    def same_as(self, other, x, y):
        """Whether `other` sits pixel for pixel at (x, y) of this picture."""
        if x < 0 or y < 0 or x + other.w > self.w or y + other.h > self.h:
            return False
        return all(self.row(x, y + r, other.w) == other.row(0, r, other.w) for r in range(other.h))

    def masked_at(self, other, x, y):
        """Whether every non-white pixel of `other` (white is the game's see-through key) sits at (x, y)."""
        for r in range(other.h):
            for c in range(other.w):
                p = other.px(c, r)
                if p != WHITE and self.px(x + c, y + r) != p:
                    return False
        return True

    def colours(self, x, y, width, height):
        counts = {}
        for r in range(height):
            line = self.row(x, y + r, width)
            for c in range(0, len(line), 3):
                p = tuple(line[c:c + 3])
                counts[p] = counts.get(p, 0) + 1
        return counts

    def save_png(self, path):
        """Keeps a screenshot for a failed journey (needs ImageMagick's convert)."""
        try:
            subprocess.run(["convert", "-size", f"{self.w}x{self.h}", "-depth", "8", "rgb:-", path],
                           input=self.rgb, timeout=20, check=False, capture_output=True)
        except (OSError, subprocess.SubprocessError):
            pass


_pictures = {}


def asset(name):
    if name not in _pictures:
        _pictures[name] = Picture.from_png(os.path.join(ASSETS, name + ".png"))
    return _pictures[name]


# Digit strips: 13-pixel cells for the red font (the 11th is the empty place),
# 14-pixel cells for the green one (digits only).
FONTS = {0: ("digits_red", 13, 44, 27), 1: ("digits_green", 14, 47, 29)}


def digit_cells(font):
    name, cell, _, _ = FONTS[font]
    strip = asset(name)
    count = strip.w // cell
    return {("0123456789 "[k]): strip.crop(k * cell, 0, cell, strip.h) for k in range(count)}


# ---------------------------------------------------------------- saved games

HEADER = struct.Struct("<iiiiih")
CELL = struct.Struct("<hhhii")
TRAILER_TAG = b"BHng"


def parse_picture(rows):
    """Cells from an ASCII picture: '*' mine, '.' covered safe, 'F' flag on a safe
    cell, 'M' flagged mine, 'o' uncovered safe cell.  Returns a dict (x, y) -> cell."""
    rows = ["".join(r).strip() for r in rows if "".join(r).strip()]
    height, width = len(rows), len(rows[0])
    check(all(len(r) == width for r in rows), "ragged board picture")
    cells = {}
    for y, line in enumerate(rows):
        for x, ch in enumerate(line):
            check(ch in "*.FMo", f"unknown board character {ch!r}")
            cells[(x, y)] = {"mine": ch in "*M", "flag": ch in "FM", "open": ch == "o",
                             "fill": 0, "value": 0}
    for (x, y), cell in cells.items():
        if not cell["mine"]:
            cell["value"] = sum(cells.get((x + dx, y + dy), {"mine": False})["mine"]
                                for dx in (-1, 0, 1) for dy in (-1, 0, 1))
    return width, height, cells


def encode_game(rows, game_type=0, seconds=0, running=True):
    width, height, cells = parse_picture(rows)
    mines = sum(c["mine"] for c in cells.values())
    out = [HEADER.pack(width - 1, height - 1, mines, game_type, seconds, -1 if running else 0)]
    for y in range(height):
        for x in range(width):
            c = cells[(x, y)]
            out.append(CELL.pack(-1 if c["mine"] else 0, -1 if c["open"] else 0, -1 if c["flag"] else 0,
                                 c["value"], c["fill"]))
    return b"".join(out)


def expected_looks(rows, ended=None, hit=None):
    """The look of every cell of an ASCII board as play shows it; `ended` is None while
    the game runs, "won" or "lost" once it is over (`hit` is the mine that lost it)."""
    width, height, cells = parse_picture(rows)
    grid = []
    for y in range(height):
        line = []
        for x in range(width):
            c = cells[(x, y)]
            count = str(c["value"]) if c["value"] else "empty"
            if c["flag"]:
                look = "wrongflag" if ended == "lost" and not c["mine"] else "flag"
            elif c["mine"]:
                look = {"won": "flag", "lost": "redmine" if (x, y) == hit else "mine"}.get(ended, "covered")
            elif c["open"] or ended:
                look = count
            else:
                look = "covered"
            line.append(look)
        grid.append(line)
    return grid


def grid_diff(seen, wanted, shown=12):
    wrong = [f"({x},{y}) {seen[y][x]} not {wanted[y][x]}"
             for y in range(len(wanted)) for x in range(len(wanted[0])) if seen[y][x] != wanted[y][x]]
    more = f" and {len(wrong) - shown} more" if len(wrong) > shown else ""
    return ", ".join(wrong[:shown]) + more


def decode_game(data):
    check(len(data) >= HEADER.size, f"saved game too short: {len(data)} bytes")
    w, h, mines, game_type, seconds, started = HEADER.unpack_from(data)
    n = (w + 1) * (h + 1)
    size = HEADER.size + n * CELL.size
    # A game begun without guessing (or helped by a hint) ends with a trailer: a tag and one byte of flags.
    trailer = data[size:]
    check(len(data) >= size and (trailer == b"" or (len(trailer) == 5 and trailer[:4] == TRAILER_TAG)),
          f"saved game has {len(data)} bytes, a {w + 1}x{h + 1} board needs {size} (and maybe a trailer)")
    flags = trailer[4] if trailer else 0
    cells = {}
    for i in range(n):
        mine, sel, flag, value, fill = CELL.unpack_from(data, HEADER.size + i * CELL.size)
        cells[(i % (w + 1), i // (w + 1))] = {"mine": mine, "open": sel, "flag": flag, "value": value, "fill": fill}
    return {"width": w, "height": h, "mines": mines, "type": game_type, "seconds": seconds,
            "started": started, "cells": cells, "no_guess": bool(flags & 1), "hint_used": bool(flags & 2)}


# ---------------------------------------------------------------- stored data

def read_settings(config_home):
    path = os.path.join(config_home, "Brackenholt", "Brackenholt.conf")
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    check(os.path.isfile(path), f"no settings file at {path}")
    parser.read(path, encoding="utf-8")
    return parser


def read_best_times(config_home, level):
    """(Count bytes, Data bytes, [(name, points)]) of one best-time list."""
    key = os.path.join(config_home, "Brackenholt", "registry", "HKEY_CURRENT_USER", "Highscore",
                       "Brackenholt." + level)
    count_path, data_path = os.path.join(key, "Count.REG_SZ"), os.path.join(key, "Data.REG_BINARY")
    check(os.path.isfile(count_path) and os.path.isfile(data_path), f"best times for {level} missing under {key}")
    with open(count_path, "rb") as f:
        count = f.read()
    with open(data_path, "rb") as f:
        data = f.read()
    items = []
    for k in range(0, len(data) - len(data) % 32, 32):
        name = data[k:k + 28].decode("utf-16-le").rstrip(" ")
        items.append((name, struct.unpack_from("<i", data, k + 28)[0]))
    return count, data, items


# ---------------------------------------------------------------- processes

RUN_MARK = "BH_E2E_RUN"


def marked(mark):
    """{pid: name} of the processes whose environment carries `mark`."""
    needle = f"\0{RUN_MARK}={mark}\0".encode()
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as f:
                if needle not in b"\0" + f.read():
                    continue
            with open(f"/proc/{entry}/comm", encoding="utf-8", errors="replace") as f:
                found[int(entry)] = f.read().strip()
        except OSError:  # gone meanwhile, or another user's
            pass
    return found


def wait_gone(pids, timeout):
    """Waits until none of `pids` runs (a zombie has ended); returns those still running."""
    end = time.monotonic() + timeout
    while True:
        alive = [pid for pid in pids if running(pid)]
        if not alive or time.monotonic() >= end:
            return alive
        time.sleep(0.05)


def running(pid):
    try:
        with open(f"/proc/{pid}/stat", encoding="utf-8", errors="replace") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except (OSError, IndexError):
        return False


def end_pid(pid, timeout=5):
    """SIGTERM to a process that is not our child, SIGKILL if it is still there after `timeout`."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.kill(pid, sig)
        except ProcessLookupError:
            return
        if not wait_gone([pid], timeout):
            return


def end_marked(mark, grace=5):
    """Ends every process still carrying the journey's mark; returns {pid: name} of those that
    were there once a process ending by itself (a bus client whose bus is gone) had `grace` s."""
    left = marked(mark)
    if left:
        wait_gone(list(left), grace)
        left = {pid: name for pid, name in marked(mark).items() if pid in left}
    for sig in (signal.SIGTERM, signal.SIGKILL):
        for pid in left:
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass
        if not wait_gone(list(left), 5):
            break
    return left


# ---------------------------------------------------------------- the X session

class Session:
    """One private X server with one game process at a time, torn down whatever happens."""

    def __init__(self, binary, name, limit=100.0):
        self.binary = os.path.abspath(binary)
        self.name = name
        self.limit = limit
        self.start = time.monotonic()
        self.deadline = self.start + limit
        self.tmp = tempfile.mkdtemp(prefix=f"bh-e2e-{name}-")
        self.config = os.path.join(self.tmp, "config")
        self.files = os.path.join(self.tmp, "files")
        runtime = os.path.join(self.tmp, "runtime")
        for d in (self.config, self.files, runtime):
            os.makedirs(d, mode=0o700)
        asound = os.path.join(self.tmp, "asound.conf")
        with open(asound, "w") as f:
            f.write("pcm.!default { type null }\nctl.!default { type null }\n")
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith(("QT_", "XDG_", "DESKTOP_", "GNOME_", "KDE_", "WAYLAND"))}
        # Every process the journey starts, and every one those start, carries this mark in its
        # environment: at the end none may be left, wherever it went (a daemon's own session, say).
        self.mark = os.path.basename(self.tmp)
        self.env.update(XDG_CONFIG_HOME=self.config, XDG_RUNTIME_DIR=runtime, LC_ALL="C.UTF-8",
                        ALSA_CONFIG_PATH=asound, HOME=self.tmp)
        self.env[RUN_MARK] = self.mark
        self.desktops = []
        self.xvfb = None
        self.game = None
        self.main = None
        self.pointer = None

    # -- lifetime

    def __enter__(self):
        # The last resort against a hang: a hard alarm a little past the journey's budget.
        signal.signal(signal.SIGALRM, self._alarm)
        signal.alarm(int(self.limit) + 5)
        # A journey told to stop (ctest's timeout, Ctrl+C) still ends what it started.
        signal.signal(signal.SIGTERM, self._stopped)
        self.start_x()
        return self

    def _alarm(self, *_):
        raise Fail(f"journey exceeded its {self.limit:.0f} s budget")

    @staticmethod
    def _stopped(*_):
        raise Fail("journey stopped by SIGTERM")

    def __exit__(self, kind, value, tb):
        signal.alarm(0)
        failed = kind is not None
        if failed and self.xvfb is not None:
            try:
                self.screenshot().save_png(os.path.join(self.tmp, "failure.png"))
            except Exception:  # the server may be the thing that broke
                pass
        self.kill_game()
        for desktop in reversed(self.desktops):
            desktop.close()
        if self.xvfb is not None:
            self._end(self.xvfb)
        left = end_marked(self.mark)
        if left and failed:
            print(f"also left running, now ended: {left}", file=sys.stderr)
        if failed or left or os.environ.get("BH_E2E_KEEP"):
            print(f"kept {self.tmp} (game log, screenshot)", file=sys.stderr)
        else:
            shutil.rmtree(self.tmp, ignore_errors=True)
        if left and not failed:
            raise Fail(f"processes the journey started were left running (now ended): {left}")
        return False

    @staticmethod
    def _end(proc):
        """Ends a process started in a session of its own, with its group: SIGTERM, and
        SIGKILL for one still there after a few seconds (a program hung in a driver, say)."""
        if proc.poll() is None:
            try:
                os.killpg(proc.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(proc.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                proc.wait(timeout=5)

    def remaining(self, step):
        left = self.deadline - time.monotonic()
        check(left > 0, f"journey exceeded its {self.limit:.0f} s budget")
        return min(step, left)

    def elapsed(self):
        return time.monotonic() - self.start

    def start_x(self):
        read_end, write_end = os.pipe()
        log = open(os.path.join(self.tmp, "xvfb.log"), "wb")
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{SCREEN_W}x{SCREEN_H}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        os.close(write_end)
        log.close()
        text = b""
        end = time.monotonic() + self.remaining(15)
        while not text.endswith(b"\n") and time.monotonic() < end:
            ready, _, _ = select.select([read_end], [], [], 0.2)
            if ready:
                chunk = os.read(read_end, 64)
                if not chunk:
                    break
                text += chunk
        os.close(read_end)
        check(text.strip().isdigit(), "Xvfb did not report a display")
        self.env["DISPLAY"] = ":" + text.decode().strip()
        where = self.xdo("getmouselocation", "--shell").stdout.decode()
        values = dict(line.split("=", 1) for line in where.split() if "=" in line)
        self.pointer = (int(values["X"]), int(values["Y"]))

    def start_game(self, title="Brackenholt"):
        """Starts the binary and waits for its main window, titled `title`."""
        check(self.game is None or self.game.poll() is not None, "a game is already running")
        log = open(os.path.join(self.tmp, "game.log"), "ab")
        self.game = subprocess.Popen([self.binary], env=self.env, cwd=self.tmp, stdin=subprocess.DEVNULL,
                                     stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        log.close()
        self.main = self.wait_window(title, timeout=30)
        return self.main

    def wait_game_exit(self, timeout=20):
        try:
            code = self.game.wait(timeout=self.remaining(timeout))
        except subprocess.TimeoutExpired:
            raise Fail(f"the game did not exit within {timeout} s")
        check(code == 0, f"the game exited with code {code}")

    def exit_game(self):
        """F12 and wait for the process to end: the best-time lists are written at exit."""
        self.key("F12", window=self.main)
        self.wait_game_exit()

    def kill_game(self):
        if self.game is not None:
            self._end(self.game)

    # -- X tools

    def run(self, *args, timeout=10, ok=True):
        try:
            proc = subprocess.run(list(args), env=self.env, capture_output=True,
                                  timeout=self.remaining(timeout))
        except subprocess.TimeoutExpired:
            raise Fail(f"{' '.join(args)} took over {timeout} s")
        if ok and proc.returncode != 0:
            raise Fail(f"{' '.join(args)} failed: {proc.stderr.decode(errors='replace').strip()}")
        return proc

    def xdo(self, *args, timeout=10, ok=True):
        return self.run("xdotool", *args, timeout=timeout, ok=ok)

    def windows(self, title):
        """Visible windows whose title is exactly `title` (xdotool matches substrings, any case)."""
        # Outside ASCII, a character is one or several bytes to xdotool's regular expressions.
        pattern = "".join(c if (c.isascii() and c.isalnum()) or c == " " else "." if c.isascii() else ".*"
                          for c in title)
        proc = self.xdo("search", "--onlyvisible", "--name", "^" + pattern, ok=False)
        found = []
        for wid in proc.stdout.decode().split():
            name = self.xdo("getwindowname", wid, ok=False)
            if name.returncode == 0 and name.stdout.decode().rstrip("\n") in (title, title + DISPLAY_SUFFIX):
                found.append(wid)
        return found

    def wait_until(self, probe, what, timeout=20, interval=0.1):
        """Polls `probe` until it returns something true; fails naming `what` and the last answer."""
        end = time.monotonic() + self.remaining(timeout)
        last = None
        while True:
            last = probe()
            if last:
                return last
            if time.monotonic() >= end:
                raise Fail(f"timed out after {timeout} s waiting for {what} (last seen: {last!r})")
            time.sleep(interval)

    def wait_none(self, probe, what, within):
        """A check that something does not happen: watches for `within` seconds (longer than it
        would take to show) for the event `probe` sees, and fails naming `what` if it comes."""
        end = time.monotonic() + self.remaining(within)
        while True:
            seen = probe()
            if seen:
                raise Fail(f"{what} (seen: {seen!r})")
            if time.monotonic() >= end:
                return
            time.sleep(0.05)

    def wait_no_shot(self, predicate, what, within):
        """`wait_none` on screenshots: `predicate(shot)` is the change that must not show."""
        self.wait_none(lambda: predicate(self.screenshot()), what, within)

    def wait_window(self, title, timeout=20):
        found = self.wait_until(lambda: self.windows(title), f"a window titled {title!r}", timeout)
        return found[0]

    def wait_window_gone(self, title, timeout=20):
        self.wait_until(lambda: not self.windows(title), f"the window {title!r} to close", timeout)

    def geometry(self, wid):
        out = self.xdo("getwindowgeometry", "--shell", wid).stdout.decode()
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def focus(self, wid):
        # No window manager: the keyboard goes nowhere until a window is given the focus.
        self.xdo("windowfocus", wid, ok=False)
        self.wait_until(lambda: self.xdo("getwindowfocus", ok=False).stdout.decode().strip() == wid,
                        f"keyboard focus on window {wid}")

    def key(self, *keys, window=None):
        if window is not None:
            self.focus(window)
        self.xdo("key", "--delay", "40", *keys)

    def type_text(self, text, window=None):
        if window is not None:
            self.focus(window)
        self.xdo("type", "--delay", "40", text, timeout=20)

    def move(self, x, y):
        if self.pointer == (x, y):
            return  # a synced move onto the pointer's own place would wait for a motion that never comes
        self.xdo("mousemove", "--sync", str(x), str(y))
        self.pointer = (x, y)

    def press(self, button, at=None):
        if at is not None:
            self.move(*at)
        self.xdo("mousedown", str(button))

    def release(self, button, at=None):
        if at is not None:
            self.move(*at)
        self.xdo("mouseup", str(button))

    def click(self, button, at=None):
        self.press(button, at)
        self.release(button)

    def screenshot(self):
        check(shutil.which("import") is not None, "ImageMagick's import is not installed")
        proc = self.run("import", "-window", "root", "-depth", "8", "rgb:-", timeout=20)
        check(len(proc.stdout) == SCREEN_W * SCREEN_H * 3, "screenshot has the wrong size")
        return Picture(SCREEN_W, SCREEN_H, proc.stdout)

    def wait_shot(self, predicate, what, timeout=20):
        """Screenshots until `predicate(shot)` holds; returns that shot."""
        box = {}

        def probe():
            box["shot"] = self.screenshot()
            return predicate(box["shot"])

        self.wait_until(probe, what, timeout, interval=0.05)
        return box["shot"]

    # -- dialogs

    def open_file_dialog(self, shortcut, title, path):
        """Ctrl+O / Ctrl+S, then the path typed into Qt's file-name box and Enter."""
        self.key(shortcut, window=self.main)
        dialog = self.wait_window(title)
        self.type_text(path, window=dialog)
        self.key("Return", window=dialog)
        self.wait_window_gone(title)

    def open_game(self, rows, file_name, **fields):
        """Writes a saved game drawn as ASCII and opens it through Ctrl+O."""
        path = os.path.join(self.files, file_name)
        with open(path, "wb") as f:
            f.write(encode_game(rows, **fields))
        self.open_file_dialog("ctrl+o", "Open game ...", path)
        return path

    def board(self, cols, rows, cell, font=0):
        """Waits for the main window to take the size of a cols x rows board and locates it."""
        return Board.locate(self, cols, rows, cell, font)


class Board:
    """The board and the strip above it on screen, found from the window's geometry."""

    def __init__(self, session, cols, rows, cell, font, window):
        self.s, self.cols, self.rows, self.c, self.font = session, cols, rows, cell, font
        wx, wy, ww, wh = window
        self.bw, self.bh = cell * cols + 1, cell * rows + 1
        menu_bar = wh - (self.bh + 58)
        self.ox, self.oy = wx + 8, wy + menu_bar + 50
        self.strip = (wx + 8, wy + menu_bar + 8)

    @classmethod
    def locate(cls, session, cols, rows, cell, font=0, timeout=20):
        want_w = cell * cols + 1 + 16

        def sized():
            g = session.geometry(session.main)
            menu_bar = g[3] - (cell * rows + 1 + 58)
            return g if g[2] == want_w and 0 < menu_bar < 60 else None

        geometry = session.wait_until(sized, f"the window to fit a {cols}x{rows} board of {cell}-px cells", timeout)
        board = cls(session, cols, rows, cell, font, geometry)
        session.wait_shot(board.frame_ok, "the board's edges at the place the layout gives", timeout)
        return board

    def frame_ok(self, shot):
        """Both outer corners of the board show a cell's edge, raised or uncovered."""
        c = self.c
        for x, y in ((0, 0), (self.cols - 1, self.rows - 1)):
            l, t = self.ox + x * c, self.oy + y * c
            raised = shot.px(l + 1, t + 1) == WHITE and shot.px(l + c, t + c // 2) == (127, 127, 127)
            flat = shot.px(l, t + c // 2) == (127, 127, 127) and shot.px(l + c, t + c // 2) == (127, 127, 127)
            if not (raised or flat):
                return False
        return True

    def centre(self, x, y):
        return self.ox + x * self.c + self.c // 2, self.oy + y * self.c + self.c // 2

    def look(self, shot, x, y):
        """What cell (x, y) shows: covered, flag, wrongflag, empty, 1..8, mine, redmine or unknown."""
        c = self.c
        l, t = self.ox + x * c, self.oy + y * c
        edge = shot.px(l + 1, t + c // 2)

        def picture(name):
            pic = asset(name)
            return any(shot.masked_at(pic, l + dx, t + dy)
                       for dy in range(0, c - pic.h + 1) for dx in range(0, c - pic.w + 1))

        inner = shot.colours(l + 3, t + 3, c - 5, c - 5)
        if edge == WHITE:
            if picture("nobomb"):
                return "wrongflag"
            if picture("flag"):
                return "flag"
            return "covered" if len(inner) == 1 else f"unknown raised {sorted(inner)[:4]}"
        if shot.px(l, t + c // 2) != (127, 127, 127):
            return "unknown (no cell edge)"
        if picture("mine"):
            return "redmine" if edge == RED else "mine"
        if len(inner) == 1:
            return "empty"
        best = max(((n, NUMBER_COLOURS[p]) for p, n in inner.items() if p in NUMBER_COLOURS), default=(0, 0))
        return str(best[1]) if best[0] >= 3 else f"unknown {sorted(inner)[:4]}"

    def looks(self, shot):
        return [[self.look(shot, x, y) for x in range(self.cols)] for y in range(self.rows)]

    def wait_looks(self, wanted, what, timeout=20):
        """Screenshots until every cell looks as `wanted`; the failure lists the cells that differ."""
        seen = {}

        def probe(shot):
            seen["grid"] = self.looks(shot)
            return seen["grid"] == wanted

        try:
            return self.s.wait_shot(probe, what, timeout)
        except Fail:
            if "grid" not in seen:
                raise
            raise Fail(f"{what}: {grid_diff(seen['grid'], wanted)}")

    def hint_marks(self, shot):
        """The cells the hint marks: {(x, y): "safe", "mine" or "reason"}, for each cell whose
        two pixels inside its outline are one of the hint's colours all round."""
        c, marks = self.c, {}
        for y in range(self.rows):
            for x in range(self.cols):
                l, t = self.ox + x * c + 1, self.oy + y * c + 1
                ring = {}
                for strip in ((l, t, c - 1, 2), (l, t + c - 3, c - 1, 2), (l, t, 2, c - 1), (l + c - 3, t, 2, c - 1)):
                    ring.update(shot.colours(*strip))
                if len(ring) == 1 and next(iter(ring)) in HINT_MARKS:
                    marks[(x, y)] = HINT_MARKS[next(iter(ring))]
        return marks

    def board_pixels(self, shot):
        return shot.crop(self.ox, self.oy, self.bw, self.bh)

    # -- the strip above the board

    def face(self, shot):
        bx = self.strip[0] + qround(self.bw / 2 - 12.5 - 1)
        by = self.strip[1]
        for name in FACES:
            pic = asset("face_" + name)
            for y in range(by, by + 36 - pic.h + 1):
                for x in range(bx - 4, bx + 25 - pic.w + 4):
                    if shot.same_as(pic, x, y):
                        return name
        return None

    def counter_box(self, which, font):
        _, _, width, height = FONTS[font]
        top = self.strip[1] + qround(36 / 2 - height / 2 - 2)
        left = self.strip[0] + (4 if which == "mines" else self.bw - width - 8)
        return left, top

    def counter(self, shot, which):
        """The three characters a counter shows ('?' where no digit of the strip matches)."""
        left, top = self.counter_box(which, self.font)
        cells = digit_cells(self.font)
        cell = FONTS[self.font][1]
        text = ""
        for i in range(3):
            found = [ch for ch, pic in cells.items() if shot.same_as(pic, left + i * cell, top)]
            text += found[0] if len(found) == 1 else "?"
        return text

    def counter_width(self, shot, which):
        """Width of the counter's black box, measured along its bottom row."""
        left, top = self.counter_box(which, self.font)
        _, _, width, height = FONTS[self.font]
        y = top + height - 1
        if which == "mines":
            x, step = left, 1
        else:
            x, step = left + width - 1, -1
        n = 0
        while shot.px(x + n * step, y) == BLACK and n < 200:
            n += 1
        return n


# ---------------------------------------------------------------- a private desktop

SYSTEM_PYTHON = "/usr/bin/python3"  # the python with Debian's pyatspi, whatever runs the journey
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


class PrivateDesktop:
    """A private session bus with the accessibility bus on it, and the processes a journey
    starts on that desktop, each with its log; `close` ends them newest first, then the bus."""

    def __init__(self, s, **env):
        """Starts the bus and puts its address (and `env`) into the session's environment."""
        self.s = s
        self.procs = []
        self.daemon_pid = None
        s.desktops.append(self)
        daemon = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                                env=s.env, capture_output=True, timeout=10)
        check(daemon.returncode == 0, f"dbus-daemon failed: {daemon.stderr.decode()}")
        address, pid = daemon.stdout.decode().split("\n")[:2]
        self.daemon_pid = int(pid)
        s.env.update(DBUS_SESSION_BUS_ADDRESS=address.strip(), QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", **env)
        self._start([BUS_LAUNCHER, "--launch-immediately"], "bus-launcher.log")

    def _start(self, argv, log_name, **streams):
        """A process of this desktop; what it writes goes to `log_name`, unless `streams` say."""
        log = open(os.path.join(self.s.tmp, log_name), "ab")
        streams.setdefault("stdout", log)
        proc = subprocess.Popen(argv, env=self.s.env, stderr=log, start_new_session=True, **streams)
        log.close()
        self.procs.append(proc)
        return proc

    def close(self):
        """Ends the desktop's processes newest first, then the bus; again, it does nothing."""
        while self.procs:
            Session._end(self.procs.pop())
        if self.daemon_pid is not None:
            end_pid(self.daemon_pid)
            self.daemon_pid = None


def preflight(binary):
    """None when the tools and the binary are there; else the exit code, after saying why."""
    missing = tools_missing()
    if missing:
        print(f"SKIP: {', '.join(missing)} not installed", file=sys.stderr)
        return SKIP
    if not os.access(binary, os.X_OK):
        print(f"FAIL: no game binary at {binary}", file=sys.stderr)
        return 1
    return None


def main(journeys):
    """Runs `journeys[argv[2]]` against the binary argv[1] (or $BH_BINARY)."""
    args = sys.argv[1:]
    if len(args) == 1 and os.environ.get("BH_BINARY"):
        args = [os.environ["BH_BINARY"]] + args
    if len(args) != 2 or args[1] not in journeys:
        print(f"usage: {sys.argv[0]} BINARY JOURNEY  (journeys: {', '.join(journeys)})", file=sys.stderr)
        return 2
    binary, name = args
    refusal = preflight(binary)
    if refusal is not None:
        return refusal
    # A journey may need more than the X tools (a screen reader's bus, say).
    missing = getattr(journeys[name], "tools_missing", lambda: [])()
    if missing:
        print(f"SKIP: {', '.join(missing)} not installed", file=sys.stderr)
        return SKIP
    try:
        with Session(binary, name, limit=getattr(journeys[name], "limit", 60.0)) as s:
            journeys[name](s)
            took = s.elapsed()
    except Fail as e:
        print(f"FAIL {name}: {e}", file=sys.stderr)
        return 1
    print(f"PASS {name} ({took:.1f} s)")
    return 0
