#!/usr/bin/env bash
# kullerfeld.msi under Wine, in the prefix $WINEPREFIX. In the run's shared
# prefix, one step (one Wine start) a call:
#   msi_test.sh install WINDOWS-DIR    msiexec /i: the programs in the user's
#                                      LocalAppData\Programs\Kullerfeld, as
#                                      built, and the Start-menu shortcut to
#                                      the installed kullerfeld.exe
#   msi_test.sh listed WINDOWS-DIR     the entry Programs and Features shows
#   msi_test.sh run WINDOWS-DIR        an installed program runs: the
#                                      installed kullerfeld.exe --version
#                                      shows $KULLERFELD_VERSION, or, while
#                                      the build has no kullerfeld.exe, the
#                                      installed kullerfeld-replay.exe plays
#                                      a golden script
#   msi_test.sh registered WINDOWS-DIR the recording file type in the user's
#                                      classes, and .replay opening with it
#   msi_test.sh uninstall WINDOWS-DIR  msiexec /x: programs, shortcut, the
#                                      folders made for them and the file
#                                      type gone
# Whole stories, each in a prefix of its own (own-prefix.sh), as each
# installs and removes the package again:
#   msi_test.sh other-default WINDOWS-DIR  another program's .replay default
#                                          (the user's, the machine's) stays,
#                                          through install and uninstall
#   msi_test.sh upgrade WINDOWS-DIR    over an older version and through a
#                                      repair, .replay stays Kullerfeld's
#   msi_test.sh by-hand WINDOWS-DIR    the README's reg lines register the
#                                      same file type, and its undo lines
#                                      remove it
#   msi_test.sh opens WINDOWS-DIR      (on an X display) a recording opened
#                                      the way Explorer opens it plays in a
#                                      player window, also under a name with
#                                      a space and a letter outside ASCII
# WINDOWS-DIR is the Windows build (make windows), with kullerfeld.msi.
set -euo pipefail

step=$1
windir=$2
here=$(cd "$(dirname "$0")" && pwd)
wine_run=$here/wine-run.sh
: "${WINEPREFIX:?the Wine prefix to install into}"
source "$here/waits.sh"

# The user's folders in the prefix: Wine names the profile after $USER.
user=${USER:-$(id -un)}
profile=$WINEPREFIX/drive_c/users/$user
programs=$profile/AppData/Local/Programs
installed=$programs/Kullerfeld
shortcut=$profile/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/Kullerfeld.lnk
# The installed program as Windows names it, which the shortcut must hold.
target="C:\\users\\$user\\AppData\\Local\\Programs\\Kullerfeld\\kullerfeld.exe"
# The window joins the package once the Windows build has it.
with_window=false
[[ -f $windir/kullerfeld.exe ]] && with_window=true

fail() {
  echo "msi_test.sh $step: $*" >&2
  exit 1
}

# The file type as the package registers it, in the user's own classes.
classes='HKCU\Software\Classes'
progid=Kullerfeld.Recording

