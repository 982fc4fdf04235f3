#!/usr/bin/env python3
"""Prints what a screen reader reads of one application over AT-SPI: one line per accessible
object, "ROLE|NAME|DESCRIPTION", its windows (the remote, a menu, a dialog) and everything in
them. The application is the one named on the command line (its application name).

A popup menu is no window of the application's: a screen reader learns of it when one of its
entries takes the focus. With --menus FILE the script waits for that instead and writes the
menu of each entry that takes the focus to FILE (its lines as above, the last menu only),
until it is ended.

Usage: atspi_tree.py NAME              (exit status 1 when no such application is on the bus)
       atspi_tree.py --menus FILE NAME
"""
import os
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402
import pyatspi  # noqa: E402

LIMIT = 2000  # objects; a runaway tree ends the walk rather than the test's time


def walk(node, out):
    if node is None or len(out) >= LIMIT:
        return
    try:
        out.append("%s|%s|%s" % (node.getRoleName(), node.name or "", node.description or ""))
        for i in range(node.childCount):
            walk(node.getChildAtIndex(i), out)
    except Exception:  # an object that went away while read: what was read stays
        return


def main(name):
    desktop = pyatspi.Registry.getDesktop(0)
    # Asked afresh, not from the cache that the program's events keep: a menu that has just
    # opened is then among its windows.
    desktop.set_cache_mask(Atspi.Cache.NONE)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            app.set_cache_mask(Atspi.Cache.NONE)
            lines = []
            walk(app, lines)
            print("\n".join(lines))
            return 0
    return 1


def menus(path, name):
    def focused(event):
        source = event.source
        try:
            if not event.detail1 or source.getApplication().name != name:
                return
            menu = source.parent
            lines = []
            walk(menu, lines)
        except Exception:
            return
        with open(path + ".new", "w", encoding="utf-8") as out:
            out.write("\n".join(lines) + "\n")
        os.replace(path + ".new", path)

    pyatspi.Registry.registerEventListener(focused, "object:state-changed:focused")
    # Listening from here on: the caller may open the menu.
    open(path + ".ready", "w").close()
    pyatspi.Registry.start()
    return 0


if __name__ == "__main__":
    if sys.argv[1] == "--menus":
        sys.exit(menus(sys.argv[2], sys.argv[3]))
    sys.exit(main(sys.argv[1]))
