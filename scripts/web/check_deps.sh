#!/usr/bin/env bash
# Links a small program against the browser build's libraries (scripts/web/build_deps.sh) with
# the same find_package calls as the game, runs it in node and fails when any library does not
# load a real content file, font or row.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/web/deps_folder.sh"
deps=$web_deps
prefix=$deps/prefix
bdir=$deps/check
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
svg=$root/content/art/ui/icon_right.svg
json=$root/content/project.json

emcmake cmake -S "$root/scripts/web/deps_check" -B "$bdir" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" >"$bdir.configure.log" 2>&1 \
  || { tail -n 30 "$bdir.configure.log" >&2; exit 1; }
cmake --build "$bdir" -j"${JOBS:-5}" >"$bdir.build.log" 2>&1 || { tail -n 30 "$bdir.build.log" >&2; exit 1; }
# Emscripten 3.1.6's loader prefers fetch() when there is one, and node's cannot open a plain
# file path.
node --no-experimental-fetch "$bdir/deps_check.js" "$svg" "$font" "$json"
