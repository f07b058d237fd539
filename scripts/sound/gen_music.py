"""Writes the menu and campaign music loops under content/music/ from the themes below.

    python3 scripts/sound/gen_music.py

Each theme is a key, a tempo, a chord per bar and a melody; the bass, pad, arpeggio and drum
parts are drawn from the chords by the rhythm templates of the theme, so a new theme is a
table entry. The title theme and the fight loop are written by hand and not touched here.
scripts/sound/sound_report.py checks every loop for clipping, the seam and the key it sounds in.
"""

import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MUSIC = os.path.join(ROOT, "content", "music")
STEPS = 16  # sixteenth notes in a bar of four beats

NAMES_SHARP = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]
NAMES_FLAT = ["C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"]
PITCH = {n: i for i, n in enumerate(NAMES_SHARP)}
PITCH.update({n: i for i, n in enumerate(NAMES_FLAT)})


def note(pc, octave, flats):
    names = NAMES_FLAT if flats else NAMES_SHARP
    return f"{names[pc % 12]}{octave + pc // 12}"


def chord_tones(name):
    """'Dm' -> (root pitch class, [intervals]); 'A' major, 'Bdim', 'E7' with a flat seventh."""
    root = name[:2] if len(name) > 1 and name[1] in "#b" else name[:1]
    quality = name[len(root):]
    intervals = {"": [0, 4, 7], "m": [0, 3, 7], "dim": [0, 3, 6], "7": [0, 4, 7, 10],
                 "sus4": [0, 5, 7], "m7": [0, 3, 7, 10]}[quality]
    return PITCH[root], intervals


def chord_notes(name, octave, flats, count=3):
    root, iv = chord_tones(name)
    return [note(root + i, octave, flats) for i in iv[:count]]


