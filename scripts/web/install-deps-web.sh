#!/usr/bin/env bash
# Installs what the browser build needs on top of scripts/install-deps.sh: the emscripten
# compiler, Debian's acorn (emscripten's JavaScript optimizer imports it), Chromium to run the
# build headless, and tcl, which SQLite's source tree needs to produce its single-file
# amalgamation. The libraries themselves come from Debian's source packages, so this also adds a
# deb-src entry for the suites the machine already uses. Run as root or with sudo.
# Quick no-op when everything is already present.
set -euo pipefail

packages=(emscripten node-acorn chromium tcl dpkg-dev)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

need_update=0
binary_list=/etc/apt/sources.list.d/debian.sources
source_list=/etc/apt/sources.list.d/debian-src.sources
if [ ! -e "$source_list" ] && ! grep -rqs '^\s*\(Types:.*deb-src\|deb-src\)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  # Same mirror, suites and key as the binary packages, so source and binary versions match.
  signed_by=/usr/share/keyrings/debian-archive-keyring.gpg
  if [ -r "$binary_list" ]; then
    found=$(sed -n 's/^Signed-By:[[:space:]]*//p' "$binary_list" | head -n1)
    [ -n "$found" ] && signed_by=$found
  fi
  echo "install-deps-web: adding $source_list"
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: %s\n' \
    "$signed_by" | "${sudo_cmd[@]}" tee "$source_list" >/dev/null
  need_update=1
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ $need_update -eq 1 ] || [ ${#missing[@]} -gt 0 ]; then
  "${sudo_cmd[@]}" apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps-web: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
