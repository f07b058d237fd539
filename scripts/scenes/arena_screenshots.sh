#!/bin/sh
# One picture of every arena, mid-fight in watch mode, into docs/screenshots/arenas/: a wide
# 1920x1080 one (<arena>.png) and a phone held upright (<arena>_tall.png, 540x960), which shows
# how the arena's sky and earth stretch past its layers on a narrow screen.
#   scripts/scenes/arena_screenshots.sh [build-dir]
# The arenas come in their id order (scripts/scenes/roster.py), so a new arena folder gets its
# picture at the next run; the same seed and moment every time, so the pictures only change
# when the game does.
set -e
cd "$(dirname "$0")/../.."
BIN="${1:-build}/src/app/cretaclash"
OUT=docs/screenshots/arenas
mkdir -p "$OUT"
LOG=$(mktemp)
trap 'rm -f "$LOG"' EXIT
ARENAS=$(python3 -B -c 'import sys; sys.path.insert(0, "scripts/scenes"); import roster; print(" ".join(roster.arenas()))')
id=0
for arena in $ARENAS; do
  "$BIN" --headless --scene DuelWatch --seed 3 --prefs :memory: --set-int "DuelArenaID=$id" \
    --screenshot "$OUT/$arena.png" --at 6.2 >/dev/null 2>>"$LOG"
  "$BIN" --headless --scene DuelWatch --seed 3 --prefs :memory: --set-int "DuelArenaID=$id" \
    --size 540x960 --screenshot "$OUT/${arena}_tall.png" --at 6.2 >/dev/null 2>>"$LOG"
  id=$((id + 1))
done
if grep 'one colour' "$LOG" >&2; then
  echo "arena_screenshots: a picture above shows nothing but the fade; take it later" >&2
  exit 1
fi
echo "arena_screenshots: $id arenas in $OUT"
