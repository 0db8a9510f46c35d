#!/usr/bin/env bash
# The browser tests: builds the web version (scripts/web.sh build), installs puppeteer-core from
# tests/web/package-lock.json into build/web-test, and runs every tests/web/*_test.mjs in
# Debian's chromium, headless (node runs the files side by side when it has the cores).
# Screenshots go to build/web-shots/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh build
modules=build/web-test
mkdir -p "$modules"
# npm ci only when the lock changed since the last install.
if ! cmp -s tests/web/package-lock.json "$modules/package-lock.json" || [ ! -d "$modules/node_modules" ]; then
  cp tests/web/package.json tests/web/package-lock.json "$modules/"
  (cd "$modules" && npm ci --no-audit --no-fund --loglevel=error)
fi
native=${HEXPOP_WEB_NATIVE:-build/web-native}
case "$native" in /*) ;; *) native=$PWD/$native ;; esac
HEXPOP_WEB_MODULES=$PWD/$modules HEXPOP_NATIVE_GAME=$native/hexpop node --test tests/web/*_test.mjs
