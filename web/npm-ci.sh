#!/usr/bin/env bash
# Installs web/package-lock.json's packages into web/node_modules (the closure compiler for
# web/build.sh, playwright-core for the browser test; never a browser download), again only
# when the lock file changed since the last install.
set -euo pipefail
cd "$(dirname "$0")"
if ! command -v npm >/dev/null; then
  echo "No npm: install Node.js and npm (Debian: apt-get install nodejs npm)" >&2
  exit 1
fi
if [ ! -f node_modules/.package-lock.json ] || ! cmp -s package-lock.json node_modules/.parkline-lock; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
  cp package-lock.json node_modules/.parkline-lock
fi
