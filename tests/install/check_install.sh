#!/usr/bin/env bash
# The install and the .deb: every file in place, icons of the sizes they
# claim, a valid desktop entry and AppStream metainfo, and the package's
# section and dependencies. Then the desktop as a file manager sees it, with
# the installed tree as the only data beside the system's: a recording is of
# the recordings' type by its name and by its first line, and opening one
# starts the installed kullerfeld playing it, in a window named for it.
#
#   check_install.sh BUILD_DIR      (on an X display: support/own-display.sh)
set -u
build=$1
source "$(dirname "$0")/../windows/waits.sh"
id=io.github.kullerfeld.Kullerfeld
type=application/x-kullerfeld-replay
passed=0
failed=0
check() {
  if eval "$2"; then echo "ok: $1"; passed=$((passed + 1)); else echo "FAILED: $1"; failed=$((failed + 1)); fi
}
files=(bin/kullerfeld share/applications/$id.desktop share/metainfo/$id.metainfo.xml
       share/icons/hicolor/scalable/apps/$id.svg share/mime/packages/$id.xml
       share/icons/hicolor/scalable/mimetypes/${type/\//-}.svg)
for size in 32 48 64 128; do files+=(share/icons/hicolor/${size}x${size}/apps/$id.png); done
for size in 16 32 48 64 128; do files+=(share/icons/hicolor/${size}x${size}/mimetypes/${type/\//-}.png); done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

check_tree() {
  local root=$1 label=$2
  for f in "${files[@]}"; do check "$label holds $f" "[ -f '$root/$f' ]"; done
  check "$label: the program is executable" "[ -x '$root/bin/kullerfeld' ]"
  local context name size png
  for png in "${files[@]}"; do
    [[ $png == *.png ]] || continue
    size=${png#share/icons/hicolor/}
    size=${size%%x*}
    check "$label: $png is $size x $size pixels" \
      "[ \"\$(identify -format '%wx%h' '$root/$png')\" = '${size}x${size}' ]"
  done
  for context in apps/$id mimetypes/${type/\//-}; do
    check "$label: the 32 x 32 ${context%%/*} icon has at most 16 colours" \
      "[ \"\$(identify -format '%k' '$root/share/icons/hicolor/32x32/$context.png')\" -le 16 ]"
    check "$label: the scalable ${context%%/*} icon reads as an image" \
      "identify '$root/share/icons/hicolor/scalable/$context.svg' >/dev/null 2>&1"
  done
  check "$label: desktop-file-validate passes" "desktop-file-validate '$root/share/applications/$id.desktop'"
  check "$label: appstreamcli validate --no-net passes" \
    "appstreamcli validate --no-net '$root/share/metainfo/$id.metainfo.xml' >/dev/null"
}

# The desktop with `prefix` installed and its MIME caches made: what type a
# recording is, which program opens it, and that opening one plays it.
check_desktop() {
  local prefix=$1 label=$2
  local home=$scratch/home-${label//[^a-z]/}
  mkdir -p "$home/data" "$home/config"
  local desktop=(env XDG_DATA_DIRS="$prefix/share:/usr/share" XDG_DATA_HOME="$home/data"
                 XDG_CONFIG_HOME="$home/config" XDG_CONFIG_DIRS="$home/config" XDG_CURRENT_DESKTOP=GNOME
                 PATH="$prefix/bin:$PATH" LC_ALL=C.UTF-8)
  check "$label: the MIME database knows $type" "[ -f '$prefix/share/mime/${type}.xml' ]"
  check "$label: the desktop entries' MIME cache names the program for it" \
    "grep -qx '$type=$id.desktop;' '$prefix/share/applications/mimeinfo.cache'"
  local name got
  for name in session.replay "bug 42.rec"; do
    got=$("${desktop[@]}" xdg-mime query filetype "$samples/$name" 2>/dev/null)
    check "$label: xdg-mime says '$name' is $type (got '$got')" "[ '$got' = '$type' ]"
  done
  got=$("${desktop[@]}" xdg-mime query filetype "$samples/notes.rec" 2>/dev/null)
  check "$label: a text file of another first line is not a recording (got '$got')" "[ '$got' = text/plain ]"
  got=$("${desktop[@]}" gio info -a standard::icon "$samples/session.replay" 2>/dev/null | grep standard::icon)
  check "$label: a recording shows the recordings' icon" "[[ '$got' == *'${type/\//-}'* ]]"
  got=$("${desktop[@]}" xdg-mime query default "$type" 2>/dev/null)
  check "$label: the program opens recordings by default (got '$got')" "[ '$got' = '$id.desktop' ]"
  for name in "zweite Sitzung ü.replay" "-dash.replay" "bug 42.rec"; do
    check "$label: gio open '$name' plays it in a window named for it" \
      "opens '$prefix' \"\$samples/$name\" 'Kullerfeld – $name'"
  done
}

# The window named exactly CAPTION, once it shows.
window_named() {  # CAPTION
  local window name
  for window in $(xdotool search --name '^Kullerfeld ' 2>/dev/null); do
    name=$(LC_ALL=C.UTF-8 xprop -id "$window" _NET_WM_NAME 2>/dev/null)
    [[ $name == "_NET_WM_NAME(UTF8_STRING) = \"$1\"" ]] && { echo "$window"; return 0; }
  done
  return 1
}
# opens PREFIX FILE CAPTION: gio opens FILE, and a window of the installed
# program with exactly that caption shows; that program is ended again.
opens() {
  local prefix=$1 file=$2 caption=$3
  "${desktop[@]}" gio open "$file" 2>"$scratch/gio.err" || { cat "$scratch/gio.err"; return 1; }
  local window pid exe
  if ! window=$(wait_until 20 "a window named \"$caption\"" window_named "$caption"); then
    echo "  no window named \"$caption\"; windows: $(for w in $(xdotool search --name Kullerfeld); do xprop -id "$w" _NET_WM_NAME; done)"
    return 1
  fi
  pid=$(xdotool getwindowpid "$window")
  exe=$(readlink "/proc/$pid/exe")
  kill "$pid"
  wait_until 20 "the program that showed it to end" ended "$pid" || return 1
  [[ $exe == "$prefix/bin/kullerfeld" ]] || { echo "  the window came from $exe"; return 1; }
}

# A recording as the real program makes one, under names a file manager may
# hand over, and a text file that is not one.
stage=$scratch/stage
cmake --install "$build" --prefix "$stage/usr" >/dev/null
samples=$scratch/samples
mkdir -p "$samples"
"$stage/usr/bin/kullerfeld" --record "$samples/session.replay" &
recorder=$!
wait_until 20 "the program's window" xdotool search --name '^Kullerfeld$' >/dev/null
# Its first lines handed over: the program runs its frames.
wait_until 20 "the first lines of its recording" test -s "$samples/session.replay"
kill -TERM $recorder
ends_within $recorder 20
check "the program records a session" "[ -s '$samples/session.replay' ]"
for name in "zweite Sitzung ü.replay" "-dash.replay" "bug 42.rec"; do cp "$samples/session.replay" "$samples/$name"; done
printf '# Notes\nwindow 1 2 3 4\n' >"$samples/notes.rec"

check_tree "$stage/usr" "the staged install"
check_desktop "$stage/usr" "the staged install"

packages=$scratch/packages
(cd "$build" && cpack -G DEB -B "$packages" >/dev/null)
deb=$(ls "$packages"/*.deb 2>/dev/null | head -n 1)
check "CPack builds a .deb" "[ -n '$deb' ]"
if [ -n "$deb" ]; then
  check "the package's section is games" "[ \"\$(dpkg-deb -f '$deb' Section)\" = games ]"
  check "its dependencies come from the shared libraries" "dpkg-deb -f '$deb' Depends | grep -q libqt6widgets6"
  if [ -x "$build/kullerfeld-export-check" ]; then  # built with FFmpeg: the export's libraries too
    check "it depends on FFmpeg's libraries" \
      "dpkg-deb -f '$deb' Depends | grep -q libavcodec && dpkg-deb -f '$deb' Depends | grep -q libavfilter"
  fi
  check "it recommends what updates the MIME caches on their triggers" \
    "dpkg-deb -f '$deb' Recommends | grep -q 'shared-mime-info' && dpkg-deb -f '$deb' Recommends | grep -q 'desktop-file-utils'"
  check "it runs no scripts of its own" "! dpkg-deb --ctrl-tarfile '$deb' | tar -t | grep -Eq 'postinst|prerm|postrm|preinst'"
  root=$scratch/root
  dpkg-deb -x "$deb" "$root"
  check "it holds no MIME caches of its own" \
    "[ ! -e '$root/usr/share/mime/mime.cache' ] && [ ! -e '$root/usr/share/applications/mimeinfo.cache' ]"
  check_tree "$root/usr" "the .deb"
  # What the triggers of shared-mime-info and desktop-file-utils run.
  update-mime-database "$root/usr/share/mime"
  update-desktop-database -q "$root/usr/share/applications"
  check_desktop "$root/usr" "the .deb"
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
