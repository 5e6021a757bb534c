#!/usr/bin/env bash
# One table of command lines for both programs: the real kullerfeld on
# Linux and the real kullerfeld.exe under Wine end with the same status and
# say the same words, on the same stream and nothing on the other, before
# any window could show (there is no display here: a window would end the
# Linux program with another message, and keep the Windows one running
# until the timeout). Help and version; a line that cannot be read; a
# recording to make that cannot be; recordings to play that do not play,
# alone or among others, each message naming its file; one to take over
# that does not; and exports that cannot be made, none leaving a file.
#
#   command_line_test.sh linux PATH-TO-KULLERFELD
#   command_line_test.sh windows PATH-TO-KULLERFELD.EXE WINE-RUN
set -u
system=$1
program=$(realpath "$2")
runner=()
[[ $system == windows ]] && runner=("$(realpath "$3")")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
cd "$work" || exit 1
passed=0
failed=0

mkdir folder sub
printf 'tick 10\nTick 5\n' >bad.replay
cp bad.replay sub/bad.replay
cp bad.replay -- -bad.replay
cp bad.replay "s$(printf '\xc3\xa9')ance.replay"
printf '# Kullerfeld session; replay with: kullerfeld-replay FILE\nwindow 8310 7290 8430 7800\ntick 10\n' >good.replay
echo old >old.replay
latin1=$'caf\xe9 \xfc.replay'  # not UTF-8: Linux names it by its bytes; Windows cannot be given it
cp bad.replay "$latin1"
tick=': line 2: unknown command "Tick"'

# row WHERE STATUS KIND TEXT ARG...: the program run with ARG... on WHERE
# (both, linux or windows) ends with STATUS, and says on standard output
# (status 0) or standard error (any other), exactly:
#   refused  "kullerfeld: TEXT" and "Try 'kullerfeld --help'." below it
#   says     the line TEXT
#   begins   a line beginning with TEXT (the rest is the system's reason)
#   help     the help (help.txt beside this script)
row() {
  local where=$1 status=$2 kind=$3 text=$4
  shift 4
  [[ $where == both || $where == "$system" ]] || return 0
  case $kind in
    refused) printf 'kullerfeld: %s\nTry '\''kullerfeld --help'\''.\n' "$text" >want ;;
    says) printf '%s\n' "$text" >want ;;
    begins) printf '%s' "$text" >want ;;
    help) cp "$here/help.txt" want ;;
  esac
  timeout 60 "${runner[@]}" "$program" "$@" >out 2>err
  local got=$?
  local said=err other=out
  [[ $status -eq 0 ]] && said=out other=err
  local same
  if [[ $kind == begins ]]; then
    same=$([[ $(wc -l <"$said") -eq 1 ]] && cmp -s want <(head -c "$(wc -c <want)" "$said") && echo yes)
  else
    same=$(cmp -s want "$said" && echo yes)
  fi
  if [[ $got -eq $status && $same == yes && ! -s $other ]]; then
    echo "ok: $* -> $status"
    passed=$((passed + 1))
  else
    echo "FAILED: $* -> $got (wanted $status, saying on std$said:)"
    sed 's/^/  want: /' want
    sed 's/^/  out:  /' out
    sed 's/^/  err:  /' err
    failed=$((failed + 1))
  fi
}

row both 0 help "" --help
row both 0 help "" -h
row both 0 says "kullerfeld 0.1.0" --version
row both 0 says "kullerfeld 0.1.0" -version
row both 0 help "" --at 3 --help

# Lines that cannot be read.
row both 2 refused "Unknown option 'bogus'." --bogus
row both 2 refused "Unknown option 'bogus'." --bogus --zz
row both 2 refused "Unknown option 'bad.replay'." -bad.replay
row both 2 refused "Missing value after '--record'." --record
row both 2 refused "Missing value after '-at'." good.replay -at
row both 2 refused "Unexpected value after '--paused'." good.replay --paused=yes
row both 2 refused "--record needs a file name" --record=
row both 2 refused "--play needs a file name" --play ""
row both 2 refused "--play and --record cannot go together" --play bad.replay --record x.replay
row both 2 refused "--record cannot go with a recording to play" --record old.replay extra
row both 2 refused "--record cannot go with a recording to play" bad.replay --record x.replay
row both 2 refused "--at goes with --play, a FILE or --take-over" --at 3
row both 2 refused "--paused goes with --play or a FILE" --paused --record x.replay
row both 2 refused "--speed goes with --play or a FILE" --speed 2 --
row both 2 refused "--speed takes 0.25, 0.5, 1, 2, 4, 8 or 16, not '3'" --play bad.replay --speed 3
row both 2 refused "--at takes seconds of 0 or more, not '-1'" --play bad.replay --at -1
row both 2 refused "--at takes seconds of 0 or more, not '0x10'" bad.replay --at=0x10
# Qt's own options are Qt's, on Linux; Windows has none.
row linux 2 refused "--at goes with --play, a FILE or --take-over" -platform offscreen --at 3
row windows 2 refused "Unknown option 'platform'." -platform offscreen --at 3

