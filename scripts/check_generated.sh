#!/usr/bin/env bash
# Runs every content generator on a copy of scripts/ and content/ in a temporary folder and
# fails when any generated file differs from the one in content/: generated files are changed
# through their generator, never by hand, and both are committed together.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cp -r "$root/scripts" "$root/content" "$tmp/"
# The generators find the content folder from their own location, so they write into the copy.
export PYTHONDONTWRITEBYTECODE=1
for gen in art/gen_art.py content/gen_content.py scenes/gen_scenes.py sound/gen_sounds.py \
  sound/gen_music.py; do
  python3 "$tmp/scripts/$gen" > /dev/null
done
if ! diff -r -q "$root/content" "$tmp/content"; then
  echo "generated content is out of date: re-run the generators above and commit their output" >&2
  exit 1
fi
echo "generated content matches its generators"
