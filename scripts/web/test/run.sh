#!/usr/bin/env bash
# make web-test: the built page (build-web/dist, from make web) played in headless Chromium
# with real touch events; scripts/web/test/web_test.mjs has the checks. It needs node and
# Debian's chromium (scripts/web/install-deps-web.sh) and nothing from npm: the browser is
# driven over its DevTools pipe with node's own modules.
#   WEB_SCREENSHOTS=docs/screenshots  where the web-*.png pictures go (default build-web/screenshots)
#   WEB_SIZE=960x540                  the page's size in CSS pixels
#   CHROMIUM=/path/to/chromium        another browser binary
set -euo pipefail

root=$(cd "$(dirname "$0")/../../.." && pwd)
dist=${WEB_DIST:-$root/build-web/dist}
size=${WEB_SIZE:-960x540}
shots=${WEB_SCREENSHOTS:-$root/build-web/screenshots}

for tool in node python3 "${CHROMIUM:-chromium}"; do
  command -v "$tool" >/dev/null || { echo "web-test: $tool not found (scripts/web/install-deps-web.sh)" >&2; exit 1; }
done
[ -f "$dist/index.html" ] && [ -f "$dist/game.wasm" ] || { echo "web-test: no build in $dist (make web)" >&2; exit 1; }

start=$(date +%s)
node "$root/scripts/web/test/web_test.mjs" --dist "$dist" --screenshots "$shots" \
  --report "$root/build-web/web-test-report.json" --width "${size%x*}" --height "${size#*x}"
echo "web-test: $(( $(date +%s) - start )) s in the browser"
