#!/usr/bin/env bash
# Builds the libraries the game links against for the browser, once, with emscripten: fetches
# Debian's source packages (apt-get source, after scripts/web/install-deps-web.sh has added the
# deb-src entry), unpacks them with Debian's patches applied, and installs static libraries into
# one prefix that the web build of the game points CMake at. A package whose stamp exists is
# skipped, so a second run only rebuilds what failed or was removed.
#
#   CRETACLASH_WEB_DEPS  cache folder (default: the per-user cache, see deps_folder.sh)
#   JOBS                 parallel compile jobs (default 5)
#   Arguments            package names to build (default: all, in dependency order)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
. "$here/deps_folder.sh"
deps=$web_deps
src=$web_deps_sources
work=$deps/build
prefix=$deps/prefix
stamps=$deps/stamps
jobs=${JOBS:-5}
mkdir -p "$src" "$work" "$prefix" "$stamps"

# Emscripten's optimizer imports acorn; a node that is not Debian's own does not look in
# Debian's module folder by itself.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

for tool in emcmake emcc emar apt-get dpkg-source tclsh; do
  command -v "$tool" >/dev/null || {
    echo "build_deps: $tool not found; run scripts/web/install-deps-web.sh first" >&2
    exit 1
  }
done

all=("${web_deps_packages[@]}")
if [ $# -gt 0 ]; then wanted=("$@"); else wanted=("${all[@]}"); fi

log() { echo "build_deps: $*"; }

# Prints the unpacked source folder of a Debian source package (downloaded and unpacked on first
# use); everything else it says goes to stderr. The download folder is shared by every cache
# folder, so the version is part of every name in it.
# apt-get checks the files against the signed archive index; dpkg-source checks them against the
# .dsc and applies Debian's patches.
fetch() {
  local pkg=$1 version want dsc dir
  version=$(web_deps_version "$pkg")
  want=$pkg${version:+=$version}
  dsc=$src/${pkg}_${version#*:}.dsc
  [ -n "$version" ] || dsc=$(ls "$src"/"${pkg}"_*.dsc 2>/dev/null | sort -V | tail -n1 || true)
  if [ ! -e "$dsc" ]; then
    (cd "$src" && apt-get source --download-only -qq "$want" 2>&1 | { grep -v 'unsandboxed as root' || true; }) >&2
    [ -n "$version" ] || dsc=$(ls "$src"/"${pkg}"_*.dsc 2>/dev/null | sort -V | tail -n1 || true)
    [ -e "$dsc" ] || { echo "build_deps: apt-get source $want gave no .dsc" >&2; return 1; }
  fi
  dir=${dsc%.dsc}
  if [ ! -d "$dir" ]; then
    (cd "$src" && dpkg-source -x -q "$(basename "$dsc")" "$dir" 2>&1 | { grep -v '^gpgv:\|^dpkg-source: info' || true; }) >&2
  fi
  [ -d "$dir" ] || { echo "build_deps: unpacking $dsc did not give $dir" >&2; return 1; }
  echo "$dir"
}

# emcmake cmake configure + build + install of one source package's CMake project into the prefix.
cmake_build() {
  local name=$1 srcdir
  shift
  srcdir=$(fetch "$name") || return 1
  local bdir=$work/$name
  rm -rf "$bdir"
  emcmake cmake -S "$srcdir" -B "$bdir" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$bdir.configure.log" 2>&1 \
    || { tail -n 30 "$bdir.configure.log" >&2; return 1; }
  cmake --build "$bdir" -j"$jobs" >"$bdir.build.log" 2>&1 || { tail -n 30 "$bdir.build.log" >&2; return 1; }
  cmake --install "$bdir" >"$bdir.install.log" 2>&1 || { tail -n 30 "$bdir.install.log" >&2; return 1; }
  # Installed: only the logs are worth keeping in the cache.
  rm -rf "$bdir"
}

build_freetype() {
  # Only the TrueType/OpenType loader and rasteriser the text needs: no compressed fonts, no
  # PNG glyphs, no HarfBuzz.
  cmake_build freetype \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_libsdl2() {
  # The browser has no threads without cross-origin isolation, so SDL is built without them;
  # every desktop audio/video backend is off (SDL picks the emscripten ones itself).
  cmake_build libsdl2 \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_UNINSTALL=ON \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF \
    -DSDL_DBUS=OFF -DSDL_IBUS=OFF -DSDL_X11=OFF -DSDL_WAYLAND=OFF -DSDL_RPI=OFF -DSDL_KMSDRM=OFF \
    -DSDL_VULKAN=OFF -DSDL_OFFSCREEN=OFF -DSDL_ALSA=OFF -DSDL_JACK=OFF -DSDL_ESD=OFF \
    -DSDL_PIPEWIRE=OFF -DSDL_PULSEAUDIO=OFF -DSDL_ARTS=OFF -DSDL_NAS=OFF -DSDL_SNDIO=OFF \
    -DSDL_OSS=OFF -DSDL_LIBSAMPLERATE=OFF -DSDL_HIDAPI=OFF -DSDL_DISKAUDIO=OFF \
    -DSDL_SYSTEM_ICONV=OFF -DSDL_ASSEMBLY=OFF
}

build_libsdl2-image() {
  # PNG and JPEG through the built-in stb loader, SVG through SDL_image's own nanosvg.
  # "Vendored" so that the installed CMake config does not go looking for a libpng and a
  # libjpeg the stb loader does not use (nothing vendored is built: every such format is off).
  cmake_build libsdl2-image \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_VENDORED=ON -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_SVG=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
    -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_BMP=ON
}

build_libsdl2-ttf() {
  # Against the FreeType built above, not a system one.
  cmake_build libsdl2-ttf \
    -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
    -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" \
    -DFREETYPE_INCLUDE_DIR_ft2build="$prefix/include/freetype2" \
    -DFREETYPE_INCLUDE_DIR_freetype2="$prefix/include/freetype2"
}

build_libsdl2-mixer() {
  # The game mixes its own sounds and music and hands SDL_mixer WAV and Ogg only; Ogg goes
  # through the bundled stb_vorbis.
  cmake_build libsdl2-mixer \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_CMD=OFF
}

build_box2d() {
  cmake_build box2d \
    -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}

build_nlohmann-json3() {
  cmake_build nlohmann-json3 -DJSON_BuildTests=OFF -DJSON_Install=ON
}

build_sqlite3() {
  # Debian ships SQLite's full source tree; its build writes the single-file amalgamation with
  # tclsh (host tools only), which is then compiled with emcc. Single-threaded: the browser
  # build has no threads.
  local srcdir bdir
  srcdir=$(fetch sqlite3) || return 1
  bdir=$work/sqlite3
  rm -rf "$bdir" && mkdir -p "$bdir"
  (cd "$bdir" && "$srcdir/configure" --disable-tcl >"$bdir.configure.log" 2>&1 \
    && make -j"$jobs" sqlite3.c >"$bdir.amalgamation.log" 2>&1) \
    || { tail -n 30 "$bdir.configure.log" "$bdir.amalgamation.log" >&2 2>/dev/null; return 1; }
  (cd "$bdir" && emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 \
    -c sqlite3.c -o sqlite3.o && emar rcs libsqlite3.a sqlite3.o) >"$bdir.build.log" 2>&1 \
    || { tail -n 30 "$bdir.build.log" >&2; return 1; }
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$bdir/libsqlite3.a" "$prefix/lib/"
  cp "$bdir/sqlite3.h" "$bdir/sqlite3ext.h" "$prefix/include/"
  rm -rf "$bdir"
}

failed=()
for pkg in "${wanted[@]}"; do
  if [ -e "$stamps/$pkg" ]; then
    log "$pkg: already built ($(cat "$stamps/$pkg"))"
    continue
  fi
  log "$pkg: building"
  start=$(date +%s)
  if "build_$pkg"; then
    took=$(($(date +%s) - start))
    echo "built in ${took} s on $(date -u +%FT%TZ)" >"$stamps/$pkg"
    echo "$pkg ${took}s" >>"$deps/timings.txt"
    log "$pkg: built in ${took} s"
  else
    log "$pkg: FAILED after $(($(date +%s) - start)) s (logs in $work)"
    failed+=("$pkg")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "build_deps: failed: ${failed[*]}" >&2
  exit 1
fi
log "all built into $prefix"
