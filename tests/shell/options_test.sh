#!/usr/bin/env bash
# The program's options, with no display at all: --help and --version
# answer on standard output with status 0; a bad option, a missing or
# uncreatable FILE give a message on standard error and status 2 before any
# window could show; so does a file the player cannot play, whether named
# by --play or as an argument, among others or alone, under any bytes.
#
#   options_test.sh PATH-TO-KULLERFELD
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
passed=0
failed=0

# expect STATUS STREAM TEXT ARGS...: the status, and TEXT in that stream.
expect() {
  local status=$1 stream=$2 text=$3
  shift 3
  (cd "$work" && "$program" "$@" >"$work/out" 2>"$work/err")
  local got=$?
  local where=$work/$stream other=$work/err
  [[ $stream == err ]] && other=$work/out
  if [[ $got -eq $status ]] && LC_ALL=C grep -qF -- "$text" "$where" && [[ ! -s $other ]]; then
    echo "ok: kullerfeld $* -> $status"
    passed=$((passed + 1))
  else
    echo "FAILED: kullerfeld $* -> $got (wanted $status with \"$text\" on std$stream)"
    sed 's/^/  out: /' "$work/out"
    sed 's/^/  err: /' "$work/err"
    failed=$((failed + 1))
  fi
}

expect 0 out "Usage: kullerfeld [options] [FILE...]" --help
expect 0 out "Arguments:" --help
expect 0 out "  FILE             Recordings to play, each in a player window of its own, as" --help
expect 0 out "                   --play FILE plays one. Put -- before a FILE whose name starts" --help
expect 0 out "--record <FILE>" -h
expect 0 out "kullerfeld 0.1.0" --version
expect 2 err "Unknown option 'bogus'" --bogus
expect 2 err "kullerfeld-replay: cannot open \"session.replay\"" session.replay
expect 2 err "Missing value after '--record'" --record
expect 2 err "cannot create the recording \"$work/no/such/folder/x.replay\"" --record "$work/no/such/folder/x.replay"
expect 2 err "cannot create the recording \"$work\": Is a directory" --record "$work"
# A FILE that exists is replaced, but only once the options are all good.
echo "old" >"$work/old.replay"
expect 2 err "--record cannot go with a recording to play" --record "$work/old.replay" extra
if [[ $(cat "$work/old.replay") == old ]]; then
  echo "ok: a refused command line leaves an existing FILE alone"; passed=$((passed + 1))
else
  echo "FAILED: a refused command line changed an existing FILE"; failed=$((failed + 1))
fi

# The player: a file it cannot play is refused with the replay tool's own
# message before any window could show (there is no display here at all).
printf 'tick 10\nTick 5\n' >"$work/bad.replay"
expect 2 err "kullerfeld-replay: cannot open \"$work/missing.replay\"" --play "$work/missing.replay"
expect 2 err "kullerfeld-replay: cannot read \"$work\": it is a directory" --play "$work"
expect 2 err "kullerfeld-replay: line 2: unknown command \"Tick\"" --play "$work/bad.replay"
expect 2 err "--play and --record cannot go together" --play "$work/bad.replay" --record "$work/x.replay"
expect 2 err "--at goes with --play or a FILE" --at 3
expect 2 err "--paused goes with --play or a FILE" --paused --record "$work/x.replay"
expect 2 err "--speed goes with --play or a FILE" --speed 2 --
expect 2 err "--record cannot go with a recording to play" "$work/bad.replay" --record "$work/x.replay"

# Recordings as arguments, several at once: all are read before any window
# could show (there is no display here: a window would end the program
# otherwise), so one that does not play is refused wherever it stands.
printf '# Kullerfeld session; replay with: kullerfeld-replay FILE\nwindow 8310 7290 8430 7800\ntick 10\n' >"$work/good.replay"
expect 2 err "kullerfeld-replay: line 2: unknown command \"Tick\"" "$work/bad.replay"
expect 2 err "kullerfeld-replay: line 2: unknown command \"Tick\"" "$work/good.replay" "$work/bad.replay"
expect 2 err "kullerfeld-replay: line 2: unknown command \"Tick\"" --play "$work/good.replay" bad.replay --speed 2 --at 1
expect 2 err "kullerfeld-replay: cannot open \"missing.replay\"" --play missing.replay good.replay
expect 2 err "kullerfeld-replay: cannot open \"missing.replay\"" good.replay --paused missing.replay
# A name that starts with - after --; without it, the name is an option.
cp "$work/bad.replay" "$work/-bad.replay"
expect 2 err "kullerfeld-replay: line 2: unknown command \"Tick\"" -- -bad.replay
expect 2 err "kullerfeld-replay: cannot open \"--help\"" good.replay -- --help -bad.replay
expect 2 err "Unknown option 'bad.replay'" -bad.replay
# A name that is not UTF-8 is opened by its very bytes, and said by them.
latin1=$'caf\xe9 \xfc.replay'
cp "$work/bad.replay" "$work/$latin1"
expect 2 err "kullerfeld-replay: line 2: unknown command \"Tick\"" "$latin1"
expect 2 err "kullerfeld-replay: line 2: unknown command \"Tick\"" --play "$work/$latin1"
expect 2 err "kullerfeld-replay: cannot open \"$work/x$latin1\"" "$work/x$latin1"
expect 2 err "cannot create the recording \"$work/no/$latin1\"" --record "$work/no/$latin1"
expect 2 err "--speed takes 0.25, 0.5, 1, 2, 4, 8 or 16, not '3'" --play "$work/bad.replay" --speed 3
expect 2 err "--at takes seconds of 0 or more, not '-1'" --play "$work/bad.replay" --at -1

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
