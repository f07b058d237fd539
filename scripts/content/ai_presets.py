"""The computer's personalities and difficulties: one table, written as the template
templates/ai/presets.json that every fight scene places once (its AIPresets component).

A personality is how a fighter likes to fight (mood keenness, how far its distance bands reach
in reaches, which bands it attacks from, how often it jumps and ducks); a difficulty is how well
it plays (how late it reacts, how often it attacks at all, how often it shields a strike it sees
coming). Difficulty never touches damage: that belongs to the fighters' statistics. The
fighters' reach (DinoAI attackRange) stays with the species, since it follows the body.
"""

PERSONALITIES = [
    # Stands its ground and trades blows from close and middle range.
    {"name": "brawler", "aggressiveness": 70, "duckTendency": 60, "jumpTendency": 40,
     "closeBand": 3, "middleBand": 5, "farBand": 7.5, "closeRate": 1.1, "middleRate": 1.0,
     "farRate": 0.8},
    # Waits behind its shield and answers; slow to close in.
    {"name": "turtle", "aggressiveness": 45, "duckTendency": 90, "jumpTendency": 15,
     "closeBand": 3, "middleBand": 4.5, "farBand": 6.5, "closeRate": 1.2, "middleRate": 0.8,
     "farRate": 0.5},
    # Keeps its distance and strikes from the edge of its reach.
    {"name": "zoner", "aggressiveness": 55, "duckTendency": 60, "jumpTendency": 30,
     "closeBand": 2.5, "middleBand": 5.5, "farBand": 8, "closeRate": 0.9, "middleRate": 1.1,
     "farRate": 1.2},
    # Never still: jumps in and out and strikes on the way.
    {"name": "acrobat", "aggressiveness": 80, "duckTendency": 30, "jumpTendency": 150,
     "closeBand": 3, "middleBand": 5, "farBand": 7, "closeRate": 1.0, "middleRate": 1.2,
     "farRate": 0.8},
    # A flier: its jumps and ducks climb and dive, so it takes them sparingly and strikes on the
    # pass.
    {"name": "flier", "aggressiveness": 75, "duckTendency": 40, "jumpTendency": 30,
     "closeBand": 3, "middleBand": 5, "farBand": 7.5, "closeRate": 1.0, "middleRate": 1.1,
     "farRate": 0.9},
    # Walks straight at its opponent and swings at everything in reach.
    {"name": "berserker", "aggressiveness": 95, "duckTendency": 50, "jumpTendency": 35,
     "alwaysApproach": True, "closeBand": 3.5, "middleBand": 5, "farBand": 7, "closeRate": 1.5,
     "middleRate": 1.1, "farRate": 0.6},
]

DIFFICULTIES = [
    {"name": "easy", "reactionDelay": 0.4, "attackRate": 0.35, "shieldChance": 0.0},
    {"name": "normal", "reactionDelay": 0.2, "attackRate": 0.6, "shieldChance": 0.15},
    {"name": "hard", "reactionDelay": 0.08, "attackRate": 0.85, "shieldChance": 0.35},
    {"name": "boss", "reactionDelay": 0.0, "attackRate": 1.0, "shieldChance": 0.5},
]

# Each species' way of fighting when nothing else is chosen.
SPECIES_PERSONALITY = {
    "trex": "brawler",
    "triceratops": "berserker",
    "stegosaur": "turtle",
    "velociraptor": "acrobat",
    "ankylosaur": "turtle",
    "pachycephalosaur": "berserker",
    "spinosaur": "zoner",
    "parasaurolophus": "zoner",
    "pterosaur": "flier",
}
DEFAULT_PERSONALITY = "brawler"
DEFAULT_DIFFICULTY = "normal"


def presets_template():
    personalities = []
    for p in PERSONALITIES:
        personalities.append({"alwaysApproach": False, **p})
    return {"name": "AIPresets", "components": [{
        "type": "AIPresets", "personalities": personalities, "difficulties": DIFFICULTIES,
        "defaultPersonality": DEFAULT_PERSONALITY, "defaultDifficulty": DEFAULT_DIFFICULTY}]}


def personality_of(species):
    return SPECIES_PERSONALITY.get(species, DEFAULT_PERSONALITY)
