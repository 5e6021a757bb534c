#!/usr/bin/python3
# How often the threads of one process wake, watched from outside through
# /proc for SECONDS seconds.
#
#   e2e_wakeups.py PID SECONDS
#
# Prints one JSON line: the context switches (voluntary and not) of all its
# threads per second, the wake-ups per second, and each thread's name and
# figures. A Wine program's thread switches several times whenever it
# wakes, since every call into wineserver blocks on its reply; the
# switches of one wake-up follow each other within microseconds. So a
# wake-up is counted where a thread's count rises after a quiet spell of
# at least GAP: the counts are read every PAUSE plus a few microseconds,
# often enough to tell a 1 ms timer's wake-ups apart, yet without holding
# a CPU (reading flat out, on two cores, slows the wineserver's replies
# enough that one wake-up's calls look like several).
# The wineserver is another process and is not counted. Beside them, the
# CPU time of its threads over those seconds, from the scheduler's own
# count in nanoseconds (the process's own figure, through Wine, is in
# whole clock ticks of 10 ms, coarse against a few per cent of a CPU).
import json
import os
import sys
import time

GAP = 0.0005  # seconds; a 1 ms timer still shows as 1000 wake-ups a second
PAUSE = 0.00005  # seconds between two rounds of reading (the sleep itself takes about 0.15 ms)


def switches(fd):
    total = 0
    for line in os.pread(fd, 4096, 0).decode().splitlines():
        if line.startswith(("voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:")):
            total += int(line.split()[1])
    return total


def cpu_ns(fd):
    return int(os.pread(fd, 256, 0).split()[0])


def main(pid, seconds):
    threads = {}  # tid -> {"fd", "name", "first", "last", "changed_at", "wakeups"}

    def look_for_threads(now):
        for tid in os.listdir(f"/proc/{pid}/task"):
            if tid in threads:
                continue
            try:
                fd = os.open(f"/proc/{pid}/task/{tid}/status", os.O_RDONLY)
                cpu_fd = os.open(f"/proc/{pid}/task/{tid}/schedstat", os.O_RDONLY)
                with open(f"/proc/{pid}/task/{tid}/comm") as f:
                    name = f.read().strip()
                count = switches(fd)
                cpu = cpu_ns(cpu_fd)
            except OSError:
                continue
            # A thread born while watching counts from zero.
            first = count if not threads_started else 0
            threads[tid] = {"fd": fd, "cpu_fd": cpu_fd, "name": name, "first": first, "last": count, "changed_at": now,
                            "wakeups": 0 if not threads_started else 1,
                            "cpu_first": cpu if not threads_started else 0, "cpu_last": cpu}

    threads_started = False
    start = time.monotonic()
    look_for_threads(start)
    threads_started = True
    samples = 0
    next_listing = start + 0.1
    now = start
    while now - start < seconds:
        now = time.monotonic()
        samples += 1
        for t in threads.values():
            if t["fd"] is None:
                continue
            try:
                count = switches(t["fd"])
                if count != t["last"]:
                    t["cpu_last"] = cpu_ns(t["cpu_fd"])
            except OSError:  # the thread ended
                os.close(t["fd"])
                os.close(t["cpu_fd"])
                t["fd"] = None
                continue
            if count != t["last"]:
                if now - t["changed_at"] >= GAP:
                    t["wakeups"] += 1
                t["last"] = count
                t["changed_at"] = now
        if PAUSE:
            time.sleep(PAUSE)
        if now >= next_listing:
            try:
                look_for_threads(now)
            except OSError:
                break  # the process ended
            next_listing = now + 0.1
    wall = now - start
    for t in threads.values():
        if t["fd"] is not None:
            try:
                t["cpu_last"] = cpu_ns(t["cpu_fd"])
            except OSError:
                pass
    per_thread = {tid: {"name": t["name"], "switches": t["last"] - t["first"], "wakeups": t["wakeups"],
                        "cpu_seconds": round((t["cpu_last"] - t["cpu_first"]) / 1e9, 6)}
                  for tid, t in threads.items()}
    print(json.dumps({
        "seconds": round(wall, 3),
        "switches_per_s": round(sum(t["switches"] for t in per_thread.values()) / wall, 2),
        "wakeups_per_s": round(sum(t["wakeups"] for t in per_thread.values()) / wall, 2),
        "cpu_per_wall": round(sum(t["cpu_seconds"] for t in per_thread.values()) / wall, 6),
        "sample_us": round(wall / max(samples, 1) * 1e6, 1),
        "threads": per_thread,
    }))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: e2e_wakeups.py PID SECONDS")
    main(int(sys.argv[1]), float(sys.argv[2]))
