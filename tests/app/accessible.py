#!/usr/bin/python3
"""Answers, as JSON, what the accessibility bus shows of a process's windows: for each object that
is showing, its role, name, states and extents in its window's coordinates (from the window's top
left corner).

Usage: accessible.py
Reads a process id a line from stdin and answers each with one line of JSON, a list of objects
([] while the process has no application object yet), until stdin ends. One reader serves a
whole scenario: starting Debian's interpreter with the bindings for each look would cost more
than the look.

Run with Debian's own interpreter, where the AT-SPI bindings are; reads the accessibility bus
that AT_SPI_BUS_ADDRESS names, or the one the session bus (DBUS_SESSION_BUS_ADDRESS) knows.
"""
import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

MAX_OBJECTS = 2000


def actions(node):
    try:
        return node.get_n_actions()
    except GLib.Error:
        return 0


def walk(node, out, parent=None, origin=None):
    """Appends node and what is under it; "parent" is the index of the nearest showing object
    above it, or None. Extents are taken on the screen, less the origin of the window they lie
    in: Qt 6.4 gives the window coordinates of what lies in a dialog from the dialog's corner."""
    if len(out) >= MAX_OBJECTS:
        return
    states = node.get_state_set()
    if node.get_role() != Atspi.Role.APPLICATION and states.contains(Atspi.StateType.SHOWING):
        box = node.get_extents(Atspi.CoordType.SCREEN)
        if origin is None:
            origin = (box.x, box.y)
        out.append({
            "role": node.get_role_name(),
            "name": node.get_name() or "",
            "states": sorted(s.value_nick for s in states.get_states()),
            "box": [box.x - origin[0], box.y - origin[1], box.width, box.height],
            "actions": actions(node),
            "parent": parent,
        })
        parent = len(out) - 1
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            walk(child, out, parent, origin)


def objects(pid):
    desktop = Atspi.get_desktop(0)
    out = []
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            # What was read before may have changed since: every look asks afresh.
            app.clear_cache()
            walk(app, out)
    return out


def main():
    # Nothing but the answers goes to stdout.
    for line in sys.stdin:
        try:
            answer = objects(int(line))
        except GLib.Error as e:
            # A process that went away while it was read, say: the asker decides what it means.
            answer = {"error": str(e)}
        print(json.dumps(answer), flush=True)


if __name__ == "__main__":
    main()
