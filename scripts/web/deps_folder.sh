# Sourced by the browser build's scripts: sets web_deps to the folder of the built libraries and
# web_deps_sources to where the downloaded source packages are kept.
#
# CRETACLASH_WEB_DEPS names the folder outright. Otherwise it is in the per-user cache, so that
# every checkout (and every CI run on a fresh clone) shares one build: the folder is named after
# what decides its contents, the build script, the compiler and the Debian source versions, so
# a change to any of them builds into a new folder instead of mixing with an old one.
web_deps_packages=(freetype libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer box2d sqlite3 nlohmann-json3)

# The version of a source package apt-get source picks: the newest the source indices list.
web_deps_version() {
  apt-cache showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n1
}

web_deps_key() {
  local here pkg
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  {
    cat "$here/build_deps.sh"
    emcc --version 2>/dev/null | head -n1
    for pkg in "${web_deps_packages[@]}"; do
      echo "$pkg $(web_deps_version "$pkg")"
    done
  } | sha256sum | cut -c1-16
}

if [ -n "${CRETACLASH_WEB_DEPS:-}" ]; then
  web_deps=$CRETACLASH_WEB_DEPS
  web_deps_sources=$web_deps/src
else
  web_deps_cache=${XDG_CACHE_HOME:-$HOME/.cache}
  # The XDG rules say a relative XDG_CACHE_HOME is to be ignored.
  [ "${web_deps_cache#/}" != "$web_deps_cache" ] || web_deps_cache=$HOME/.cache
  web_deps=$web_deps_cache/cretaclash/web-deps/$(web_deps_key)
  web_deps_sources=$web_deps_cache/cretaclash/web-deps/src
fi
