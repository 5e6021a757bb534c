#!/usr/bin/env bash
# cold-caches.sh [--load] [--repeat N] COMMAND [ARG...]
#
# Runs COMMAND as on a machine where nothing has run yet: every cache and
# setting that the tests' programs keep for the user starts empty (Mesa's
# shader cache, GStreamer's registry, fontconfig's cache, the browsers'
# caches and settings, Qt's and WebKit's), so that each first start pays
# what it pays on a fresh machine. The developer's own folders are left as
# they are: COMMAND gets new, empty XDG folders of its own, removed after it.
#
#   --load      as many busy processes beside COMMAND as there are cores
#   --repeat N  COMMAND N times, each with caches of its own; stops at the
#               first that fails
#
#   scripts/cold-caches.sh make test
#   scripts/cold-caches.sh --repeat 10 ctest --preset dev -R web.engines
set -uo pipefail

load=0
repeat=1
while [[ $# -gt 0 ]]; do
  case $1 in
    --load) load=1; shift ;;
    --repeat) repeat=$2; shift 2 ;;
    --) shift; break ;;
    -*) echo "cold-caches.sh: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
if [[ $# -eq 0 || ! $repeat =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: cold-caches.sh [--load] [--repeat N] COMMAND [ARG...]" >&2
  exit 2
fi

busy=()
homes=()
finish() {
  [[ ${#busy[@]} -gt 0 ]] && kill "${busy[@]}" 2>/dev/null
  [[ ${#homes[@]} -gt 0 ]] && rm -rf "${homes[@]}"
}
trap finish EXIT
if [[ $load -eq 1 ]]; then
  for _ in $(seq "$(nproc)"); do
    (while :; do :; done) &
    busy+=($!)
  done
  echo "cold-caches: ${#busy[@]} busy processes beside the command"
fi

for run in $(seq "$repeat"); do
  home=$(mktemp -d "${TMPDIR:-/tmp}/kullerfeld-cold-XXXXXX")
  homes+=("$home")
  mkdir -p "$home/cache" "$home/config" "$home/data" "$home/state"
  echo "cold-caches: run $run of $repeat with empty caches in $home"
  XDG_CACHE_HOME=$home/cache XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_STATE_HOME=$home/state \
    "$@"
  status=$?
  if [[ $status -ne 0 ]]; then
    echo "cold-caches: run $run of $repeat failed with status $status"
    exit $status
  fi
  rm -rf "$home"
done
echo "cold-caches: $repeat of $repeat runs passed"