def render_template(template, chord, flats, octaves):
    """Tokens: R root, T third, F fifth, O octave, 1/2/3/4 chord tones upward, C the chord;
    '.', '-', 'x', 'X' pass through. A trailing '!' accents."""
    root, iv = chord_tones(chord)
    out = []
    for tok in template.split():
        accent = tok.endswith("!") and len(tok) > 1
        t = tok.rstrip("!") if accent else tok
        o = octaves
        if t in (".", "-", "x", "X"):
            out.append(tok)
            continue
        if t == "C":
            s = "+".join(chord_notes(chord, o, flats))
        elif t in "RTFO":
            step = {"R": 0, "T": iv[1], "F": iv[2], "O": 12}[t]
            s = note(root + step, o, flats)
        else:
            k = int(t) - 1
            s = note(root + iv[k % len(iv)] + 12 * (k // len(iv)), o, flats)
        out.append(s + ("!" if accent else ""))
    assert len(out) == STEPS, (template, len(out))
    return " ".join(out)


# ------------------------------------------------------------------------------ instruments
def env(a, d, s, r):
    return {"attack": a, "decay": d, "sustain": s, "release": r}


INSTRUMENTS = {
    "kick": {"gain": 0.8, "layers": [
        {"wave": "sine", "frequency": 120, "duration": 0.02, "envelope": env(0.001, 0.02, 1, 0.22),
         "sweep": {"to": 45, "time": 0.1}, "drive": 1.5},
        {"wave": "noise", "duration": 0.004, "gain": 0.2, "envelope": env(0.0005, 0.004, 0.2, 0.02),
         "filter": {"type": "lowpass", "cutoff": 2500}}]},
    "snare": {"gain": 0.35, "layers": [
        {"wave": "noise", "duration": 0.01, "envelope": env(0.001, 0.01, 0.5, 0.12),
         "filter": {"type": "bandpass", "cutoff": 2200, "q": 0.8}},
        {"wave": "triangle", "frequency": 190, "duration": 0.01, "gain": 0.5,
         "envelope": env(0.001, 0.01, 0.7, 0.06)}]},
    "hat": {"gain": 0.14, "layers": [
        {"wave": "noise", "duration": 0.01, "envelope": env(0.002, 0.01, 0.3, 0.03),
         "filter": {"type": "highpass", "cutoff": 7000}}]},
    "shaker": {"gain": 0.12, "layers": [
        {"wave": "noise", "duration": 0.03, "envelope": env(0.015, 0.03, 0.2, 0.04),
         "filter": {"type": "bandpass", "cutoff": 6000, "q": 1.2, "order": 4}}]},
    # Tuned drums: the pattern's note sets the pitch, and it holds, so the drums stay in key.
    "tom": {"gain": 0.5, "layers": [
        {"wave": "sine", "duration": 0.02, "envelope": env(0.001, 0.02, 1, 0.3)},
        {"wave": "sine", "ratio": 1.5, "duration": 0.01, "gain": 0.25,
         "envelope": env(0.001, 0.01, 1, 0.12)},
        {"wave": "noise", "duration": 0.005, "gain": 0.25, "envelope": env(0.0005, 0.005, 0.3, 0.04),
         "filter": {"type": "bandpass", "cutoff": 900, "q": 1}}]},
    "bass": {"gain": 0.55, "layers": [
        {"wave": "triangle", "envelope": env(0.01, 0.2, 0.8, 0.1)},
        {"wave": "saw", "gain": 0.35, "envelope": env(0.01, 0.2, 0.6, 0.1),
         "filter": {"type": "lowpass", "cutoff": 600}}]},
    "growlbass": {"gain": 0.5, "layers": [
        {"wave": "saw", "envelope": env(0.01, 0.25, 0.7, 0.12), "drive": 2.0,
         "filter": {"type": "lowpass", "cutoff": 900, "to": 350, "time": 0.3, "q": 1.4}},
        {"wave": "sine", "ratio": 0.5, "gain": 0.5, "envelope": env(0.01, 0.2, 0.8, 0.1)}]},
    "pad": {"gain": 0.16, "layers": [
        {"wave": "saw", "detune": -7, "envelope": env(0.4, 0.5, 0.8, 0.6),
         "filter": {"type": "lowpass", "cutoff": 1400}},
        {"wave": "saw", "detune": 7, "envelope": env(0.4, 0.5, 0.8, 0.6),
         "filter": {"type": "lowpass", "cutoff": 1400}}]},
    "marimba": {"gain": 0.35, "layers": [
        {"wave": "sine", "duration": 0.01, "envelope": env(0.001, 0.01, 1, 0.35)},
        {"wave": "sine", "ratio": 3.93, "duration": 0.01, "gain": 0.25,
         "envelope": env(0.001, 0.01, 1, 0.08)}]},
    "bell": {"gain": 0.22, "layers": [
        {"wave": "sine", "duration": 0.01, "envelope": env(0.002, 0.01, 1, 1.4)},
        {"wave": "sine", "ratio": 2.76, "duration": 0.01, "gain": 0.35,
         "envelope": env(0.002, 0.01, 1, 0.7)},
        {"wave": "sine", "ratio": 5.4, "duration": 0.01, "gain": 0.15,
         "envelope": env(0.002, 0.01, 1, 0.35)}]},
    "flute": {"gain": 0.3, "layers": [
        {"wave": "triangle", "envelope": env(0.05, 0.1, 0.85, 0.15),
         "vibrato": {"rate": 5.2, "depth": 0.12}},
        {"wave": "noise", "gain": 0.06, "envelope": env(0.03, 0.1, 0.5, 0.1),
         "filter": {"type": "bandpass", "cutoff": 2500, "q": 1.5}}]},
    "brass": {"gain": 0.3, "layers": [
        {"wave": "saw", "envelope": env(0.05, 0.2, 0.75, 0.18),
         "vibrato": {"rate": 5, "depth": 0.1},
         "filter": {"type": "lowpass", "cutoff": 700, "to": 2000, "time": 0.12, "q": 1.2}}]},
    "oud": {"gain": 0.32, "layers": [
        {"wave": "saw", "duration": 0.02, "envelope": env(0.002, 0.02, 1, 0.45), "drive": 1.2,
         "filter": {"type": "bandpass", "cutoff": 1500, "to": 700, "time": 0.3, "q": 1.3}}]},
    "steel": {"gain": 0.3, "layers": [
        {"wave": "sine", "duration": 0.01, "envelope": env(0.002, 0.01, 1, 0.5)},
        {"wave": "sine", "ratio": 2.0, "duration": 0.01, "gain": 0.4,
         "envelope": env(0.002, 0.01, 1, 0.3)},
        {"wave": "sine", "ratio": 3.01, "duration": 0.01, "gain": 0.2,
         "envelope": env(0.002, 0.01, 1, 0.15)}]},
    "drone": {"gain": 0.14, "layers": [
        {"wave": "triangle", "envelope": env(0.3, 0.5, 0.9, 0.5),
         "filter": {"type": "lowpass", "cutoff": 900}},
        {"wave": "sine", "ratio": 0.5, "gain": 0.3, "envelope": env(0.3, 0.5, 0.9, 0.5)}]},
}

# ------------------------------------------------------------------------------ themes
# Rhythm templates (one bar): see render_template.
BASS_DRIVE = "R - . R . . F . R - . R . O F ."
BASS_WALK = "R - - - . . F - O - - - F - T -"
BASS_SLOW = "R - - - - - - - F - - - - - - -"
BASS_HALF = "R - - - - - - - R - - - F - - -"
PAD_HOLD = "C - - - - - - - - - - - - - - -"
ARP_UP = "1 . 2 . 3 . 4 . 3 . 2 . 1 . 2 ."
ARP_ROLL = "1 2 3 2 4 3 2 3 1 2 3 2 4 3 2 3"
ARP_SPARSE = "1 . . . 3 . . . 5 . . . 4 . . ."

THEMES = {
    "menu_loop": dict(
        seed=31, key="C major", tempo=112, flats=False, peak=0.8,
        chords="C G Am F C G F G C Em Am F Dm G C G".split(),
        melody=["E5 - G5 - C6 - - - B5 - G5 - D5 - - -", "C5 - E5 - A5 - - - G5 - E5 - C5 - - -",
                "D5 - F5 - A5 - G5 - F5 - E5 - D5 - - -", "E5 - - - C5 - D5 - B4 - - - - - . ."],
        lead="flute", bass=("bass", BASS_WALK, 2), pad=PAD_HOLD,
        arp=("marimba", ARP_UP, 4),
        drums={"kick": "X . . . . . . . x . x . . . . .", "snare": ". . . . x . . . . . . . x . . .",
               "hat": "x . x . x . x . x . x . x . x ."}),
    # Jungle: marimba and log drums over a dorian groove, a flute calling above the canopy.
    "campaign_jungle": dict(
        seed=32, key="D minor", tempo=104, flats=True, peak=0.8,
        chords="Dm C Bb C Dm F Gm A Dm C Bb C Dm Bb Gm A".split(),
        melody=["A5 - - - F5 - G5 - A5 - C6 - A5 - - -", "G5 - - - E5 - - - C5 - D5 - E5 - - -",
                "F5 - D5 - Bb4 - D5 - F5 - G5 - F5 - D5 -", "E5 - - - C#5 - - - A4 - - - - - . ."],
        lead="flute", bass=("bass", BASS_DRIVE, 2), pad=PAD_HOLD,
        arp=("marimba", ARP_ROLL, 4),
        drums={"tom": "D3! . . D3 . . A2 . D3 . A2 . . D3 A2 .",
               "shaker": "x x x x x x x x x x x x x x x x",
               "kick": "X . . . . . . . X . . . . . . ."}),
    # Volcano at dusk: slow, heavy drums, a growling bass and brass under a red sky.
    "campaign_volcano": dict(
        seed=33, key="E minor", tempo=84, flats=False, peak=0.8,
        chords="Em Em C B Em Em Am B Em G C B Am C B B".split(),
        melody=["E5 - - - - - G5 - F#5 - - - E5 - - -", "D#5 - - - F#5 - - - B4 - - - - - - -",
                "C5 - - - E5 - - - A5 - - - G5 - F#5 -", "F#5 - - - D#5 - - - B4 - - - - - . ."],
        lead="brass", bass=("growlbass", BASS_HALF, 2), pad=PAD_HOLD,
        arp=("bell", ARP_SPARSE, 4),
        drums={"tom": "E2! . . . . . E2 . B1! . . . E2 . E2 E2",
               "kick": "X . . . . . . . X . . x . . . .",
               "snare": ". . . . . . . . x . . . . . . ."}),
    # Desert canyon: a plucked oud over a drone, hand drums, the melody bending through G#.
    "campaign_desert": dict(
        seed=34, key="A minor", tempo=92, flats=False, peak=0.8,
        chords="Am Am Dm E Am G F E Am Am Dm E F G E E".split(),
        melody=["E5 - F5 E5 D5 - C5 - B4 - C5 - A4 - - -", "G#4 - A4 - B4 - C5 - B4 - - - - - - -",
                "A4 - C5 - E5 - - - D5 - C5 - B4 - C5 -", "B4 - G#4 - E4 - - - - - - - - - . ."],
        lead="oud", bass=("drone", BASS_SLOW, 2), pad=PAD_HOLD,
        arp=("oud", "1 . . 3 . . 2 . 1 . 3 . 2 . . .", 3),
        drums={"tom": "A3! . . A3 . . E3 . A3 . E3 . E3 . . .",
               "shaker": ". . x . . . x . . . x . . . x x"}),
    # Frozen tundra: wide and still, bells like ice over a slow pad, a heartbeat of a drum.
    "campaign_tundra": dict(
        seed=35, key="F# minor", tempo=72, flats=False, peak=0.8,
        chords="F#m D A E F#m Bm D C# F#m D A E Bm D C# C#".split(),
        melody=["C#6 - - - A5 - - - F#5 - - - - - - -", "E5 - - - F#5 - - - G#5 - - - E5 - - -",
                "D5 - - - F#5 - - - A5 - - - B5 - - -", "G#5 - - - F5 - - - C#5 - - - - - . ."],
        lead="bell", bass=("bass", BASS_SLOW, 2), pad=PAD_HOLD,
        arp=("bell", ARP_SPARSE, 5),
        drums={"kick": "X . . . . . . . . . . . . . . .", "hat": ". . . . . . . . x . . . . . . ."}),
    # Lagoon and swamp: a lazy groove, steel drums on the water, a frog-croak of a tom.
    "campaign_lagoon": dict(
        seed=36, key="G minor", tempo=88, flats=True, peak=0.8,
        chords="Gm Eb Cm D Gm Bb Cm D Gm Eb Cm D Eb F D D".split(),
        melody=["D5 - - Bb4 - - G4 - A4 - Bb4 - D5 - - -", "Eb5 - - - D5 - C5 - D5 - - - - - - -",
                "G5 - - F5 - - D5 - C5 - Bb4 - A4 - - -", "F#4 - - - A4 - - - D5 - - - - - . ."],
        lead="steel", bass=("bass", "R - - . . F . . R - - . O . F .", 2), pad=PAD_HOLD,
        arp=("marimba", "1 . . 2 . . 3 . . 2 . . 1 . . .", 4),
        drums={"tom": "G2! . . . . . D2 . . . G2 . . . D2 .",
               "shaker": "x . x x x . x x x . x x x . x x",
               "kick": "X . . . . . . . . . X . . . . ."}),
}


def fill(drum, text):
    """The bar before each half's turn: snare and toms roll through its second half."""
    steps = text.split()
    if drum not in ("snare", "tom"):
        return text
    hit = "X" if drum == "snare" else next(s for s in steps if s not in ".-").rstrip("!")
    return " ".join(steps[:8] + [hit] * 8)


def theme_loop(t):
    bars = len(t["chords"])
    patterns, tracks = {}, []

    def pattern(prefix, text):
        for k, v in patterns.items():
            if v == text and k.startswith(prefix):
                return k
        name = f"{prefix}{len([k for k in patterns if k.startswith(prefix)]) + 1}"
        patterns[name] = text
        return name

    used = set()

    def track(instrument, seq, velocity, **kw):
        used.add(instrument)
        tracks.append({"instrument": instrument, "sequence": seq, "velocity": velocity, **kw})

    flats = t["flats"]
    inst, tpl, octv = t["bass"]
    track(inst, [pattern("bass", render_template(tpl, c, flats, octv)) for c in t["chords"]], 0.8)
    if t["pad"]:
        track("pad", [pattern("pad", render_template(t["pad"], c, flats, 3)) for c in t["chords"]],
              0.6)
    inst, tpl, octv = t["arp"]
    seq = [pattern("arp", render_template(tpl, c, flats, octv)) for c in t["chords"]]
    track(inst, seq, 0.5, echo={"delay": round(60 / t["tempo"] * 0.75, 4), "feedback": 0.25,
                                "taps": 2})
    # The melody plays its four bars in the loop's second half, after the first half has set
    # the groove; the last bar of each half is a drum fill.
    rest = " ".join(["."] * STEPS)
    assert all(len(m.split()) == STEPS for m in t["melody"]), t["melody"]
    mel = [pattern("mel", rest)] * (bars // 2) + [pattern("mel", m) for m in t["melody"]] * (
        bars // 2 // len(t["melody"]))
    track(t["lead"], mel, 0.75)
    for drum, text in t["drums"].items():
        seq = [pattern(drum, text)] * (bars // 2 - 1) + [pattern(drum, fill(drum, text))]
        track(drum, seq * 2, 0.7)
    return {"tempo": t["tempo"], "key": t["key"], "stepsPerBeat": 4, "loopBeats": bars * 4,
            "seed": t["seed"], "peak": t["peak"],
            "instruments": {k: INSTRUMENTS[k] for k in sorted(used)},
            "patterns": patterns, "tracks": tracks}


def main():
    for name, t in THEMES.items():
        with open(os.path.join(MUSIC, name + ".json"), "w") as f:
            f.write(json.dumps(theme_loop(t), indent=1) + "\n")
        print(f"music/{name}.json")


if __name__ == "__main__":
    main()
