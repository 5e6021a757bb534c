#!/usr/bin/env bash
# Drag latency as a user sees it: for each of six programs in turn, under
# one X server, the time from a pointer motion (XTest) to the dragged
# block's pixels on the screen (kullerfeld-drag-latency, DAMAGE as the cue
# to look), and the program's CPU per wall second while dragging at 1000
# and 125 motions a second and while only animating. Each Kullerfeld
# window beside a plain one that does nothing but drag the block:
#
#   qt_plain     kullerfeld-plain-drag (a QWidget)    qt     kullerfeld (xcb)
#   win32_plain  plain_drag_win32.exe under Wine      win32  kullerfeld.exe under Wine
#   page_plain   bench/plain_drag.html in Chromium    page   kullerfeld.html?nohint in Chromium
#   page_plain_animating  the same with a square animating on every frame,
#                the fair floor for a page that animates (the browser then
#                hands pointer events over at its frames)
#
# A program that is not built (or no chromium) leaves its rows empty.
# Prints a table and, last, one JSON line (bench/run.sh's section).
#
#   bench/drag_latency.sh [BUILD-DIR]        (default build; build/windows and build/web in it)
#
# LATENCY_SAMPLES (150) samples a program, LATENCY_CPU_SECONDS (3) s of
# each CPU figure. With no display, under Xvfb with openbox as window
# manager (no compositor: what the tool reads is what the server shows).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
samples=${LATENCY_SAMPLES:-150}
cpu_seconds=${LATENCY_CPU_SECONDS:-3}
tool=$build/kullerfeld-drag-latency
python=/usr/bin/python3

if [[ -z ${DISPLAY:-} ]]; then
  exec xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" \
    bash -c 'openbox >/dev/null 2>&1 & wm=$!; sleep 1; "$@"; status=$?; kill $wm; exit $status' on-x11 "$0" "$@"
fi

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
export WINEPREFIX=${WINEPREFIX:-$PWD/build/wine-bench}
run=tests/windows/wine-run.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck source=bench/wine_process.sh
source bench/wine_process.sh  # from the top folder, where the script has gone

# The figures of one running program: its latency, then its CPU dragging
# and animating. The block is found anew by each run of the tool.
measure() {  # NAME PID [--tree]
  local name=$1 pid=$2 tree=("${@:3}")
  echo "$name: latency" >&2
  "$tool" --pid "$pid" --samples "$samples" --seed 1 >"$work/$name.latency" 2>>"$work/$name.err" || true
  for hz in 1000 125 0; do
    echo "$name: CPU at $hz motions a second" >&2
    "$tool" --pid "$pid" --cpu "$hz" --seconds "$cpu_seconds" "${tree[@]}" >"$work/$name.cpu$hz" 2>>"$work/$name.err" || true
  done
}

# Ends a program and waits for it, so that the next one has the screen.
stop() {  # PID
  kill -TERM "$1" 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.05; done
  kill -KILL "$1" 2>/dev/null || true
}

qt_program() {  # NAME PROGRAM
  [[ -x $2 ]] || return 0
  QT_QPA_PLATFORM=xcb KULLERFELD_NO_FIRST_HINT=1 "$2" >"$work/$1.out" 2>&1 &
  local pid=$!
  measure "$1" $pid
  stop $pid
}

wine_program() {  # NAME PROGRAM.exe
  [[ -f $2 ]] || return 0
  [[ -d $WINEPREFIX/drive_c ]] || tests/windows/wine-prefix.sh "$WINEPREFIX" >/dev/null
  KULLERFELD_NO_FIRST_HINT=1 "$run" "$2" >"$work/$1.out" 2>&1 &
  local wrapper=$! pid
  # The .exe's own process, not the wineserver's, for its CPU.
  if pid=$(program_of $wrapper "$(basename "$2")"); then measure "$1" "$pid"; fi
  stop $wrapper
}

page_program() {  # NAME FILE [QUERY]
  [[ -f $2 ]] && command -v chromium >/dev/null || return 0
  local profile sandbox=()
  profile=$(mktemp -d)
  [[ $(id -u) -ne 0 ]] || sandbox=(--no-sandbox)
  # Not headless: its pixels are to reach this X server. As root only
  # without the sandbox. Its CPU: the browser with its renderer and GPU
  # processes (--tree).
  chromium --user-data-dir="$profile" --no-first-run --no-default-browser-check --disable-features=Translate \
    "${sandbox[@]}" --app="file://$(realpath "$2")${3:-}" --window-size=620,600 \
    >"$work/$1.out" 2>&1 &
  local pid=$!
  measure "$1" $pid --tree
  stop $pid
  rm -rf "$profile"
}

echo "== Drag latency (pointer motion to pixels on the X server; $samples samples a program;" \
     "CPU over $cpu_seconds s)"
