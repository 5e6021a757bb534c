#!/usr/bin/env bash
# The Windows programs under Wine: the window probe animating, dragging
# and minimised (ticks, paints, wake-ups and CPU time from its own counters,
# and the wake-ups and CPU time of its own threads from /proc, the
# wineserver not counted), the player probe playing a ten-minute
# recording at speeds 1 and 16 (measured the same way, its CPU time set
# beside the window's animating) and loading and seeking a one-hour one,
# the window's start to first paint beside a bare Win32 window's (with no
# common controls, and with the trackbar of version 6 the game cannot do
# without: the fair floor), and the sizes of the program, the zip and the
# .msi. Prints tables and, last, one JSON line.
#
#   windows_bench.sh [WINDOWS-DIR]      (default build/windows)
#
# BENCH_ROUNDS (3) rounds of BENCH_SECONDS (10) s per mode, BENCH_STARTS
# (7) starts of each program for the first paint. Programs run through
# tests/windows/wine-run.sh in $WINEPREFIX (default build/wine-bench, made
# when missing); with no display, under Xvfb with openbox as window manager
# (so that minimising is real).
set -euo pipefail
cd "$(dirname "$0")/.."
windir=${1:-build/windows}
rounds=${BENCH_ROUNDS:-3}
seconds=${BENCH_SECONDS:-10}
starts=${BENCH_STARTS:-7}
python=/usr/bin/python3  # Debian's, with numpy for the tests' helpers

if [[ -z ${DISPLAY:-} ]]; then
  exec xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" \
    bash -c 'openbox >/dev/null 2>&1 & wm=$!; sleep 1; "$@"; status=$?; kill $wm; exit $status' on-x11 "$0" "$@"
fi

export WINEPREFIX=${WINEPREFIX:-$PWD/build/wine-bench}
[[ -d $WINEPREFIX/drive_c ]] || tests/windows/wine-prefix.sh "$WINEPREFIX" >/dev/null
run=tests/windows/wine-run.sh
probe=$windir/kullerfeld-window-probe.exe
player_probe=$windir/kullerfeld-player-probe.exe
bare=$windir/bare_win32.exe
bare_trackbar=$windir/bare_win32_trackbar.exe
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck source=bench/wine_process.sh
source bench/wine_process.sh  # from the top folder, where the script has gone

# One probe run: its JSON line, and beside it the /proc figures of its
# threads over the middle of its measured seconds.
probe_run() {  # PROGRAM MODE ROUND
  local out=$work/$2.$3 wrapper pid
  "$run" "$1" --mode "$2" --seconds "$seconds" >"$out.probe" 2>"$out.err" &
  wrapper=$!
  if pid=$(program_of $wrapper "$(basename "$1")"); then
    sleep 1.5
    "$python" tests/windows/e2e_wakeups.py "$pid" "$(awk -v s="$seconds" 'BEGIN {print s - 1}')" >"$out.proc" || true
  fi
  wait $wrapper || echo "  (the probe ended with status $?: $(head -c 300 "$out.err"))" >&2
}

echo "== Windows (under Wine: $(wine --version 2>/dev/null); $rounds rounds of $seconds s per mode; prefix $WINEPREFIX)"
for ((round = 1; round <= rounds; round++)); do
  for mode in form1 drag minimised play1 play16; do
    echo "round $round/$rounds: $mode" >&2
    case $mode in
      play*) probe_run "$player_probe" $mode $round ;;
      *) probe_run "$probe" $mode $round ;;
    esac
  done
done
echo "the player's load and seeks" >&2
"$run" "$player_probe" --mode load 2>"$work/load.err" | tr -d '\r' | tail -n 1 >"$work/load.json" || true

# Start to first paint: the external t0 right before each start, the
# program's own system time at the end of its first WM_PAINT; the three
# programs take turns, after one start of each that is not counted (the
# wineserver and Wine's services come up then).
"$python" - "$run" "$bare" "$bare_trackbar" "$probe" "$starts" >"$work/starts.json" <<'PY'
import json, os, subprocess, sys, time
run, bare, bare_trackbar, probe, starts = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5])
commands = {"bare": [run, bare], "bare_trackbar": [run, bare_trackbar],
            "probe": [run, probe, "--mode", "form1", "--seconds", "0.5"]}
def first_paint_ms(name):
    if not os.path.exists(commands[name][1]):
        return None
    t0 = time.time_ns()
    done = subprocess.run(commands[name], capture_output=True, text=True)
    last = done.stdout.strip().splitlines()[-1] if done.stdout.strip() else ""
    try:
        at = int(json.loads(last)["first_paint_unix_ns"]) if last.startswith("{") else int(last)
    except (ValueError, KeyError):
        return None
    return (at - t0) / 1e6
times = {"bare": [], "bare_trackbar": [], "probe": []}
for name in times:
    first_paint_ms(name)
for _ in range(starts):
    for name in times:
        ms = first_paint_ms(name)
        if ms is not None:
            times[name].append(ms)
print(json.dumps(times))
PY

