#!/usr/bin/env bash
# wine-run.sh PROGRAM [ARG...]: runs one Windows program under Wine in the
# prefix $WINEPREFIX (made by wine-prefix.sh) and passes on its standard
# output, standard error and exit status.
#
# Now and then Wine itself fails to start a program, and ends it with
# status 1 before the program runs at all: about once in several thousand
# starts the new process cannot map the page that Windows shares with every
# process; and a start that meets the prefix's Wine server as it shuts down
# loses its connection to it. Those starts, and no other failure, are tried
# again, at most twice. Wine reports the first as an error on its "virtual"
# debug channel, the one channel left on here, and the second as a client
# error, so each is told apart by its own message rather than by silence.
# The program has not read anything yet when that happens, so the next try
# gets the whole standard input.
set -uo pipefail

if [[ $# -eq 0 || -z ${WINEPREFIX:-} ]]; then
  echo "usage: WINEPREFIX=DIR wine-run.sh PROGRAM [ARG...]" >&2
  exit 2
fi
export WINEPREFIX
export WINEDEBUG=-all,err+virtual
# No desktop menu entries or file associations in the user's home (from
# shortcuts an installer makes), and no offer to install Mono or Gecko.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
# Wine reads the command line in the locale's encoding: UTF-8, so that
# names outside ASCII reach the program as they are.
export LC_ALL=C.UTF-8

out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

failed_to_start() {
  [[ $1 -eq 1 && ! -s $out && -s $err ]] &&
    ! grep -qvE 'failed to map the shared user data|^wine client error:[0-9a-f]+: recvmsg: Connection reset by peer$' "$err"
}

# Ending this script (a test's timeout, a caller's kill) ends the program.
pid=
trap '[[ -n $pid ]] && kill -TERM "$pid" 2>/dev/null' TERM INT HUP

for try in 1 2 3; do
  # Into files, not straight through: the output is only passed on once it
  # is known not to be that failure. (Wine's own background processes may
  # also hold what they inherit long after the program has ended.) Standard
  # input is given explicitly, as a command started with & would otherwise
  # read /dev/null.
  wine "$@" <&0 >"$out" 2>"$err" &
  pid=$!
  wait "$pid"
  status=$?
  # A signal to this script ends wait early, with the program still running.
  while (( status > 128 )) && kill -0 "$pid" 2>/dev/null; do
    wait "$pid"
    status=$?
  done
  if (( try < 3 )) && failed_to_start "$status"; then
    echo "wine-run.sh: Wine could not start $1 (try $try): $(cat "$err"); starting it again" >&2
    continue
  fi
  break
done
cat "$out"
cat "$err" >&2
exit "$status"
