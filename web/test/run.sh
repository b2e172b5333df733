#!/usr/bin/env bash
# Runs the browser test against web/dist/ (build it first with web/build.sh). Installs what the
# test needs: Debian's Chromium when no Chromium is on PATH (as root; otherwise it prints the
# command), and playwright-core from web/package-lock.json (never a browser download).
set -euo pipefail
web="$(cd "$(dirname "$0")/.." && pwd)"

if [ -z "${PARKLINE_CHROMIUM:-}" ] && ! command -v chromium >/dev/null && ! command -v chromium-browser >/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: chromium"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends chromium >/dev/null
  else
    echo "No Chromium: run sudo apt-get update && sudo apt-get install -y chromium" >&2
    exit 1
  fi
fi
"$web/npm-ci.sh"
cd "$web"
# One file after the other: each starts its own Chromium, and CI may have two cores.
exec node --test --test-concurrency=1 --test-reporter=spec test/server.test.js test/browser.test.js test/store.test.js test/app.test.js