exe_size=$(stat -L -c %s "$windir/kullerfeld.exe" 2>/dev/null || echo null)
zip_size=$(stat -L -c %s "$windir/kullerfeld-windows-x64.zip" 2>/dev/null || echo null)
msi_size=$(stat -L -c %s "$windir/kullerfeld.msi" 2>/dev/null || echo null)

"$python" - "$work" "$rounds" "$exe_size" "$zip_size" "$msi_size" <<'PY'
import json, statistics, sys
work, rounds = sys.argv[1], int(sys.argv[2])
sizes = dict(zip(("exe", "zip", "msi"), (None if s == "null" else int(s) for s in sys.argv[3:6])))
modes = ("form1", "drag", "minimised")
playing = ("play1", "play16")

def load(path):
    try:
        with open(path) as f:
            lines = [l for l in f.read().replace("\r", "").splitlines() if l.startswith("{")]
        return json.loads(lines[-1]) if lines else None
    except OSError:
        return None

def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None

figures = {}
for mode in modes:
    runs = [(load(f"{work}/{mode}.{r}.probe"), load(f"{work}/{mode}.{r}.proc")) for r in range(1, rounds + 1)]
    per_s = lambda p, key: p[key] / p["seconds"] if p and p.get("seconds") else None
    figures[mode] = {
        "ticks_per_s": median([per_s(p, "ticks") for p, _ in runs]),
        "paints_per_s": median([per_s(p, "paints") for p, _ in runs]),
        "frames_per_s": median([per_s(p, "frames") for p, _ in runs]),
        "wakeups_per_s": median([per_s(p, "wakeups") for p, _ in runs]),
        "refresh_hz": median([p.get("refresh_hz") if p else None for p, _ in runs]),
        "proc_wakeups_per_s": median([q.get("wakeups_per_s") if q else None for _, q in runs]),
        "proc_switches_per_s": median([q.get("switches_per_s") if q else None for _, q in runs]),
        "proc_cpu_per_wall": median([q.get("cpu_per_wall") if q else None for _, q in runs]),
        "threads": median([len(q["threads"]) if q else None for _, q in runs]),
    }
cpu_per_wall = lambda p: p["cpu_seconds"] / p["seconds"] if p and p.get("seconds") and "cpu_seconds" in p else None
figures["form1"]["cpu_per_wall"] = median([cpu_per_wall(load(f"{work}/form1.{r}.probe")) for r in range(1, rounds + 1)])
for mode in playing:
    runs = [(load(f"{work}/{mode}.{r}.probe"), load(f"{work}/{mode}.{r}.proc")) for r in range(1, rounds + 1)]
    per_s = lambda p, key: p[key] / p["seconds"] if p and p.get("seconds") else None
    figures[mode] = {
        "cpu_per_wall": median([cpu_per_wall(p) for p, _ in runs]),
        "proc_cpu_per_wall": median([q.get("cpu_per_wall") if q else None for _, q in runs]),
        "frames_per_s": median([per_s(p, "frames") for p, _ in runs]),
        "paints_per_s": median([per_s(p, "paints") for p, _ in runs]),
        "proc_wakeups_per_s": median([q.get("wakeups_per_s") if q else None for _, q in runs]),
        "proc_switches_per_s": median([q.get("switches_per_s") if q else None for _, q in runs]),
        "threads": median([len(q["threads"]) if q else None for _, q in runs]),
    }
loading = load(f"{work}/load.json") or {}
with open(f"{work}/starts.json") as f:
    starts = json.load(f)
first = {name: median(times) for name, times in starts.items()}

def show(v, digits=2):
    return "-" if v is None else f"{v:.{digits}f}"

hz = figures["form1"]["refresh_hz"] or 60.0
ratio = first["probe"] / first["bare"] if first["probe"] and first["bare"] else None
ratio_trackbar = first["probe"] / first["bare_trackbar"] if first["probe"] and first["bare_trackbar"] else None

print(f"\nThe window probe: medians of {rounds} rounds")
print()
print(f"{'figure':<22} {'animating':>12} {'dragging':>12} {'minimised':>12}")
for key in ("ticks_per_s", "paints_per_s", "frames_per_s", "wakeups_per_s", "proc_wakeups_per_s",
            "proc_switches_per_s", "threads", "refresh_hz"):
    print(f"{key:<22}" + "".join(f" {show(figures[m][key]):>12}" for m in modes))
print("(wakeups_per_s: the probe's own count of its loop's wake-ups; proc_*: its threads in /proc,")
print(" where every call into the wineserver is a switch of its own, so several make one wake-up)")
print()
print(f"Start to first paint (medians of {len(starts['bare'])}, {len(starts['bare_trackbar'])} and"
      f" {len(starts['probe'])} starts, ms): bare Win32 window {show(first['bare'], 1)}, with a common-controls"
      f" v6 trackbar {show(first['bare_trackbar'], 1)}, the probe's Form1 {show(first['probe'], 1)}"
      f" ({show(ratio, 2)}x the bare window, {show(ratio_trackbar, 2)}x the one with a trackbar)")
