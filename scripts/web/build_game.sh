#!/usr/bin/env bash
# `make web`: compiles the game with emscripten against the libraries build_deps.sh made and
# puts everything a static web server needs into build-web/dist/ (see README.md here).
#
#   CRETACLASH_WEB_DEPS  the libraries' folder (default: the per-user cache, deps_folder.sh)
#   JOBS                 parallel compile jobs (default 5)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/web/deps_folder.sh"
prefix=$web_deps/prefix
out=$root/build-web
bdir=$out/game
dist=$out/dist
shell=$root/scripts/web/shell
jobs=${JOBS:-5}
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

mkdir -p "$out"
[ -d "$prefix/lib" ] || { echo "build_game: no libraries in $prefix; run make web-deps" >&2; exit 1; }

emcmake cmake -S "$root" -B "$bdir" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DCRETACLASH_BUILD_TESTS=OFF -DCRETACLASH_BUILD_BENCH=OFF \
  -DCRETACLASH_WERROR="${WERROR:-OFF}" >"$out/game.configure.log" 2>&1 \
  || { tail -n 30 "$out/game.configure.log" >&2; exit 1; }
cmake --build "$bdir" --target cretaclash -j"$jobs"

rm -rf "$dist" && mkdir -p "$dist"
cp "$bdir/src/app/game.js" "$bdir/src/app/game.wasm" "$bdir/src/app/game.data" "$dist/"
if [ -d "$shell" ]; then cp -r "$shell/." "$dist/"; fi
[ -e "$dist/index.html" ] || cp "$root/scripts/web/minimal.html" "$dist/index.html"
echo "build_game: $dist"
ls -l "$dist"
