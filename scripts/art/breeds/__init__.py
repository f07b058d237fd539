"""One module per species added after the first two; each defines SPECIES in the shape of
dinos.TREX (parts, variants, hitboxes, collider) and may add `props`, drawings of its thrown
weapon: (file under content/art, width, height, draw(drawing))."""
