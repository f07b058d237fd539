"""One module per species added after the first two. Each defines MOVES, a table in the shape
of moves.TREX (see moves.py for the pose keys), TUNING, its entry in gen_content.SPECIES, and
PROJECTILES, its thrown weapon's entry in gen_content.PROJECTILES."""
