#!/usr/bin/python3
# Prints what the player's transport bar says, read the way a screen reader
# reads it (AT-SPI): one line per described part, "WHAT: TEXT", for the
# application named kullerfeld. Waits for it to appear (up to 20 s).
import sys

import pyatspi

sys.dont_write_bytecode = True  # run from the source tree: no compiled copy left in it
from waiting import wait_for  # noqa: E402


def labels():
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != "kullerfeld":
            continue
        found = {}
        stack = [app]
        while stack:
            node = stack.pop()
            try:
                if node.getRoleName() == "label" and node.description:
                    found[node.description] = node.name
                stack.extend(child for child in node if child is not None)
            except Exception:
                continue
        if found:
            return found
    return None


def bar():
    found = labels()
    return found if found and "Closing check" in found else None


found = wait_for("a player's transport bar on the accessibility bus", bar)
if not found:
    sys.exit(1)
for name, text in sorted(found.items()):
    print(f"{name}: {text}")