# reg_value KEY [NAME]: the data of a string value (the key's default one
# without NAME); fails when the key or the value is not there.
reg_value() {
  local out line
  if [[ $# -eq 2 ]]; then
    out=$("$wine_run" reg query "$1" /v "$2" 2>/dev/null) || return 1
  else
    out=$("$wine_run" reg query "$1" /ve 2>/dev/null) || return 1
  fi
  # "    NAME    REG_SZ    DATA", NAME "(Default)" for the default value,
  # which reads "(value not set)" on a key that has none.
  line=$(tr -d '\r' <<<"$out" | grep -m 1 -E '^    .*    REG_SZ    ') || return 1
  line=${line#*    REG_SZ    }
  [[ $# -eq 1 && $line == '(value not set)' ]] && return 1
  printf '%s\n' "$line"
}
reg_key_exists() { "$wine_run" reg query "$1" >/dev/null 2>&1; }
expect_value() {  # KEY NAME EXPECTED: NAME empty for the default value
  local got
  if [[ -n $2 ]]; then got=$(reg_value "$1" "$2"); else got=$(reg_value "$1"); fi ||
    fail "no value ${2:-(default)} in $1"
  [[ $got == "$3" ]] || fail "$1 ${2:-(default)} is [$got], not [$3]"
}

# The file type for kullerfeld.exe at EXE (as Windows names it), with
# .replay offering it under "Open with".
expect_registered() {
  expect_value "$classes\\$progid" "" "Kullerfeld recording"
  expect_value "$classes\\$progid\\DefaultIcon" "" "$1,1"
  expect_value "$classes\\$progid\\shell\\open\\command" "" "\"$1\" \"%1\""
  expect_value "$classes\\.replay\\OpenWithProgids" "$progid" ""
}
# None of it left, and .replay's default (if any) not Kullerfeld's.
expect_unregistered() {
  local default
  ! reg_key_exists "$classes\\$progid" || fail "$classes\\$progid is still there"
  ! reg_value "$classes\\.replay\\OpenWithProgids" "$progid" >/dev/null ||
    fail ".replay still offers $progid under Open with"
  default=$(reg_value "$classes\\.replay") || return 0
  [[ $default != "$progid" ]] || fail ".replay still opens with $progid"
}
msi_install() { "$wine_run" msiexec /i "$@" /qn || fail "msiexec /i $* failed"; }
msi_uninstall() { "$wine_run" msiexec /x "$@" /qn || fail "msiexec /x $* failed"; }

# The stories start many programs one after another in a prefix of their
# own, whose server would end after each and start again, seconds each
# time, for the next: it stays up until own-prefix.sh ends it.
case $step in
  other-default|upgrade|by-hand|opens) wineserver -p </dev/null >/dev/null 2>&1 ;;
esac

case $step in
  install)
    "$wine_run" msiexec /i "$windir/kullerfeld.msi" /qn
    cmp "$windir/kullerfeld-replay.exe" "$installed/kullerfeld-replay.exe" || fail "kullerfeld-replay.exe not installed as built"
    if $with_window; then
      cmp "$windir/kullerfeld.exe" "$installed/kullerfeld.exe" || fail "kullerfeld.exe not installed as built"
      [[ -f $shortcut ]] || fail "no Start-menu shortcut $shortcut"
      # The link's target path, as the shell link stores it (one string).
      LC_ALL=C grep -qaF "$target" "$shortcut" || fail "the shortcut does not point at $target"
    else
      [[ ! -e $shortcut ]] || fail "a Start-menu shortcut without kullerfeld.exe"
    fi
    ;;
  listed)
    # One line an entry, "{ProductCode}|||Name", with Windows line ends.
    list=$("$wine_run" uninstaller --list | tr -d '\r')
    grep -qE '^\{[0-9A-F-]+\}\|\|\|Kullerfeld$' <<<"$list" || fail "Kullerfeld is not listed to uninstall:"$'\n'"$list"
    ;;
  run)
    if $with_window; then
      : "${KULLERFELD_VERSION:?the version the program must show}"
      shown=$("$wine_run" "$installed/kullerfeld.exe" --version)
      [[ ${shown%$'\r'} == "kullerfeld $KULLERFELD_VERSION" ]] || fail "--version shows \"$shown\""
    else
      cmake -DRUNNER="$wine_run" -DREPLAY="$installed/kullerfeld-replay.exe" \
            -DSCRIPT="$here/../replay/golden/from_stdin.replay" -P "$here/../replay/run_golden.cmake"
    fi
    ;;
  registered)
    $with_window || exit 0  # the file type comes with the window
    expect_registered "$target"
    expect_value "$classes\\.replay" "" "$progid"
    ;;
  uninstall)
    "$wine_run" msiexec /x "$windir/kullerfeld.msi" /qn
    [[ ! -e $installed ]] || fail "$installed is still there: $(ls -A "$installed")"
    [[ ! -e $shortcut ]] || fail "the Start-menu shortcut is still there"
    # Programs was made by the install (a fresh prefix has none).
    [[ ! -e $programs ]] || fail "$programs is still there"
    expect_unregistered
    # Nothing else had .replay here: its key goes with what was in it.
    ! reg_key_exists "$classes\\.replay" || fail "$classes\\.replay is still there"
    ;;
  other-default)
    $with_window || exit 0
    # Another program's default for this user, then for the machine: it
    # stays the default, and Kullerfeld is only offered beside it.
    for root in HKCU HKLM; do
      theirs="$root\\Software\\Classes\\.replay"
      "$wine_run" reg add "$theirs" /ve /d Other.Player /f >/dev/null
      msi_install "$windir/kullerfeld.msi"
      expect_registered "$target"
      expect_value "$theirs" "" Other.Player
      if [[ $root == HKLM ]]; then
        ! reg_value "$classes\\.replay" >/dev/null || fail "a user default for .replay beside the machine's"
      fi
      msi_uninstall "$windir/kullerfeld.msi"
      expect_unregistered
      expect_value "$theirs" "" Other.Player
      "$wine_run" reg delete "$theirs" /f >/dev/null
    done
    ;;
  upgrade)
    $with_window || exit 0
    # An older version of the same package: a product of its own (a code
    # and a package code of its own) with a lower version.
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    uuid() { tr a-z A-Z </proc/sys/kernel/random/uuid; }
    cp "$windir/kullerfeld.msi" "$work/older.msi"
    msibuild "$work/older.msi" -q "UPDATE \`Property\` SET \`Value\` = '{$(uuid)}' WHERE \`Property\` = 'ProductCode'"
    msibuild "$work/older.msi" -q "UPDATE \`Property\` SET \`Value\` = '0.0.1' WHERE \`Property\` = 'ProductVersion'"
    summary() { msiinfo suminfo "$work/older.msi" | sed -n "s/^$1: //p"; }
    msibuild "$work/older.msi" -s "$(summary Subject)" "$(summary Author)" "$(summary Template)" "{$(uuid)}"

    msi_install "$work/older.msi"
    expect_value "$classes\\.replay" "" "$progid"
    msi_install "$windir/kullerfeld.msi"
    list=$("$wine_run" uninstaller --list | tr -d '\r')
    [[ $(grep -c '|||Kullerfeld$' <<<"$list") -eq 1 ]] || fail "not one Kullerfeld after the upgrade:"$'\n'"$list"
    expect_registered "$target"
    expect_value "$classes\\.replay" "" "$progid"
    msi_install "$windir/kullerfeld.msi" REINSTALL=ALL REINSTALLMODE=omus
    expect_registered "$target"
    expect_value "$classes\\.replay" "" "$progid"
    msi_uninstall "$windir/kullerfeld.msi"
    expect_unregistered
    ;;
  by-hand)
    # The README's lines as a batch file (where %1 is written %%1, as it
    # says), for a folder with a space in its name.
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    folder='C:\My Games\Kullerfeld'
    readme=$windir/README.txt
    sed -n 's/^    \(reg add .*\)$/\1/p' "$readme" | sed -e 's/%1/%%1/g' -e "s/C:\\\\Games\\\\Kullerfeld/${folder//\\/\\\\}/g" >"$work/add.bat"
    sed -n 's/^    \(reg delete .*\)$/\1/p' "$readme" >"$work/undo.bat"
    [[ $(grep -c . "$work/add.bat") -eq 5 && $(grep -c . "$work/undo.bat") -eq 3 ]] ||
      fail "$readme has not 5 reg add and 3 reg delete lines"
    "$wine_run" cmd /c "Z:${work//\//\\}\\add.bat" >/dev/null || fail "the README's reg add lines failed"
    expect_registered "$folder\\kullerfeld.exe"
    expect_value "$classes\\.replay" "" "$progid"
    "$wine_run" cmd /c "Z:${work//\//\\}\\undo.bat" >/dev/null || fail "the README's reg delete lines failed"
    expect_unregistered
    ! reg_value "$classes\\.replay" >/dev/null || fail ".replay still has a default"
    ;;
  opens)
    $with_window || exit 0
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    msi_install "$windir/kullerfeld.msi"
    # Windows reads HKEY_CLASSES_ROOT as the user's classes over the
    # machine's; Wine 8 reads the machine's alone. So the file type the
    # package put in the user's classes is copied to the machine's here,
    # for Wine's Explorer to find it as Windows' does.
    for key in "$progid" .replay; do
      "$wine_run" reg copy "$classes\\$key" "HKLM\\Software\\Classes\\$key" /s /f >/dev/null ||
        fail "could not copy $classes\\$key to the machine's classes"
    done
    for name in session.replay 'Runde über den Rand.replay'; do
      cp "$here/../replay/golden/start.replay" "$work/$name"
      # start opens a file as Explorer does: by its type's open verb.
      "$wine_run" start /unix "$work/$name" || fail "start could not open $name"
      caption="Kullerfeld – $name"
      pattern="^$(sed 's/[].[^$*+?(){}|\\]/\\&/g' <<<"$caption")\$"
      found=$(wait_until 60 "a window captioned \"$caption\"" \
        eval 'xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1 | grep .') || true
      [[ -n $found ]] || fail "no window captioned \"$caption\" within 60 s; windows: $(
        for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do printf '[%s] ' "$(xdotool getwindowname "$id")"; done)"
    done
    # The players stay open: own-prefix.sh ends them with the prefix.
    ;;
  *)
    echo "usage: msi_test.sh install|listed|run|registered|uninstall|other-default|upgrade|by-hand|opens WINDOWS-DIR" >&2
    exit 2
    ;;
esac
