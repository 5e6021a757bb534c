#!/usr/bin/env bash
# Installs the npm packages of the browser tests (playwright-core,
# puppeteer-core and selenium-webdriver, pinned in
# tests/web/package-lock.json). None of them downloads a browser or a
# driver: the tests drive Debian's chromium, firefox-esr and WebKitGTK.
# Does nothing when they are in place.
set -euo pipefail
cd "$(dirname "$0")/../tests/web"
if [[ -f node_modules/.package-lock.json ]] && cmp -s package-lock.json node_modules/.kullerfeld-lock; then
  exit 0
fi
echo "setup: installing the browser tests' npm packages"
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
cp package-lock.json node_modules/.kullerfeld-lock
