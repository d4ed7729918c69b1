#!/usr/bin/python3
"""Prints, as JSON, what the accessibility bus shows of one process's windows: for each object
that is showing, its role, name, states and extents in its window's coordinates.

Usage: accessible.py PID

Run with Debian's own interpreter, where the AT-SPI bindings are; reads the session bus that
DBUS_SESSION_BUS_ADDRESS names. Prints [] while the process has no application object yet.
"""
import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

MAX_OBJECTS = 2000


def actions(node):
    try:
        return node.get_n_actions()
    except gi.repository.GLib.Error:
        return 0


def walk(node, out, parent=None):
    """Appends node and what is under it; "parent" is the index of the nearest showing object
    above it, or None."""
    if len(out) >= MAX_OBJECTS:
        return
    states = node.get_state_set()
    if node.get_role() != Atspi.Role.APPLICATION and states.contains(Atspi.StateType.SHOWING):
        box = node.get_extents(Atspi.CoordType.WINDOW)
        out.append({
            "role": node.get_role_name(),
            "name": node.get_name() or "",
            "states": sorted(s.value_nick for s in states.get_states()),
            "box": [box.x, box.y, box.width, box.height],
            "actions": actions(node),
            "parent": parent,
        })
        parent = len(out) - 1
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            walk(child, out, parent)


def main():
    pid = int(sys.argv[1])
    desktop = Atspi.get_desktop(0)
    out = []
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            walk(app, out)
    json.dump(out, sys.stdout, indent=1)
    print()


if __name__ == "__main__":
    main()
