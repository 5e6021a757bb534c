#!/usr/bin/env bash
# own-prefix.sh COMMAND [ARG...]: runs COMMAND with WINEPREFIX set to a copy
# of its own of the run's untouched prefix ($WINEPREFIX.pristine, made by
# wine-prefix.sh), and ends that copy's Wine server and removes it after.
#
# Wine shows every window of a prefix on the X display its server started
# with; a test with a display of its own (own-display.sh) therefore needs a
# prefix of its own, or its windows would go to another test's display, or
# to none.
set -uo pipefail
if [[ $# -eq 0 || -z ${WINEPREFIX:-} || ! -d $WINEPREFIX.pristine ]]; then
  echo "usage: WINEPREFIX=DIR own-prefix.sh COMMAND [ARG...] (with DIR.pristine made by wine-prefix.sh)" >&2
  exit 2
fi
own=$(mktemp -d "${TMPDIR:-/tmp}/kullerfeld-wine.XXXXXX")
cp -a "$WINEPREFIX.pristine/." "$own"
export WINEPREFIX=$own
"$@"
status=$?
wineserver -k >/dev/null 2>&1
rm -rf "$own"
exit $status
