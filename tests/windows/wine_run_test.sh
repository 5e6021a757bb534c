#!/usr/bin/env bash
# wine-run.sh against a stand-in for wine: it tries a start again only when
# Wine failed to start the program (status 1, nothing on standard output,
# and on standard error only the loader's message that it could not map the
# shared user data, or the client's that its server went away), at most
# twice, and otherwise passes on the program's output, error and status
# untouched.
#
#   wine_run_test.sh WINE-RUN
set -u
wine_run=$1
source "$(dirname "$0")/waits.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The stand-in: start number N (counted in $work/starts) behaves as the
# word at position N of $FAKE_STARTS says, the last word for every later one.
#   flake  Wine's failed start: the loader's message, status 1
#   reset  Wine's failed start: the server went away, status 1
#   run    the program: standard input to standard output, "note" to
#          standard error, status $FAKE_STATUS
#   silent status 1, nothing printed
#   noisy  the loader's message and more on standard error, status 1
#   output the loader's message, something on standard output, status 1
#   hang   runs until SIGTERM, then says so and ends with status 143; it
#          makes $FAKE_COUNT.hanging once it listens for that signal
mkdir "$work/bin"
cat >"$work/bin/wine" <<'FAKE'
#!/usr/bin/env bash
n=$(( $(cat "$FAKE_COUNT" 2>/dev/null || echo 0) + 1 ))
echo "$n" >"$FAKE_COUNT"
read -ra kinds <<<"$FAKE_STARTS"
kind=${kinds[$(( n <= ${#kinds[@]} ? n - 1 : ${#kinds[@]} - 1 ))]}
flake() { echo "0024:err:virtual:virtual_alloc_first_teb wine: failed to map the shared user data: c0000017" >&2; }
case $kind in
  flake)  flake; exit 1 ;;
  reset)  echo "wine client error:0: recvmsg: Connection reset by peer" >&2; exit 1 ;;
  run)    cat; echo note >&2; exit "$FAKE_STATUS" ;;
  silent) exit 1 ;;
  noisy)  flake; echo "something else" >&2; exit 1 ;;
  output) flake; echo partial; exit 1 ;;
  hang)   sleep 60 & nap=$!; trap 'kill "$nap"; echo terminated >&2; exit 143' TERM; touch "$FAKE_COUNT.hanging"; wait ;;
esac
FAKE
chmod +x "$work/bin/wine"

failures=0
# name | starts | program's status | expected starts | expected status | expected stdout
while IFS='|' read -r name starts program_status want_starts want_status want_out; do
  [[ -z $name ]] && continue
  rm -f "$work/starts"
  out=$(printf 'tick 1\ndump\n' | PATH=$work/bin:$PATH WINEPREFIX=$work/prefix FAKE_COUNT=$work/starts \
        FAKE_STARTS=$starts FAKE_STATUS=$program_status "$wine_run" prog.exe arg 2>"$work/err")
  status=$?
  got_starts=$(cat "$work/starts")
  problem=""
  [[ $got_starts == "$want_starts" ]] || problem+=" started $got_starts times, expected $want_starts;"
  [[ $status == "$want_status" ]] || problem+=" status $status, expected $want_status;"
  [[ $out == "$(printf '%b' "$want_out")" ]] || problem+=" standard output \"$out\";"
  if [[ $want_out == *tick* ]] && ! grep -qx note "$work/err"; then
    problem+=" the program's standard error lost;"
  fi
  if [[ -n $problem ]]; then
    echo "FAIL $name:$problem" >&2
    sed 's/^/  stderr: /' "$work/err" >&2
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
done <<'CASES'
runs_once_when_it_starts|run|0|1|0|tick 1\ndump
program_status_passed_on|run|4|1|4|tick 1\ndump
program_status_1_not_retried|run|1|1|1|tick 1\ndump
one_failed_start_retried|flake run|0|2|0|tick 1\ndump
two_failed_starts_retried|flake flake run|3|3|3|tick 1\ndump
lost_server_retried|reset run|0|2|0|tick 1\ndump
both_kinds_retried|reset flake run|0|3|0|tick 1\ndump
gives_up_after_three_starts|flake|0|3|1|
silent_status_1_not_retried|silent run|0|1|1|
more_on_stderr_not_retried|noisy run|0|1|1|
output_not_retried|output run|0|1|1|partial
CASES

# A kill of wine-run.sh (a test's timeout) reaches the program.
rm -f "$work/starts" "$work/starts.hanging"
PATH=$work/bin:$PATH WINEPREFIX=$work/prefix FAKE_COUNT=$work/starts FAKE_STARTS=hang \
  "$wine_run" prog.exe </dev/null >/dev/null 2>"$work/err" &
runner=$!
wait_until 20 "the stand-in to listen for SIGTERM" test -e "$work/starts.hanging"
kill -TERM "$runner"
ends_within "$runner" 20
status=$?
[[ $status == 124 ]] && status=timeout
if [[ $status != 143 ]] || ! grep -qx terminated "$work/err"; then
  echo "FAIL a kill reaches the program: status $status, stderr: $(cat "$work/err")" >&2
  failures=$((failures + 1))
else
  echo "ok   kill_reaches_the_program"
fi

if ((failures > 0)); then
  echo "$failures case(s) failed" >&2
  exit 1
fi