# A recording that cannot be made.
row both 2 says 'kullerfeld: cannot create the recording "folder": Is a directory' --record folder
row both 2 begins 'kullerfeld: cannot create the recording "no/such/x.replay": ' --record no/such/x.replay
row linux 2 begins "kullerfeld: cannot create the recording \"no/$latin1\": " --record "no/$latin1"
if [[ $(cat old.replay) == old && ! -e x.replay ]]; then
  echo "ok: a refused command line leaves an existing FILE alone and makes none"; passed=$((passed + 1))
else
  echo "FAILED: a refused command line touched a FILE"; failed=$((failed + 1))
fi

# Recordings that do not play, named by --play or as a FILE, alone or
# among others: every file is read before any window shows, and the
# message names the one that does not play.
row both 2 says 'kullerfeld: cannot open "session.replay"' session.replay
row both 2 says 'kullerfeld: cannot open "missing.replay"' --play missing.replay
row both 2 says 'kullerfeld: cannot read "folder": it is a directory' --play folder
row both 2 says 'kullerfeld: cannot read "folder": it is a directory' folder
row both 2 says "kullerfeld: cannot play \"bad.replay\"$tick" --play bad.replay
row both 2 says "kullerfeld: cannot play \"bad.replay\"$tick" bad.replay
row both 2 says "kullerfeld: cannot play \"sub/bad.replay\"$tick" sub/bad.replay
row both 2 says "kullerfeld: cannot play \"bad.replay\"$tick" good.replay bad.replay
row both 2 says "kullerfeld: cannot play \"bad.replay\"$tick" --play good.replay bad.replay --speed 2 --at 1
row both 2 says 'kullerfeld: cannot open "missing.replay"' --play missing.replay bad.replay
row both 2 says 'kullerfeld: cannot open "missing.replay"' good.replay --paused missing.replay
row both 2 says "kullerfeld: cannot play \"s$(printf '\xc3\xa9')ance.replay\"$tick" "s$(printf '\xc3\xa9')ance.replay"
# A name that starts with - after --.
row both 2 says "kullerfeld: cannot play \"-bad.replay\"$tick" -- -bad.replay
row both 2 says 'kullerfeld: cannot open "--help"' good.replay -- --help -bad.replay
row linux 2 says "kullerfeld: cannot play \"$latin1\"$tick" "$latin1"
row linux 2 says "kullerfeld: cannot open \"x$latin1\"" --play "x$latin1"

# A recording to take over from is read as --play reads one, and refused
# alike; one that does not play ends the program the same way, before a
# recording is made.
row both 2 refused "--take-over needs a file name" --take-over ""
row both 2 refused "--take-over cannot go with a recording to play" --take-over good.replay bad.replay
row both 2 says 'kullerfeld: cannot open "missing.replay"' --take-over missing.replay
row both 2 says 'kullerfeld: cannot read "folder": it is a directory' --take-over=folder --at 2
row both 2 says "kullerfeld: cannot play \"bad.replay\"$tick" --take-over bad.replay
row both 2 says "kullerfeld: cannot play \"bad.replay\"$tick" --take-over bad.replay --at 1 --record new.replay
if [[ ! -e new.replay ]]; then
  echo "ok: a recording to take over from that does not play makes no recording"; passed=$((passed + 1))
else
  echo "FAILED: a recording to take over from that does not play made the recording"; failed=$((failed + 1))
fi

