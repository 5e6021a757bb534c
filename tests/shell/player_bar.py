#!/usr/bin/python3
# Prints what the player's transport bar says, read the way a screen reader
# reads it (AT-SPI): one line per described part, "WHAT: TEXT", for the
# application named kullerfeld. Waits up to 10 s for it to appear.
import sys
import time

import pyatspi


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


for _ in range(50):
    found = labels()
    if found and "Closing check" in found:
        for name, text in sorted(found.items()):
            print(f"{name}: {text}")
        sys.exit(0)
    time.sleep(0.2)
print("no player found on the accessibility bus", file=sys.stderr)
sys.exit(1)
