#!/usr/bin/env bash
# player_command_line_test.sh WINE_RUN KULLERFELD_EXE REPLAY: recordings that
# kullerfeld.exe cannot play (a missing file, a folder, a malformed script;
# given with --play and as a FILE) end it with status 2 and the very message
# the replay tool REPLAY (Linux) gives for the same name, before any window
# shows; and --help lists the player's options.
set -uo pipefail
wine_run=$(realpath "$1") exe=$(realpath "$2") replay=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir folder
printf 'tick 3\nbogus 1\n' >bad.replay
failures=0

check() {  # check NAME ARG...: the last argument is the file
  local name=$1
  shift
  local file=${*: -1}
  "$replay" "$file" >/dev/null 2>want.err
  local start=$SECONDS
  # A window would keep it running: the timeout says so.
  timeout 60 "$wine_run" "$exe" "$@" >got.out 2>got.err
  local status=$?
  if [[ $status -ne 2 ]]; then
    echo "FAIL $name: status $status, not 2 ($((SECONDS - start)) s)"; failures=$((failures + 1)); return
  fi
  if ! cmp -s want.err got.err; then
    echo "FAIL $name: the message differs from the replay tool's"
    diff want.err got.err; failures=$((failures + 1)); return
  fi
  echo "ok   $name: $(cat got.err)"
}

check missing_file_play --play missing.replay
check directory_play --play folder
check malformed_play --play bad.replay
check malformed_file bad.replay
check malformed_after_dashes -- bad.replay

"$wine_run" "$exe" --help >help.out 2>/dev/null
if grep -q -- '--play <FILE>' help.out && grep -q '^Arguments:' help.out; then
  echo "ok   help lists --play"
else
  echo "FAIL help does not list --play:"; cat help.out; failures=$((failures + 1))
fi
exit $((failures > 0))
