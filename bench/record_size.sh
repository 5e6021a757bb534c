#!/usr/bin/env bash
# The size of a recording with the pointer moving all the time: the real
# program under Xvfb, --record, a hand circling over the window (xdotool,
# about 100 moves a second) for SECONDS, then SIGTERM. Prints the figures
# and, last, one JSON line.
#
#   record_size.sh PATH-TO-KULLERFELD PATH-TO-KULLERFELD-REPLAY SECONDS   (DISPLAY set)
set -euo pipefail
program=$1
replay=$2
seconds=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$program" --record "$work/r.replay" &
pid=$!
id=$(xdotool search --sync --onlyvisible --pid $pid --name '^Kullerfeld$' | head -n 1)
end=$(( $(date +%s) + seconds ))
step=0
while [[ $(date +%s) -lt $end ]]; do
  args=()
  for _ in $(seq 20); do
    x=$(awk -v s=$step 'BEGIN {printf "%d", 270 + 200 * cos(s / 30)}')
    y=$(awk -v s=$step 'BEGIN {printf "%d", 220 + 150 * sin(s / 30)}')
    args+=(mousemove --window "$id" "$x" "$y" sleep 0.01)
    step=$((step + 1))
  done
  xdotool "${args[@]}"
done
kill -TERM $pid
wait $pid
file=$work/r.replay
bytes=$(stat -c %s "$file")
moves=$(grep -c '^move ' "$file" || true)
move_bytes=$(grep '^move ' "$file" | wc -c)
"$replay" "$file" >/dev/null
echo "recording of ${seconds} s with the pointer moving: $bytes bytes, $moves moves"
echo "bytes per pointer event, everything counted: $(awk -v b=$bytes -v m=$moves 'BEGIN {printf "%.1f", b / m}')" \
     "(target: at most 40); move lines alone: $(awk -v b=$move_bytes -v m=$moves 'BEGIN {printf "%.1f", b / m}')"
echo "replays with status 0"
echo "{\"record.seconds\":$seconds,\"record.bytes\":$bytes,\"record.moves\":$moves,\"record.bytes_per_event\":$(awk -v b=$bytes -v m=$moves 'BEGIN {printf "%.2f", b / m}')}"
