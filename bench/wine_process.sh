# Sourced by the benchmarks that run Windows programs under Wine.

# The Windows process a wine-run.sh started (its child: wine becomes the
# program in the same process), once it is there.
program_of() {  # WRAPPER-PID NAME
  local i child
  for ((i = 0; i < 200; i++)); do
    for child in $(ps -o pid= --ppid "$1"); do
      if grep -qaF "$2" "/proc/$child/cmdline" 2>/dev/null; then echo "$child"; return 0; fi
    done
    sleep 0.05
  done
  return 1
}
