# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the texts the running game shows, as a screen reader reads them: through AT-SPI,
on a private D-Bus session bus of the journey's own.

A journey starts the bus before the game (`with ScreenReaderBus(session):`), so the game
finds it; each reading is a fresh reader process (pyatspi stays bound to the first bus it
meets), run with the system python, which has Debian's python3-pyatspi.
"""

import json
import os
import shutil
import subprocess

from harness import Fail, check, end_pid

READER_PYTHON = "/usr/bin/python3"
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"

# Prints the accessible tree of every application of the given name as JSON; a text box
# carries its text too.
READER = r"""
import json, sys
import pyatspi

def node(acc, depth):
    kids = []
    if depth < 20:
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is not None:
                kids.append(node(child, depth + 1))
    found = {"role": acc.getRoleName(), "name": acc.name or "", "children": kids}
    # What is typed into a text box is its text, not its name.
    if found["role"] in ("text", "entry"):
        try:
            text = acc.queryText()
            found["text"] = text.getText(0, text.characterCount)
        except Exception:  # no text interface after all
            pass
    return found

desktop = pyatspi.Registry.getDesktop(0)
apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
json.dump([node(app, 0) for app in apps if app is not None and app.name == sys.argv[1]], sys.stdout)
"""


def tools_missing():
    """What reading the screen needs and this machine lacks (a reason to skip, not to fail)."""
    missing = [t for t in ("dbus-daemon",) if shutil.which(t) is None]
    if not os.access(BUS_LAUNCHER, os.X_OK):
        missing.append("at-spi2-core")
    probe = subprocess.run([READER_PYTHON, "-c", "import pyatspi"], capture_output=True, check=False) \
        if os.access(READER_PYTHON, os.X_OK) else None
    if probe is None or probe.returncode != 0:
        missing.append("python3-pyatspi")
    return missing


class ScreenReaderBus:
    """A private session bus with the accessibility bus on it, for one journey."""

    def __init__(self, session):
        self.s = session
        self.daemon_pid = None
        self.launcher = None

    def __enter__(self):
        s = self.s
        out = s.run("dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1").stdout.decode()
        lines = out.split()
        check(len(lines) >= 2 and lines[1].isdigit(), f"dbus-daemon said {out!r}")
        self.daemon_pid = int(lines[1])
        s.env["DBUS_SESSION_BUS_ADDRESS"] = lines[0]
        log = open(os.path.join(s.tmp, "atspi.log"), "ab")
        self.launcher = subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"], env=s.env, stdin=subprocess.DEVNULL,
                                         stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        log.close()
        # Qt speaks AT-SPI only when asked to, as a desktop asks when a screen reader runs.
        s.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        return self

    def __exit__(self, *_):
        # The game goes first: it holds a connection to both buses.
        self.s.kill_game()
        if self.launcher is not None:
            self.s._end(self.launcher)
        if self.daemon_pid is not None:
            end_pid(self.daemon_pid)
            self.daemon_pid = None
        return False

    def tree(self, app="Brackenholt"):
        """The game's accessible tree: {"role", "name", "children"}, or None while it is not there."""
        proc = self.s.run(READER_PYTHON, "-c", READER, app, timeout=20, ok=False)
        if proc.returncode != 0:
            raise Fail(f"the screen reader failed: {proc.stderr.decode(errors='replace').strip()[-400:]}")
        apps = json.loads(proc.stdout.decode() or "[]")
        return apps[0] if apps else None

    def wait_tree(self, found, what, want=None, timeout=20):
        """Reads the tree until `found(tree)` gives something (or, given `want`, gives `want`);
        returns that.  The tree fills in while the game builds its windows, so a journey waits
        for what it checks, not for the first sign of it; a timeout names what was last found."""
        seen = {}

        def probe():
            tree = self.tree()
            seen["found"] = found(tree) if tree else None
            return seen["found"] if want is None else seen["found"] == want

        try:
            self.s.wait_until(probe, what, timeout, interval=0.3)
        except Fail as e:
            raise Fail(f"{e}; last found: {seen.get('found')!r}") from None
        return seen["found"]


def nodes(tree, role=None):
    """Every node of a tree, depth first, or those of one role."""
    out = []

    def walk(node):
        if role is None or node["role"] == role:
            out.append(node)
        for child in node["children"]:
            walk(child)
    walk(tree)
    return out


def menu_paths(tree):
    """Every menu and menu item as "menu/item/...", in the order of the menus."""
    paths = []

    def walk(node, path):
        for child in node["children"]:
            if child["role"] == "menu item":
                paths.append(path + child["name"])
                walk(child, path + child["name"] + "/")
            elif child["role"] in ("popup menu", "menu"):
                walk(child, path)
    for bar in nodes(tree, "menu bar"):
        walk(bar, "")
    return paths


def window_named(tree, title):
    """The top-level window (frame, dialog or alert) of that title, or None."""
    for node in tree["children"]:
        if node["name"] == title:
            return node
    return None
