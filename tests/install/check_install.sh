#!/usr/bin/env bash
# The install and the .deb: every file in place, icons of the sizes they
# claim, a valid desktop entry and AppStream metainfo, and the package's
# section and library dependencies.
#
#   check_install.sh BUILD_DIR
set -u
build=$1
id=io.github.kullerfeld.Kullerfeld
passed=0
failed=0
check() {
  if eval "$2"; then echo "ok: $1"; passed=$((passed + 1)); else echo "FAILED: $1"; failed=$((failed + 1)); fi
}
files=(bin/kullerfeld share/applications/$id.desktop share/metainfo/$id.metainfo.xml
       share/icons/hicolor/scalable/apps/$id.svg)
for size in 32 48 64 128; do files+=(share/icons/hicolor/${size}x${size}/apps/$id.png); done

check_tree() {
  local root=$1 label=$2
  for f in "${files[@]}"; do check "$label holds $f" "[ -f '$root/$f' ]"; done
  check "$label: the program is executable" "[ -x '$root/bin/kullerfeld' ]"
  for size in 32 48 64 128; do
    check "$label: the ${size}x${size} icon is $size x $size pixels" \
      "[ \"\$(identify -format '%wx%h' '$root/share/icons/hicolor/${size}x${size}/apps/$id.png')\" = '${size}x${size}' ]"
  done
  check "$label: the 32 x 32 icon has at most 16 colours" \
    "[ \"\$(identify -format '%k' '$root/share/icons/hicolor/32x32/apps/$id.png')\" -le 16 ]"
  check "$label: the SVG icon reads as an image" "identify '$root/share/icons/hicolor/scalable/apps/$id.svg' >/dev/null 2>&1"
  check "$label: desktop-file-validate passes" "desktop-file-validate '$root/share/applications/$id.desktop'"
  check "$label: appstreamcli validate --no-net passes" \
    "appstreamcli validate --no-net '$root/share/metainfo/$id.metainfo.xml' >/dev/null"
}

stage=$(mktemp -d)
cmake --install "$build" --prefix "$stage/usr" >/dev/null
check_tree "$stage/usr" "the staged install"

packages=$(mktemp -d)
(cd "$build" && cpack -G DEB -B "$packages" >/dev/null)
deb=$(ls "$packages"/*.deb 2>/dev/null | head -n 1)
check "CPack builds a .deb" "[ -n '$deb' ]"
if [ -n "$deb" ]; then
  check "the package's section is games" "[ \"\$(dpkg-deb -f '$deb' Section)\" = games ]"
  check "its dependencies come from the shared libraries" "dpkg-deb -f '$deb' Depends | grep -q libqt6widgets6"
  root=$(mktemp -d)
  dpkg-deb -x "$deb" "$root"
  check_tree "$root/usr" "the .deb"
fi
rm -rf "$stage" "$packages" "${root:-}"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