qt_program qt_plain "$build/kullerfeld-plain-drag"
qt_program qt "$build/kullerfeld"
wine_program win32_plain "$build/windows/plain_drag_win32.exe"
wine_program win32 "$build/windows/kullerfeld.exe"
page_program page_plain bench/plain_drag.html
page_program page_plain_animating bench/plain_drag.html "?animating"
page_program page "$build/web/kullerfeld.html" "?nohint"

"$python" - "$work" <<'PY'
import json, os, sys
work = sys.argv[1]
pairs = (("qt", "Qt"), ("win32", "Win32 under Wine"), ("page", "page in Chromium"))

def load(path):
    try:
        with open(path) as f:
            lines = [l for l in f.read().replace("\r", "").splitlines() if l.startswith("{")]
        return json.loads(lines[-1]) if lines else None
    except OSError:
        return None

def show(v, digits=2):
    return "-" if v is None else f"{v:.{digits}f}"

def ratio(a, b):
    return None if a is None or not b else a / b

out = {}
print(f"\n{'program':<28} {'p50 ms':>8} {'p90 ms':>8} {'p99 ms':>8} {'samples':>8} {'lost':>5}"
      f" {'CPU 1000Hz':>10} {'CPU 125Hz':>10} {'CPU idle':>9}")
def rows(key, label):
    yield f"{key}_plain", f"{label}, plain"
    if key == "page":
        yield "page_plain_animating", f"{label}, plain animating"
    yield key, f"{label}, Kullerfeld"

for key, label in pairs:
    for name, what in rows(key, label):
        latency = load(f"{work}/{name}.latency") or {}
        for figure in ("p50_ms", "p90_ms", "p99_ms", "samples", "lost"):
            out[f"latency.{name}.{figure}"] = latency.get(figure)
        cpu = {hz: (load(f"{work}/{name}.cpu{hz}") or {}).get("cpu_per_wall") for hz in (1000, 125, 0)}
        out[f"drag_cpu.{name}.1000hz"], out[f"drag_cpu.{name}.125hz"], out[f"drag_cpu.{name}.idle"] = cpu[1000], cpu[125], cpu[0]
        print(f"{what:<28} {show(latency.get('p50_ms')):>8} {show(latency.get('p90_ms')):>8}"
              f" {show(latency.get('p99_ms')):>8} {show(latency.get('samples'), 0):>8} {show(latency.get('lost'), 0):>5}"
              f" {show(cpu[1000], 4):>10} {show(cpu[125], 4):>10} {show(cpu[0], 4):>9}")
        if latency.get("unnoticed"):
            print(f"  ({latency['unnoticed']} samples drawn without a damage notify: these figures mean nothing)")
print("(CPU: CPU seconds per wall second, dragging 1 px steps at 1000 and 125 motions a second, and animating"
      " with no input;\n the page's with the browser's renderer and GPU processes; Wine's the .exe's process alone;"
      f" /proc counts it in ticks of {1 / os.sysconf('SC_CLK_TCK'):.3f} s)")
print("\nKullerfeld against plain (latency ratios; CPU dragging against CPU with no input)")
for key, label in pairs:
    for figure in ("p50_ms", "p90_ms", "p99_ms"):
        out[f"latency.{key}.{figure.replace('_ms', '_ratio')}"] = ratio(out[f"latency.{key}.{figure}"],
                                                                         out[f"latency.{key}_plain.{figure}"])
    for name in (f"{key}_plain", key):
        for hz in ("1000hz", "125hz"):
            out[f"drag_cpu.{name}.{hz}_ratio_idle"] = ratio(out[f"drag_cpu.{name}.{hz}"], out[f"drag_cpu.{name}.idle"])
    print(f"  {label:<18} p50 {show(out[f'latency.{key}.p50_ratio'])}x, p90 {show(out[f'latency.{key}.p90_ratio'])}x,"
          f" p99 {show(out[f'latency.{key}.p99_ratio'])}x; CPU at 1000 Hz {show(out[f'drag_cpu.{key}.1000hz_ratio_idle'])}x"
          f" idle (plain {show(out[f'drag_cpu.{key}_plain.1000hz_ratio_idle'])}x)")
# A page that animates gets its pointer events at the browser's frames:
# the game's page against the plain page that animates too.
for figure in ("p50_ms", "p90_ms", "p99_ms"):
    out[f"latency.page.{figure.replace('_ms', '_ratio_animating')}"] = ratio(out[f"latency.page.{figure}"],
                                                                           out[f"latency.page_plain_animating.{figure}"])
print(f"  {'page, animating':<18} p50 {show(out['latency.page.p50_ratio_animating'])}x,"
      f" p90 {show(out['latency.page.p90_ratio_animating'])}x, p99 {show(out['latency.page.p99_ratio_animating'])}x"
      " against the plain page that animates too")
print()
print(json.dumps({k: (round(v, 4) if isinstance(v, float) else v) for k, v in out.items()}, separators=(",", ":")))
PY
