#!/usr/bin/env bash
# A short real run of the program under valgrind's memcheck (inside a
# virtual X server): no invalid access and no definite leak whose stack
# passes through Kullerfeld's own code. Toolkit and driver findings outside
# it are not ours to judge here and are only counted.
#
#   memcheck.sh PATH-TO-KULLERFELD [SECONDS]
set -u
program=$1
seconds=${2:-15}
log=$(mktemp)
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
timeout --preserve-status -s TERM "$seconds" valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite \
  --errors-for-leak-kinds=definite --num-callers=40 --log-file="$log" "$program"
status=$?

# Each finding is a block of lines. It is ours when the frame where it
# happened is in Kullerfeld's code: for a leak, the frame that called the
# allocator; for a bad access, the frame that made it. A toolkit allocation
# that merely happens while one of our calls is on the stack is not ours.
ours=$(awk '
  function flush() {
    if (inblock && top ~ /kullerfeld::|\(form1|scene_painter|speed_slider|frame_source|window_icon|quit_on_signal|toolkit|main)\.cpp/) {
      print block; print ""
    }
    inblock = 0; top = ""
  }
  /^==[0-9]+== (Invalid|Conditional|Use of uninit|Mismatched|Syscall param|Source and destination)/ || /definitely lost/ {
    flush(); inblock = 1; block = $0; next }
  inblock && /^==[0-9]+== *$/ { flush(); next }
  inblock {
    block = block "\n" $0
    if (top == "" && $0 ~ /(at|by) 0x/ && $0 !~ /(operator new|malloc|calloc|realloc|memalign)/) top = $0
  }
  END { flush() }' "$log")
total=$(grep -cE "Invalid (read|write)|definitely lost in" "$log")
summary=$(grep -E "ERROR SUMMARY|definitely lost:" "$log" | sed 's/^==[0-9]*== //')
echo "memcheck: exit status $status after SIGTERM; $summary" | tr '\n' ' '
echo
if [[ -n "$ours" ]]; then
  echo "FAILED: findings in Kullerfeld's own code:"
  echo "$ours"
  echo "0 passed, 1 failed"
  exit 1
fi
if [[ $status -ne 0 ]]; then
  echo "FAILED: the program did not end with status 0 on SIGTERM"
  echo "0 passed, 1 failed"
  exit 1
fi
echo "ok: no invalid access or definite leak through Kullerfeld's code ($total findings elsewhere)"
echo "1 passed, 0 failed"
rm -f "$log"
