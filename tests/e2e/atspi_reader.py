#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the game as a screen reader does, over AT-SPI, for the keyboard journeys.

Runs under the system python (which has pyatspi) on the bus named by
DBUS_SESSION_BUS_ADDRESS, one process per bus: pyatspi stays bound to the first
bus it meets.  Once its listeners are registered it says {"ready": true}: an application
started after that learns of them as it starts.  Each line on stdin is a command, each answer
one JSON line:

    read    the board's cell names, the focused cells, the face button and the
            counters, and the focus and name-change events heard since the last read
"""

import json
import sys

import pyatspi
from gi.repository import GLib

heard = []
renamed = []


def on_focus(event):
    if not event.detail1:
        return
    try:
        source = event.source
        if source.getRole() != pyatspi.ROLE_TABLE_CELL:
            return
        columns = source.parent.queryTable().nColumns
        index = source.getIndexInParent()
        heard.append([index % columns, index // columns, source.name])
    except Exception as e:  # a cell may be gone by the time it is read
        heard.append(["error", str(e)])


def on_name(event):
    try:
        source = event.source
        if source.getRole() == pyatspi.ROLE_TABLE_CELL:
            columns = source.parent.queryTable().nColumns
            index = source.getIndexInParent()
            renamed.append([index % columns, index // columns])
    except Exception as e:
        renamed.append(["error", str(e)])


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def find_game():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name.lower().startswith("brackenholt"):
            return app
    return None


def walk(node, found, depth=0):
    if node is None or depth > 12:
        return
    role = node.getRole()
    if role == pyatspi.ROLE_TABLE and node.name == "Board":
        found["board"] = node
        return
    if role == pyatspi.ROLE_PUSH_BUTTON and node.name == "New game":
        found["face"] = node
    if node.name in ("Mines left", "Time"):
        found[node.name] = node
    for child in node:
        walk(child, found, depth + 1)


def read():
    pump()
    app = find_game()
    if app is None:
        return {"error": "no Brackenholt application on the accessibility bus"}
    found = {}
    walk(app, found)
    answer = {}
    board = found.get("board")
    if board is not None:
        table = board.queryTable()
        rows, focused = [], []
        for row in range(table.nRows):
            names = []
            for column in range(table.nColumns):
                cell = table.getAccessibleAt(row, column)
                names.append(cell.name)
                if cell.getState().contains(pyatspi.STATE_FOCUSED):
                    focused.append([column, row])
            rows.append(names)
        answer.update(rows=rows, focused=focused)
    face = found.get("face")
    if face is not None:
        answer["face"] = [face.name, face.description]
    for name in ("Mines left", "Time"):
        node = found.get(name)
        if node is not None:
            answer[name] = node.queryValue().currentValue
    pump()
    answer["heard"] = heard[:]
    answer["renamed"] = renamed[:]
    heard.clear()
    renamed.clear()
    return answer


def main():
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    pyatspi.Registry.registerEventListener(on_name, "object:property-change:accessible-name")
    pump()
    print(json.dumps({"ready": True}), flush=True)
    for line in sys.stdin:
        command = line.strip()
        try:
            answer = read() if command == "read" else {"error": f"unknown command {command!r}"}
        except Exception as e:
            answer = {"error": f"{type(e).__name__}: {e}"}
        print(json.dumps(answer), flush=True)


if __name__ == "__main__":
    main()