# An export refused: by its options (both programs read them alike), and
# on Linux, which exports, for its file and its recording; none leaves a
# file of any name behind.
mkdir exports
row both 2 refused "--export makes a file whose name ends in .gif, .mp4, .webm, .webp or .png, not 'exports/x.avi'" --export exports/x.avi good.replay
row both 2 refused "--export makes a file whose name ends in .gif, .mp4, .webm, .webp or .png, not 'exports/x'" --export exports/x good.replay
row both 2 refused "a GIF plays at most 50 frames a second (its delays are whole hundredths, and browsers slow anything under two down), not 60" --export exports/x.gif --fps 60 good.replay
row both 2 refused "--fps takes whole frames a second from 1 to 240, not 0" --export exports/x.mp4 --fps 0 good.replay
row both 2 refused "--fps takes whole frames a second from 1 to 240, not 241" --export exports/x.webm --fps 241 good.replay
row both 2 refused "--scale takes 0.25 to 8, not '9'" --export exports/x.png --scale 9 good.replay
row both 2 refused "--scale takes 0.25 to 8, not '0.2'" --export exports/x.webp --scale 0.2 good.replay
row both 2 refused "--until 1 is before --at 2" --export exports/x.mp4 --at 2 --until 1 good.replay
row both 2 refused "--record cannot go with a recording to play" --export exports/x.mp4 --record exports/r.replay good.replay
row both 2 refused "--export cannot go with --paused" --export exports/x.gif --paused good.replay
row both 2 refused "--export takes one recording to export" --export exports/x.gif good.replay good.replay
row linux 2 refused "--at 5 s is past the recording's end at 0.01 s" --export exports/x.mp4 --at 5 good.replay
row linux 2 begins 'kullerfeld: cannot create the recording "no/such/x.gif": ' --export no/such/x.gif good.replay
mkdir exports/folder.gif
row linux 2 says 'kullerfeld: cannot create the recording "exports/folder.gif": Is a directory' --export exports/folder.gif good.replay
rmdir exports/folder.gif
row linux 2 says "kullerfeld: cannot play \"bad.replay\"$tick" --export exports/x.gif bad.replay
row linux 2 says 'kullerfeld: cannot open "missing.replay"' --export exports/x.webm missing.replay
row linux 2 says 'kullerfeld: cannot read "folder": it is a directory' --export exports/x.png folder
# A folder that cannot be written: not for root, whom chmod does not stop.
mkdir locked && chmod a-w locked
if [[ $(id -u) -ne 0 ]]; then
  row linux 2 says 'kullerfeld: cannot create the recording "locked/x.gif": Permission denied' --export locked/x.gif good.replay
else
  echo "skipped: a folder that cannot be written (root writes into any)"
fi
if [[ -z $(find exports locked -mindepth 1) && ! -e no ]]; then
  echo "ok: a refused export leaves no file"; passed=$((passed + 1))
else
  echo "FAILED: a refused export left files:"; find exports locked -mindepth 1; failed=$((failed + 1))
fi
# --export on Windows: what cannot be exported is told before any file is
# made, with the statuses the Linux program has. Under Wine there is no
# H.264 encoder, which the MP4 row says.
row windows 2 refused "--export makes a file whose name ends in .gif, .mp4, .webm, .webp or .png, not 'x.bmp'" --export x.bmp good.replay
row windows 2 refused "--until 1 is before --at 2" --export x.gif --at 2 --until 1 good.replay
row windows 2 refused "--at 5 s is past the recording's end at 0.01 s" --export x.gif --at 5 good.replay
row windows 2 begins 'kullerfeld: cannot create the recording "no/such/x.gif": ' --export no/such/x.gif good.replay
row windows 2 says "kullerfeld: cannot play \"bad.replay\"$tick" --export x.gif bad.replay
row windows 2 says 'kullerfeld: cannot open "missing.replay"' --export x.gif missing.replay
row windows 2 says 'kullerfeld: cannot create the recording "x.webm": Windows makes .gif and .mp4 files, not .webm' --export x.webm good.replay
row windows 2 says 'kullerfeld: cannot create the recording "x.mp4": this system has no H.264 encoder; export to .gif instead' --export x.mp4 good.replay
if [[ $system == windows ]]; then
  if compgen -G 'x.*' >/dev/null || compgen -G 'no/*' >/dev/null; then
    echo "FAILED: an export that was refused left a file:" x.*; failed=$((failed + 1))
  else
    echo "ok: an export that was refused leaves no file"; passed=$((passed + 1))
  fi
fi

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
