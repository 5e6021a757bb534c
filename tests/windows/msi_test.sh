#!/usr/bin/env bash
# kullerfeld.msi under Wine, one step (one Wine start) a call, in the prefix
# $WINEPREFIX:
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
#   msi_test.sh uninstall WINDOWS-DIR  msiexec /x: programs, shortcut and the
#                                      folders made for them gone
# WINDOWS-DIR is the Windows build (make windows), with kullerfeld.msi.
set -euo pipefail

step=$1
windir=$2
here=$(cd "$(dirname "$0")" && pwd)
wine_run=$here/wine-run.sh
: "${WINEPREFIX:?the Wine prefix to install into}"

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
  uninstall)
    "$wine_run" msiexec /x "$windir/kullerfeld.msi" /qn
    [[ ! -e $installed ]] || fail "$installed is still there: $(ls -A "$installed")"
    [[ ! -e $shortcut ]] || fail "the Start-menu shortcut is still there"
    # Programs was made by the install (a fresh prefix has none).
    [[ ! -e $programs ]] || fail "$programs is still there"
    ;;
  *)
    echo "usage: msi_test.sh install|listed|run|uninstall WINDOWS-DIR" >&2
    exit 2
    ;;
esac
