#!/usr/bin/env bash
# Installs the npm packages pinned in a package-lock.json: the page's
# (src/web: the GIF encoder and the WebM muxer its export inlines) and
# the browser tests' (tests/web: playwright-core, puppeteer-core and
# selenium-webdriver). None of them downloads a browser or a driver: the
# tests drive Debian's chromium, firefox-esr and WebKitGTK. Does nothing
# where they are in place.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
for dir in src/web tests/web; do
  cd "$root/$dir"
  if [[ -f node_modules/.package-lock.json ]] && cmp -s package-lock.json node_modules/.kullerfeld-lock; then
    continue
  fi
  echo "setup: installing the npm packages of $dir"
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
  cp package-lock.json node_modules/.kullerfeld-lock
done
