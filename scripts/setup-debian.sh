#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Kullerfeld
# need and that this machine lacks. Checks first; installs only what is
# missing and says what that is.
set -euo pipefail

packages=(
  g++ make cmake pkgconf            # toolchain
  libgtest-dev libgmock-dev         # unit tests
  libbenchmark-dev                  # micro-benchmarks
  libfmt-dev libfast-float-dev      # printing and reading numbers, the same in every build
  librapidcheck-dev                 # property tests over generated event sequences
  clang-14 libclang-rt-14-dev       # libFuzzer with address and undefined-behaviour sanitizers
  qt6-base-dev                      # the window: Qt 6 Widgets, Qt Test
  libavformat-dev libavcodec-dev libavfilter-dev libswscale-dev libavutil-dev  # FFmpeg: a recording exported as a GIF or a video
  libwebp-dev                       # an exported animated WebP read back by the export's tests
  xvfb xauth                        # a virtual X server for tests and display-less runs
  openbox                           # a small window manager, so that minimise and restore happen
  xdotool                           # real pointer events from outside, for the end-to-end test
  tmux                              # a real terminal to type Ctrl+C into, for the Windows console test
  dbus-daemon at-spi2-core python3-pyatspi  # the player's bar read as a screen reader reads it
  imagemagick                       # the screenshot of a display-less run
  valgrind                          # instructions per tick, memory checks
  desktop-file-utils appstream      # checks of the desktop entry and the AppStream metainfo
  dpkg-dev                          # the .deb's dependencies from its shared libraries
  weston qt6-wayland                # the window on a real Wayland compositor
  emscripten                        # the page and the replay tool in WebAssembly (make web)
  node-terser                       # minifies the page's own scripts
  chromium                          # the page's tests in a real browser
  firefox-esr                       # the page's main tests in Firefox (WebDriver BiDi)
  webkit2gtk-driver                 # and in WebKitGTK: WebKitWebDriver with its MiniBrowser
  g++-mingw-w64-x86-64-posix        # the Windows programs (make windows), cross-compiled
  googletest                        # GoogleTest's source, built for the Windows tests
  wine                              # the Windows programs and their tests, run on Linux
  wixl msitools zip                 # the Windows .msi (wixl builds it) and .zip
  libxcb-xtest0-dev libxcb-damage0-dev  # the drag-latency benchmark: pointer moves sent, screen damage watched
  x11-utils python3-numpy           # the Windows window's end-to-end test: its X window, its pixels
  shared-mime-info xdg-utils libglib2.0-bin  # the recordings' MIME type: its database, xdg-mime, gio open
)

# Node.js runs the WebAssembly replay tool and the browser tests. A Node.js
# from elsewhere may already be here, with its own npm, which Debian's npm
# package would conflict with: each is installed only when its command is
# missing.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  echo "setup: all needed Debian packages are installed"
  exit 0
fi

echo "setup: installing missing Debian packages: ${missing[*]}"
sudo=""
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "setup: not root and no sudo; install as root: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${missing[@]}"