mib = lambda s: None if s is None else s / 1048576
print(f"\nThe player probe playing a ten-minute recording beside the window probe animating: medians of {rounds} rounds")
print()
print(f"{'figure':<22} {'window':>12} {'player 1x':>12} {'player 16x':>12}")
for key in ("cpu_per_wall", "proc_cpu_per_wall", "frames_per_s", "paints_per_s", "proc_wakeups_per_s",
            "proc_switches_per_s", "threads"):
    print(f"{key:<22}" + "".join(f" {show(figures[m].get(key), 4 if 'cpu' in key else 2):>12}"
                                 for m in ("form1",) + playing))
print(f"\nThe player's one-hour recording ({loading.get('script_bytes', '-')} bytes): load {show(loading.get('load_ms'))} ms"
      f" (best of 3; the core alone, from memory: {show(loading.get('core_load_ms'))} ms), seeks median {show(loading.get('seek_median_ms'), 3)} ms, worst {show(loading.get('seek_worst_ms'), 3)} ms"
      f" (of 200)")
print(f"Sizes (MiB): kullerfeld.exe {show(mib(sizes['exe']), 3)}, kullerfeld-windows-x64.zip "
      f"{show(mib(sizes['zip']), 3)}, kullerfeld.msi {show(mib(sizes['msi']), 3)}")

print("\nTargets")
def target(what, value, limit, at_most):
    if value is None:
        print(f"  {what:<54} {'-':>10}  (no figure) MISSED")
        return
    ok = value <= limit if at_most else value >= limit
    print(f"  {what:<54} {value:10.3f}  ({'<=' if at_most else '>='} {limit:.3f}) {'met' if ok else 'MISSED'}")
for mode, name in (("form1", "animating"), ("drag", "dragging")):
    target(f"ticks/s, {name} (1000 - 0.5 %)", figures[mode]["ticks_per_s"], 995, False)
    target(f"ticks/s, {name} (1000 + 0.5 %)", figures[mode]["ticks_per_s"], 1005, True)
target("paints/s, animating (refresh rate - 5 %)", figures["form1"]["paints_per_s"], hz * 0.95, False)
target("paints/s, animating (refresh rate + 5 %)", figures["form1"]["paints_per_s"], hz * 1.05, True)
target("paints/s, minimised", figures["minimised"]["paints_per_s"], 0, True)
target("wake-ups/s, animating, probe's count (refresh + 15)", figures["form1"]["wakeups_per_s"], hz + 15, True)
target("wake-ups/s, animating, its threads (refresh + 15)", figures["form1"]["proc_wakeups_per_s"], hz + 15, True)
target("wake-ups/s, minimised, probe's count", figures["minimised"]["wakeups_per_s"], 3, True)
target("wake-ups/s, minimised, its threads", figures["minimised"]["proc_wakeups_per_s"], 3, True)
# The CPU ratio from the scheduler's nanoseconds where /proc gave them: the
# probes' own figure counts whole 10 ms ticks, a few per cent of each.
cpu_key = "proc_cpu_per_wall" if figures["form1"].get("proc_cpu_per_wall") else "cpu_per_wall"
game_cpu = figures["form1"][cpu_key]
for mode, name in (("play1", "1x"), ("play16", "16x")):
    cpu = figures[mode][cpu_key]
    figures[mode]["ratio_cpu"] = cpu / game_cpu if cpu is not None and game_cpu else None
    target(f"player CPU per wall second, {name} (x window animating)", figures[mode]["ratio_cpu"], 1.2, True)
    target(f"player wake-ups/s, {name}, its threads (refresh + 15)", figures[mode]["proc_wakeups_per_s"], hz + 15, True)
target("player: load of a one-hour recording (ms)", loading.get("load_ms"), 500, True)
target("player: worst seek in it (ms)", loading.get("seek_worst_ms"), 2, True)
target("start to first paint (x bare Win32 window + trackbar)", ratio_trackbar, 1.15, True)
target("kullerfeld.exe (MiB)", mib(sizes["exe"]), 3, True)

out = {"windows.rounds": rounds}
for mode in modes:
    for key, value in figures[mode].items():
        out[f"windows.{mode}.{key}"] = None if value is None else round(value, 4)
for mode in playing:
    for key, value in figures[mode].items():
        out[f"windows.player.{mode}.{key}"] = None if value is None else round(value, 4)
for key in ("script_bytes", "load_ms", "core_load_ms", "seek_median_ms", "seek_worst_ms"):
    out[f"windows.player.{key}"] = loading.get(key)
out["windows.first_paint_bare_ms"] = None if first["bare"] is None else round(first["bare"], 2)
out["windows.first_paint_ms"] = None if first["probe"] is None else round(first["probe"], 2)
out["windows.first_paint_bare_trackbar_ms"] = (None if first["bare_trackbar"] is None
                                                else round(first["bare_trackbar"], 2))
out["windows.ratio.first_paint"] = None if ratio is None else round(ratio, 4)
out["windows.ratio.first_paint_trackbar"] = None if ratio_trackbar is None else round(ratio_trackbar, 4)
out["windows.exe_bytes"], out["windows.zip_bytes"], out["windows.msi_bytes"] = sizes["exe"], sizes["zip"], sizes["msi"]
print()
print(json.dumps(out, separators=(",", ":")))
PY
