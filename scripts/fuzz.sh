#!/usr/bin/env bash
# Runs each libFuzzer target for SECONDS (default 60) from its seed corpus
# and prints runs and events per second. An input that makes a target fail
# is written into tests/fuzz/corpus/<target>/ as crash-<hash>; commit it,
# and make test replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
for target in events replay; do
  work=$(mktemp -d)
  log=$(mktemp)
  status=0
  ./build-fuzz/kullerfeld-fuzz-$target -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="tests/fuzz/corpus/$target/crash-" "$work" "tests/fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  runs=$(awk '/stat::number_of_executed_units/ {print $NF}' "$log")
  events=$(awk '/kullerfeld: events applied/ {print $NF}' "$log")
  line="fuzz $target: ${runs:-0} runs in $seconds s, $(( ${runs:-0} / seconds )) runs/s"
  [[ -n "$events" ]] && line+=", $events events, $(( events / seconds )) events/s"
  if [[ $status -ne 0 ]]; then
    echo "$line: FAILED (status $status)"
    grep -E "ERROR|invariant|SUMMARY|artifact" "$log" | head -n 20
    exit 1
  fi
  echo "$line: no failure"
  rm -rf "$work" "$log"
done
