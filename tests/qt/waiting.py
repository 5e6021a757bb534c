# Waiting for what a check is about to look at, for the Python tests: a
# first run (cold caches) or a loaded machine is slow, and a fixed wait long
# enough for it would slow every run.
import sys
import time

PATIENCE = 20  # seconds


def wait_for(what, condition):
    """condition() every tenth of a second until it gives a true value, which is returned.
    After PATIENCE seconds its last value, with a line on stderr saying what was waited for."""
    deadline = time.monotonic() + PATIENCE
    while True:
        value = condition()
        if value or time.monotonic() >= deadline:
            break
        time.sleep(0.1)
    if not value:
        print(f"gave up after {PATIENCE} s waiting for {what}", file=sys.stderr, flush=True)
    return value
