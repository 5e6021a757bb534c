#!/usr/bin/env bash
# make bench: the core's micro-benchmarks, instructions per tick, and the
# real window against the floor of a bare 1 ms timer. Prints tables and,
# last, one JSON line with every figure.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
rounds=${BENCH_ROUNDS:-5}
seconds=${BENCH_SECONDS:-10}

echo "== Core (Google Benchmark)"
"$build/kullerfeld-core-bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out="$build/core-bench.csv" --benchmark_out_format=csv
core_json=$(awk -F, '/_median"/ {gsub(/"/, "", $1); sub(/_median$/, "", $1); printf ",\"core.%s_ns\":%s", $1, $4}
                     /_median"/ && /allocs/ {}' "$build/core-bench.csv")

echo
echo "== Instructions per tick (callgrind, 101000 ticks less 1000 ticks, per 100000)"
count() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$build/kullerfeld-tick-count" "$1" 2>&1 \
    | awk '/Collected/ {print $NF}'
}
small=$(count 1000)
large=$(count 101000)
per_tick=$(( (large - small) / 100000 ))
echo "instructions per tick: $per_tick (target: at most 300)"

echo
echo "== Instructions per frame (callgrind, offscreen: 360 frames less 60, per 300; ticks included)"
frames() {
  QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file=/dev/null \
    "$build/kullerfeld-frame-count" "$1" "$2" 2>&1 | awk '/Collected/ {print $NF}'
}
per_frame_game=$(( ($(frames game 360) - $(frames game 60)) / 300 ))
per_frame_bare=$(( ($(frames game-bare 360) - $(frames game-bare 60)) / 300 ))
per_frame_moving=$(( ($(frames game-moving 360) - $(frames game-moving 60)) / 300 ))
per_frame_moving_bare=$(( ($(frames game-moving-bare 360) - $(frames game-moving-bare 60)) / 300 ))
per_frame_player=$(( ($(frames player 360) - $(frames player 60)) / 300 ))
percent() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%+.1f", 100 * (a - b) / b}'; }
echo "game window, instructions per frame: $per_frame_game (target: at most 30000)"
echo "  the session recorded in memory against none: $per_frame_game against $per_frame_bare" \
     "($(percent "$per_frame_game" "$per_frame_bare") %; target: within 2 %)"
echo "  with the pointer moving every frame: $per_frame_moving against $per_frame_moving_bare" \
     "($(percent "$per_frame_moving" "$per_frame_moving_bare") %)"
echo "player at 1x, instructions per frame: $per_frame_player"
echo
echo "== Window ($rounds rounds of $seconds s; real Form1 against a bare QWidget with a 1 ms timer;"
echo "   intervals are between wake-ups of the bare timer and of Form1's frame timer)"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

# Runs a command on the X display there is, or, with none, under Xvfb with
# openbox as window manager (so that minimising is real).
on_x11() {
  if [[ -n "${DISPLAY:-}" ]]; then
    "$@"
  else
    QT_QPA_PLATFORM=xcb xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" \
      bash -c 'openbox >/dev/null 2>&1 & wm=$!; sleep 1; "$@"; status=$?; kill $wm; exit $status' on-x11 "$@"
  fi
}

# Prints a section's output but its last line, the section's JSON, which
# is kept in the variable named first.
section() {
  local -n json=$1
  local out
  out=$("${@:2}")
  echo "$out" | sed '$d'
  json=$(echo "$out" | tail -n 1)
}

[[ -n "${DISPLAY:-}" ]] || echo "(no display: under Xvfb, with openbox)"
section window_json on_x11 "$build/kullerfeld-window-bench" --rounds "$rounds" --seconds "$seconds"

echo
echo "== Frame sources (Form1's frame timer against Qt's update requests, painting nothing)"
section sources_json on_x11 "$build/kullerfeld-window-bench" --frame-sources --rounds 3 --seconds "$seconds"

echo
echo "== The player (playing a ten-minute recording at speeds 1 and 16, beside Form1 animating)"
section playing_json on_x11 "$build/kullerfeld-window-bench" --player --rounds 3 --seconds "$seconds"

echo
echo "== The keyboard (1000 pointer steps at 30 a second by arrow keys against as many mouse moves)"
section keys_json on_x11 "$build/kullerfeld-window-bench" --keys --rounds 3

echo
record_seconds=${RECORD_SECONDS:-60}
echo "== Recording ($record_seconds s of a session with the pointer moving all the time)"
section record_json on_x11 bench/record_size.sh "$build/kullerfeld" "$build/kullerfeld-replay" "$record_seconds"

echo
echo "== The session kept in memory (an hour of the pointer moving all the time, as the game window records it)"
section kept_json "$build/kullerfeld-kept-bench"

echo
echo "== Player (a one-hour recording: load, 200 random seeks, the checkpoints' memory)"
section player_json "$build/kullerfeld-player-bench"

echo
echo "== Taking over (at the end of an hour's recording, in the Qt player, offscreen)"
section take_over_json env QT_QPA_PLATFORM=offscreen "$build/kullerfeld-take-over-bench"

echo
echo "== WebAssembly (the page in headless Chromium, the replay tool in Node.js)"
# The replay tool once more without WebAssembly exceptions, to see what
# they cost a tick.
NODE_PATH=/usr/share/nodejs cmake --preset web -B "$build/web-noexcept" -DKULLERFELD_WASM_EXCEPTIONS=OFF >/dev/null
NODE_PATH=/usr/share/nodejs cmake --build "$build/web-noexcept" --target kullerfeld-replay -j "$(nproc)" >/dev/null
section web_json node bench/web_bench.mjs "$build" "$build/web-noexcept"

echo
echo "== The page's first seconds (each engine started with every user cache empty, then again warm; beside a floor page)"
section start_json node bench/cold_start.mjs "$build" "${COLD_STARTS:-3}"

echo
echo "== Windows (under Wine: the window probe, the player probe playing and loading, start to first paint beside bare Win32 windows without and with a trackbar, sizes)"
section windows_json bench/windows_bench.sh build/windows

echo
# Prints its own heading; alone: bench/drag_latency.sh.
section latency_json on_x11 bench/drag_latency.sh "$build"

echo
echo "== The export (a minute to MP4 and to GIF, the GIF against its frames whole, the memory of an hour's)"
export_json='{"export.built":false}'
if [[ -x "$build/kullerfeld-export-bench" ]]; then
  section export_json bench/export_bench.sh "$build"
else
  echo "(not built: no FFmpeg)"
fi

echo
echo "{\"bench\":\"kullerfeld\",\"core.instructions_per_tick\":$per_tick,\"window.instructions_per_frame\":$per_frame_game,\"window.instructions_per_frame_unrecorded\":$per_frame_bare,\"window.instructions_per_frame_moving\":$per_frame_moving,\"window.instructions_per_frame_moving_unrecorded\":$per_frame_moving_bare,\"player.instructions_per_frame\":$per_frame_player${core_json},${window_json#\{}" \
  | sed "s/}\$/,${sources_json#\{}/" | sed "s/}\$/,${record_json#\{}/" | sed "s/}\$/,${kept_json#\{}/" | sed "s/}\$/,${player_json#\{}/" | sed "s/}\$/,${take_over_json#\{}/" | sed "s/}\$/,${web_json#\{}/" | sed "s/}\$/,${windows_json#\{}/" | sed "s/}\$/,${playing_json#\{}/" | sed "s/}\$/,${keys_json#\{}/" | sed "s/}\$/,${start_json#\{}/" | sed "s/}\$/,${latency_json#\{}/" | sed "s/}\$/,${export_json#\{}/"
