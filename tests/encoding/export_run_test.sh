#!/usr/bin/env bash
# kullerfeld --export as a user runs it, with no display: SIGTERM and
# SIGINT mid-way leave no file, of its name or any other; a disk that
# fills up (a file size limit) is said, status 1, and leaves none; the
# progress line on a terminal is redrawn in place and cleared at the end,
# and nothing at all is said where standard error is no terminal.
#
#   export_run_test.sh PATH-TO-KULLERFELD
set -u
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../qt/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR
cd "$work" || exit 1

# Two minutes of the ball flying with the pointer going round: long
# enough an export to be stopped mid-way.
awk 'BEGIN {
  print "# Kullerfeld session; replay with: kullerfeld-replay FILE"
  print "window 8310 7290 8430 7800"
  for (f = 0; f < 7200; f++) {
    printf "move %d %d 0 0\n", 4000 + 3000 * cos(f / 30), 3200 + 2500 * sin(f / 30)
    print (f % 3 == 2) ? "tick 16" : "tick 17"
  }
}' >long.replay

only_files() {  # only_files FOLDER NAME...: FOLDER holds exactly the NAMEs
  [[ $(cd "$1" && ls -A | sort) == $(printf '%s\n' "${@:2}" | sort) ]]
}
temporary_in() { [[ -n $(find "$1" -mindepth 1 -name '.*' -print -quit) ]]; }

# Stopped by a signal once its temporary file is there: the status the
# shell gives a program ended by that signal, nothing of it left, and the
# file of that name that was there before left as it was.
for signal in TERM INT; do
  mkdir "out-$signal"
  echo old >"out-$signal/long.mp4"
  "$program" --export "out-$signal/long.mp4" long.replay 2>"err-$signal" &
  pid=$!
  if wait_for "the export's temporary file" temporary_in "out-$signal"; then
    kill -s "$signal" "$pid"
  fi
  wait "$pid"
  status=$?
  want=$((128 + $(kill -l "$signal")))
  check "SIG$signal mid-way ends the export with status $want (it was $status)" [ "$status" -eq "$want" ]
  check "SIG$signal mid-way leaves no file" only_files "out-$signal" long.mp4
  check "SIG$signal mid-way leaves the file that was there" grep -qx old "out-$signal/long.mp4"
  check "SIG$signal mid-way is not remarked on" [ ! -s "err-$signal" ]
done

# A full disk, as a file size limit: each writer stops at the first write
# refused, says so, and leaves nothing behind.
for extension in gif mp4 webm webp png; do
  mkdir "full-$extension"
  bash -c 'trap "" XFSZ; ulimit -f 40; exec "$@"' limit \
    "$program" --export "full-$extension/long.$extension" --fps 10 long.replay >out 2>err
  status=$?
  check "a full disk ends a .$extension export with status 1 (it was $status)" [ "$status" -eq 1 ]
  check "a full disk is said for .$extension" \
    grep -qx "kullerfeld: the recording \"full-$extension/long.$extension\" could not be written whole: File too large" err
  check "a full disk leaves no .$extension file" only_files "full-$extension"
done

# The progress line on a terminal (script's pseudo-terminal): drawn,
# redrawn in place, and cleared at the end, the file made.
mkdir shown
script -qfec "'$program' --export shown/long.gif --fps 25 long.replay" /dev/null >terminal </dev/null
check "the export on a terminal succeeds" only_files shown long.gif
check "its progress line is drawn" grep -qa ' % .* of 3001 frames' terminal
check "and redrawn in place, more than once" \
  [ "$(grep -oa $'\r[0-9]* % ' terminal | wc -l)" -ge 2 ]
check "and cleared at the end" [ "$(tail -c 4 terminal | od -An -c | tr -d ' ')" = '\r033[K' ]

mkdir quiet
"$program" --export quiet/long.gif --fps 25 long.replay >out 2>err
check "with standard error no terminal, the export says nothing" bash -c '[ ! -s out ] && [ ! -s err ]'
check "and makes its file" only_files quiet long.gif

summary
