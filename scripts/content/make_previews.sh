#!/bin/sh
# Renders the fighters through the game and lays the frames out under docs/content/.
#   scripts/content/make_previews.sh BUILD_DIR
# BUILD_DIR holds cc_content_preview (tests/content) and the game (src/app/cretaclash).
set -e
build=$(cd "${1:?usage: make_previews.sh BUILD_DIR}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$root/docs/content
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
"$build/tests/content/cc_content_preview" "$frames" 960 540 > /dev/null 2>&1
cd "$frames"
tile="-tile 3x3 -geometry 400x225+3+3 -background #203040"
montage idle.png trex_hit_up.png trex_hit_down.png trex_hit_left.png trex_hit_right.png \
  trex_skill.png trex_throw.png duck.png jump.png $tile "$out/tyrannosaur_moves.png"
montage idle.png tri_hit_up.png tri_hit_down.png tri_hit_left.png tri_hit_right.png \
  tri_skill.png tri_throw.png stunned.png knocked_down.png $tile "$out/triceratops_moves.png"
montage duck.png stunned.png knocked_down.png dead.png victory.png jump.png \
  -tile 3x2 -geometry 400x225+3+3 -background '#203040' "$out/reactions.png"
"$build/src/app/cretaclash" --headless --content "$root/content" --scene RigPreview \
  --size 1280x720 --screenshot "$out/rig_preview_fight.png" --at 3 > /dev/null 2>&1
ls -l "$out"
