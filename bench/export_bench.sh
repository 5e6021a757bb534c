#!/usr/bin/env bash
# The export, with no display: a minute's recording to MP4 at 60 frames a
# second and to GIF at 50, each as recording length / wall time (target:
# 20 times as fast as it plays at least); the GIF's size against the same
# frames each whole; and the most memory an export of an hour's recording
# takes (target: at most 100 MB; at 2 frames a second, memory being what
# counts). Prints the figures and, last, one JSON line.
#
#   export_bench.sh BUILD-FOLDER
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR
"$build/kullerfeld-export-bench" --recording 60 "$work/minute.replay"
"$build/kullerfeld-export-bench" --recording 3600 "$work/hour.replay"

seconds_of() {  # seconds_of COMMAND...: its wall time
  local start end
  start=$(date +%s.%N)
  "$@"
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN {printf "%.3f", b - a}'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.1f", a / b}'; }

mp4=$(seconds_of "$build/kullerfeld" --export "$work/minute.mp4" --fps 60 "$work/minute.replay")
gif=$(seconds_of "$build/kullerfeld" --export "$work/minute.gif" --fps 50 "$work/minute.replay")
QT_QPA_PLATFORM=offscreen "$build/kullerfeld-export-bench" --whole-gif "$work/minute.replay" "$work/whole.gif" 2>/dev/null
gif_bytes=$(stat -c %s "$work/minute.gif")
whole_bytes=$(stat -c %s "$work/whole.gif")
peak_kb=$( { /usr/bin/time -f %M "$build/kullerfeld" --export "$work/hour.mp4" --fps 2 "$work/hour.replay"; } 2>&1 | tail -n 1)
# The recording read and nothing drawn (--at past its end stops there):
# what of the peak is the player's before the export begins.
read_kb=$( { /usr/bin/time -f %M "$build/kullerfeld" --export "$work/hour.mp4" --at 999999 "$work/hour.replay" || true; } 2>&1 | tail -n 1)

echo "a minute to MP4 at 60 a second: $mp4 s, $(ratio 60 "$mp4") times as fast as it plays (target: at least 20)"
echo "a minute to GIF at 50 a second: $gif s, $(ratio 60 "$gif") times as fast as it plays (target: at least 20)"
echo "the GIF: $gif_bytes bytes; its frames each whole: $whole_bytes bytes ($(ratio "$whole_bytes" "$gif_bytes") times as large)"
echo "an hour to MP4 at 2 a second: at most $((peak_kb / 1024)) MB of memory (target: at most 100); the recording read alone: $((read_kb / 1024)) MB"
echo "{\"export.mp4_60_times_real_time\":$(ratio 60 "$mp4"),\"export.gif_50_times_real_time\":$(ratio 60 "$gif"),\"export.gif_bytes\":$gif_bytes,\"export.gif_whole_frames_bytes\":$whole_bytes,\"export.hour_peak_rss_kb\":$peak_kb,\"export.hour_read_rss_kb\":$read_kb}"
