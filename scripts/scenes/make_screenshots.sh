#!/bin/sh
# Renders the README screenshots (1920x1080) from the game binary in a build folder:
#   scripts/scenes/make_screenshots.sh [build-dir]
# The fights replay the scripted touches of the end-to-end tests, so every run shows the same
# frames.
set -e
cd "$(dirname "$0")/../.."
BIN="${1:-build-scenes}/src/app/cretaclash"
OUT=docs/screenshots
DATA=tests/e2e/data
mkdir -p "$OUT"
LOG=$(mktemp)
TRACE=$(mktemp)
trap 'rm -f "$LOG" "$TRACE"' EXIT
"$BIN" --headless --scene Menu --prefs :memory: --screenshot "$OUT/menu.png" --at 1.5 \
  >/dev/null 2>>"$LOG"
"$BIN" --headless --scene Duel --seed 1 --prefs :memory: --input "$DATA/duel_walk_and_strike.json" \
  --screenshot "$OUT/fight.png" --at 4.8 >/dev/null 2>>"$LOG"
# The win panel: the scripted player does not win every seed (and tuning moves which ones), so
# take the first seed whose trace shows the win panel, a second after it opens. A new store's
# first duel passes the first combo mark, whose costume notice covers the panel: the win picture
# starts past that mark, the reward picture (docs/campaign.md) does not.
for seed in $(seq 1 60); do
  "$BIN" --headless --scene Duel --seed "$seed" --prefs :memory: --set-int topCombo=99 \
    --input "$DATA/duel_walk_and_strike.json" --seconds 60 --trace "$TRACE" >/dev/null 2>>"$LOG"
  at=$(sed -n 's/^{"t":\([0-9.]*\),.*"event":"panel","name":"win".*/\1/p' "$TRACE" | head -n 1)
  if [ -n "$at" ]; then
    "$BIN" --headless --scene Duel --seed "$seed" --prefs :memory: --set-int topCombo=99 \
      --input "$DATA/duel_walk_and_strike.json" --screenshot "$OUT/win.png" \
      --at "$(awk -v t="$at" 'BEGIN { print t + 1.2 }')" >/dev/null 2>>"$LOG"
    "$BIN" --headless --scene Duel --seed "$seed" --prefs :memory: \
      --input "$DATA/duel_walk_and_strike.json" --screenshot "$OUT/reward.png" \
      --at "$(awk -v t="$at" 'BEGIN { print t + 1.2 }')" >/dev/null 2>>"$LOG"
    break
  fi
done
[ -n "$at" ] || { echo "make_screenshots: no seed in 1..60 wins the scripted duel" >&2; exit 1; }
"$BIN" --headless --scene Duel2P --seed 1 --prefs :memory: --input "$DATA/duel2p_both_halves.json" \
  --screenshot "$OUT/two_players.png" --at 3.7 >/dev/null 2>>"$LOG"
"$BIN" --headless --scene Duel --seed 1 --prefs :memory: --screenshot "$OUT/intro.png" --at 3.1 >/dev/null 2>>"$LOG"
# The menus, each after its opening fade. The duel pages replay the picks of the end-to-end
# test (menu_play.json): the sand triceratops against the green tyrannosaur, in the volcano.
"$BIN" --headless --scene Splash --prefs :memory: --screenshot "$OUT/splash.png" --at 1.0 \
  >/dev/null 2>>"$LOG"
"$BIN" --headless --scene Menu --prefs :memory: --input "$DATA/menu_play.json" \
  --screenshot "$OUT/duel_select.png" --at 3.2 >/dev/null 2>>"$LOG"
"$BIN" --headless --scene Menu --prefs :memory: --input "$DATA/menu_play.json" \
  --screenshot "$OUT/arena_select.png" --at 4.9 >/dev/null 2>>"$LOG"
"$BIN" --headless --scene DuelSelect2P --prefs :memory: --screenshot "$OUT/duel_select_2p.png" \
  --at 1.0 >/dev/null 2>>"$LOG"
"$BIN" --headless --scene Settings --prefs :memory: --screenshot "$OUT/settings.png" --at 1.0 \
  >/dev/null 2>>"$LOG"
"$BIN" --headless --scene Controls --prefs :memory: --screenshot "$OUT/controls.png" --at 1.0 \
  >/dev/null 2>>"$LOG"
# The fight on five shapes of screen: the 16:9 view stays whole (a tall screen shows more of the
# arena's sky and earth) and the interface keeps its 1920x1080 layout inside the window.
mkdir -p "$OUT/shapes"
for size in 540x960 1080x1920 1280x720 2560x1080 3840x2160; do
  "$BIN" --headless --scene Duel --seed 1 --prefs :memory: --input "$DATA/duel_walk_and_strike.json" \
    --size "$size" --screenshot "$OUT/shapes/duel_$size.png" --at 4.8 >/dev/null 2>>"$LOG"
done
# The replays page and a replay playing, from a store that holds one fight (the menu's scripted
# duel); the playback picture is taken a few seconds into the replay, paused on a step.
REPLAYS=$(mktemp -d)
"$BIN" --headless --scene Menu --seed 2 --prefs "$REPLAYS/prefs.sqlite3" \
  --input "$DATA/menu_play.json" --seconds 14 >/dev/null 2>>"$LOG"
"$BIN" --headless --scene Menu --prefs "$REPLAYS/prefs.sqlite3" \
  --input "$DATA/replays_page_watch.json" --screenshot "$OUT/replays.png" --at 2.6 \
  >/dev/null 2>>"$LOG"
"$BIN" --headless --scene Menu --prefs "$REPLAYS/prefs.sqlite3" \
  --input "$DATA/replays_page_watch.json" --screenshot "$OUT/replay_playback.png" --at 11 \
  >/dev/null 2>>"$LOG"
rm -rf "$REPLAYS"
# The training lab with its hitbox view on: a landed kick in the readout and the tail's strike
# armed (red) in the air, the body boxes green.
"$BIN" --headless --scene Lab --prefs :memory: --set-int LabDummyID=2 --set-int DuelArenaID=1 \
  --input "$DATA/lab_overlay.json" --screenshot "$OUT/lab.png" --at 3.5 >/dev/null 2>>"$LOG"
# Every picture is taken after its scene's opening fade: the game warns about a frame that is
# one flat colour, which means a moment under the fade was chosen.
if grep 'one colour' "$LOG" >&2; then
  echo "make_screenshots: a picture above shows nothing but the fade; take it later" >&2
  exit 1
fi
