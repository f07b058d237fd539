"""Writes every sound effect description under content/sounds/ from the tables below.

    python3 scripts/sound/gen_sounds.py

The game is mostly heard on phone and laptop speakers, which give back little below 400 Hz, so
every combat sound carries its character in 0.5-5 kHz and keeps its low body small: a hit is a
crack of band-passed noise over a short mid thump, a block rings with inharmonic partials, a
whoosh is a sweep of band-limited noise. scripts/sound/sound_report.py measures the result.

Voices: each species has one entry in VOICES and gets one short cry per entry of its "cries"
list, written as sounds/<species>_cry_<n>.json. To give a new species a voice, add an entry
(a source wave and pitch, three formants, a roughness and a breath noise; pitch and length per
cry), re-run this script, and list the cry files in that species' "voices" in
scripts/content/gen_content.py.
"""

import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SOUNDS = os.path.join(ROOT, "content", "sounds")


def r4(v):
    v = round(float(v), 4)
    return int(v) if v == int(v) and abs(v) >= 1 else v


def env(attack, decay, sustain, release):
    return {"attack": r4(attack), "decay": r4(decay), "sustain": r4(sustain),
            "release": r4(release)}


def layer(wave, duration, **kw):
    out = {"wave": wave, "duration": r4(duration)}
    for k, v in kw.items():
        if v is None:
            continue
        out[k] = r4(v) if isinstance(v, float) else v
    return out


def band(kind, cutoff, to=None, q=None, order=None, time=None):
    f = {"type": kind, "cutoff": r4(cutoff)}
    if to is not None:
        f["to"] = r4(to)
    if time is not None:
        f["time"] = r4(time)
    if q is not None:
        f["q"] = r4(q)
    if order is not None:
        f["order"] = order
    return f


def ping(freq, ring, gain, offset=0.0, wave="sine", **kw):
    """A struck partial: a 1 ms attack, then it rings for `ring` seconds."""
    return layer(wave, 0.002, frequency=r4(freq), gain=gain, offset=offset or None,
                 envelope=env(0.001, 0.002, 1.0, ring), **kw)


def burst(kind, cutoff, length, gain, q=None, order=None, to=None, drive=None, offset=0.0,
          attack=0.0005):
    """A noise transient through one filter: it peaks at once and is gone after `length`."""
    return layer("noise", 0.002, gain=gain, offset=offset or None,
                 envelope=env(attack, 0.002, 1.0, length), drive=drive,
                 filter=band(kind, cutoff, to=to, q=q, order=order))


# ------------------------------------------------------------------------------ hits
# Each hit: a crack (two noise bands in 1-5 kHz), a snap (a short falling tone that gives the
# slap its pitch) and a thump that starts above the music's kick (which falls 130 -> 42 Hz) and
# is over in a tenth of a second. The three differ in where the crack sits, in the snap and in
# the weight of the thump, so a flurry of blows does not sound like one clip repeated.
HITS = {
    "hit_1": dict(seed=31, crack=(2800, 1.1, 0.11), crack2=(1500, 1.4, 0.08),
                  snap=(1900, 700, 0.05, "triangle"), thump=(240, 120, 0.1, 0.5), peak=0.95),
    "hit_2": dict(seed=32, crack=(3800, 1.0, 0.09), crack2=(1150, 1.2, 0.1),
                  snap=(1300, 480, 0.07, "square"), thump=(200, 105, 0.12, 0.6), peak=0.95),
    "hit_3": dict(seed=33, crack=(2100, 1.3, 0.13), crack2=(4600, 1.6, 0.06),
                  snap=(2600, 1100, 0.04, "saw"), thump=(300, 150, 0.09, 0.45), peak=0.95),
}


def hit(h):
    fc, q, length = h["crack"]
    fc2, q2, length2 = h["crack2"]
    f0, f1, snap_len, snap_wave = h["snap"]
    t0, t1, thump_len, thump_gain = h["thump"]
    return {"seed": h["seed"], "peak": h["peak"],
            # A slap back off the arena floor thickens the crack without blurring it.
            "echo": {"delay": 0.028, "feedback": 0.3, "taps": 2}, "layers": [
        burst("bandpass", fc, length, 1.0, q=q, order=4, drive=3.0, to=fc * 0.8),
        burst("bandpass", fc2, length2, 0.7, q=q2, order=2, drive=2.0),
        # The flesh of the blow: a dull smack between the thump and the crack.
        burst("lowpass", 1400, 0.11, 0.45, to=700),
        layer(snap_wave, 0.004, frequency=f0, gain=0.35, envelope=env(0.0005, 0.004, 1.0,
                                                                     snap_len),
              sweep={"to": f1, "time": snap_len}, filter=band("lowpass", 4500)),
        layer("sine", 0.005, frequency=t0, gain=thump_gain,
              envelope=env(0.001, 0.005, 1.0, thump_len), sweep={"to": t1, "time": thump_len},
              drive=1.5),
    ]}


# ------------------------------------------------------------------------------ blocks
# A block rings: a click, a short knock and a handful of inharmonic partials (a bar or plate,
# not a string), each dying away faster the higher it is. One is a metal clank, one a hard
# wooden clack with a little metal in it.
SHIELDS = {
    "shield_hit_1": dict(seed=41, peak=0.95, knock=(320, 0.07, 0.5),
                         partials=[(560, 0.59, 0.8), (1234, 0.5, 0.9), (1790, 0.42, 0.7),
                                   (2517, 0.36, 0.55), (3391, 0.28, 0.4), (4452, 0.2, 0.25)]),
    "shield_hit_2": dict(seed=42, peak=0.95, knock=(420, 0.06, 0.6),
                         partials=[(690, 0.36, 0.9), (1902, 0.28, 0.7), (2620, 0.31, 0.45),
                                   (3729, 0.22, 0.35), (5010, 0.14, 0.2)]),
}


def shield(s):
    knock_f, knock_len, knock_gain = s["knock"]
    layers = [burst("highpass", 2500, 0.012, 0.8, order=4),
              burst("bandpass", 900, 0.04, 0.6, q=1.5),
              layer("triangle", 0.004, frequency=knock_f, gain=knock_gain,
                    envelope=env(0.0005, 0.004, 1.0, knock_len),
                    sweep={"to": knock_f * 0.8, "time": knock_len})]
    for i, (f, ring, gain) in enumerate(s["partials"]):
        # Partials beat slightly against a detuned twin, as a real plate's modes do.
        layers.append(ping(f, ring, gain * 0.35, tremolo={"rate": 5 + 3 * i, "depth": 0.25}))
    return {"seed": s["seed"], "peak": s["peak"], "layers": layers}


# ------------------------------------------------------------------------------ whooshes
# Band-limited air: a fourth-order band of noise sweeping upward as the limb speeds through,
# with a second band an octave higher for the edge. Nothing much above 6 kHz, so no hiss. All of
# a whoosh lies where a phone speaker plays loudest, so it is levelled below the hits it leads.
WHOOSHES = {
    "strike_whoosh_1": dict(seed=11, peak=0.5, length=0.24, sweep=(700, 2400), q=1.6),
    "strike_whoosh_2": dict(seed=12, peak=0.55, length=0.3, sweep=(500, 1700), q=1.9),
    "strike_whoosh_3": dict(seed=13, peak=0.5, length=0.19, sweep=(1100, 3300), q=1.5),
}


def whoosh(w):
    n = w["length"]
    f0, f1 = w["sweep"]
    swell = env(n * 0.45, n * 0.55, 0.0, 0.03)
    return {"seed": w["seed"], "peak": w["peak"], "layers": [
        layer("noise", n, envelope=swell, filter=band("bandpass", f0, to=f1, q=w["q"], order=4)),
        layer("noise", n * 0.9, gain=0.35, envelope=env(n * 0.5, n * 0.4, 0.0, 0.03),
              filter=band("bandpass", f0 * 2, to=f1 * 1.6, q=2.2, order=4)),
    ]}


# ------------------------------------------------------------------------------ gong
# "FIGHT!": a struck gong (inharmonic partials from 150 Hz to 3 kHz whose low ones bloom a
# little sharp) with a cymbal crash on top, so it lands above the countdown beeps.
GONG_PARTIALS = [(1.0, 1.8, 0.5), (1.47, 1.6, 0.55), (2.09, 1.5, 0.8), (2.56, 1.3, 0.7),
                 (3.14, 1.2, 0.75), (3.92, 1.0, 0.65), (5.43, 0.85, 0.6), (6.7, 0.7, 0.5),
                 (8.2, 0.6, 0.4), (14.3, 0.45, 0.25)]


def gong():
    base = 164.0
    layers = [burst("lowpass", 2500, 0.08, 0.6, to=600),
              layer("noise", 0.01, gain=0.55, envelope=env(0.002, 0.01, 1.0, 1.2),
                    filter=band("bandpass", 5200, q=0.8)),
              layer("noise", 0.01, gain=0.35, envelope=env(0.001, 0.01, 1.0, 0.6),
                    filter=band("highpass", 3000, order=4)),
              ping(base / 2, 0.9, 0.2)]
    for i, (ratio, ring, gain) in enumerate(GONG_PARTIALS):
        bloom = {"ratio": 1.012, "time": 0.5} if i < 5 else None
        layers.append(ping(base * ratio, ring, gain * 0.3, sweep=bloom,
                           tremolo={"rate": r4(3.1 + 0.7 * i), "depth": 0.2}))
    return {"seed": 82, "peak": 0.58, "layers": layers}


# ------------------------------------------------------------------------------ voices
# A cry is a source (saw or narrow square) sung through three formants (parallel band-passes of
# the same source), roughened by a fast tremolo and with a breath of band-passed noise. The
# pitch arches over the cry (a half-cycle vibrato spanning the whole cry) and then falls by the
# cry's "fall" ratio, so no two cries of a species share a contour.
VOICES = {
    # The tyrannosaur roars: low, rough, wide open.
    "trex": dict(seed=21, wave="saw", pitch=118, formants=[(640, 2.2, 1.0), (1180, 3.0, 0.7),
                                                           (2500, 4.0, 0.3)],
                 growl=(31, 0.55), breath=(1300, 1.0, 0.45), drive=2.5, peak=0.95,
                 # pitch ratio, length s, arch (semitones), fall ratio
                 cries=[(1.0, 0.58, 3.0, 0.72), (1.22, 0.42, 2.0, 0.64),
                        (0.86, 0.66, 4.0, 0.8), (1.1, 0.5, 1.5, 0.9)]),
    # The triceratops honks: higher, nasal (a narrow pulse), smoother.
    "triceratops": dict(seed=22, wave="square", duty=0.22, pitch=196,
                        formants=[(520, 3.0, 0.8), (1550, 5.0, 0.8), (2900, 6.0, 0.35)],
                        growl=(13, 0.25), breath=(2300, 2.0, 0.3), drive=1.2, peak=0.48,
                        cries=[(1.0, 0.5, 2.0, 0.85), (1.16, 0.36, 1.0, 0.78),
                               (0.9, 0.62, 2.5, 1.12), (1.28, 0.32, 1.5, 0.7)]),
    # The stegosaur bellows: low and hollow, dark formants, a slow growl.
    "stegosaur": dict(seed=23, wave="saw", pitch=100,
                      formants=[(420, 2.5, 1.0), (980, 3.5, 0.8), (2200, 4.0, 0.45)],
                      growl=(9, 0.35), breath=(1600, 1.5, 0.4), drive=3.0, peak=0.75,
                      cries=[(1.0, 0.62, 2.0, 0.8), (1.18, 0.46, 1.5, 0.74),
                             (0.88, 0.68, 3.0, 0.86), (1.34, 0.38, 1.0, 0.7)]),
    # The velociraptor shrieks: high, thin and quick, a bird's screech with a rattle in it.
    "velociraptor": dict(seed=24, wave="saw", pitch=330,
                         formants=[(1100, 3.0, 1.0), (2400, 4.5, 0.8), (3800, 6.0, 0.4)],
                         growl=(38, 0.4), breath=(3200, 2.0, 0.35), drive=1.8, peak=0.8,
                         cries=[(1.0, 0.36, 3.0, 0.7), (1.2, 0.3, 2.0, 0.62),
                                (0.86, 0.44, 4.0, 0.9), (1.36, 0.32, 2.5, 0.66)]),
    # The ankylosaur grunts: short and nasal through its armoured snout, with a rattle.
    "ankylosaur": dict(seed=25, wave="square", duty=0.3, pitch=140,
                       formants=[(560, 3.0, 1.0), (1300, 4.0, 0.7), (2700, 5.0, 0.35)],
                       growl=(22, 0.5), breath=(1800, 1.6, 0.4), drive=2.0, peak=0.65,
                       cries=[(1.0, 0.4, 1.5, 0.8), (1.14, 0.32, 1.0, 0.72),
                              (0.9, 0.5, 2.0, 0.88), (1.3, 0.34, 1.2, 0.75)]),
    # The pachycephalosaur hoots: a round, open call that rises before it drops.
    "pachycephalosaur": dict(seed=26, wave="square", duty=0.4, pitch=230,
                             formants=[(700, 2.5, 1.0), (1500, 3.5, 0.7), (2900, 5.0, 0.3)],
                             growl=(16, 0.3), breath=(2000, 1.8, 0.3), drive=2.2, peak=0.6,
                             cries=[(1.0, 0.44, 4.0, 0.82), (1.18, 0.34, 3.0, 0.74),
                                    (0.88, 0.56, 5.0, 0.9), (1.32, 0.3, 2.0, 0.7)]),
    # The spinosaur rasps: a low, wet gargle through a long snout, with a crocodile's hiss.
    "spinosaur": dict(seed=27, wave="saw", pitch=150,
                      formants=[(480, 2.8, 1.0), (1250, 4.0, 0.6), (3100, 5.0, 0.4)],
                      growl=(27, 0.6), breath=(2600, 1.4, 0.55), drive=2.6, peak=0.7,
                      cries=[(1.0, 0.52, 2.0, 0.76), (1.2, 0.38, 1.5, 0.68),
                             (0.84, 0.6, 2.5, 0.84), (1.12, 0.46, 1.0, 0.92)]),
    # The parasaurolophus lows: a mellow, reedy tone, the crest colouring it like a horn.
    "parasaurolophus": dict(seed=28, wave="square", duty=0.45, pitch=190,
                            formants=[(560, 4.0, 1.0), (940, 5.0, 0.8), (1700, 5.0, 0.4)],
                            growl=(7, 0.2), breath=(1500, 2.0, 0.3), drive=1.4, peak=0.46,
                            cries=[(1.0, 0.56, 2.0, 0.9), (1.25, 0.4, 1.5, 0.8),
                                   (0.85, 0.66, 3.0, 1.05), (1.12, 0.46, 2.5, 0.72)]),
    # The pterosaur screams: a gull's harsh, high cry that cracks at the top.
    "pterosaur": dict(seed=29, wave="saw", pitch=420,
                      formants=[(1300, 3.5, 1.0), (2700, 5.0, 0.7), (4200, 6.0, 0.35)],
                      growl=(45, 0.35), breath=(3600, 2.0, 0.3), drive=1.6, peak=0.6,
                      cries=[(1.0, 0.4, 4.0, 0.66), (1.18, 0.32, 3.0, 0.6),
                             (0.88, 0.5, 5.0, 0.78), (1.3, 0.34, 2.0, 0.72)]),
}


def cry(v, pitch_ratio, length, arch, fall, index):
    release = min(0.16, length * 0.3)
    gate = length - release
    shape = env(0.035, gate * 0.5, 0.7, release)
    pitch = v["pitch"] * pitch_ratio
    common = dict(frequency=r4(pitch), envelope=shape, sweep={"to": r4(pitch * fall)},
                  vibrato={"rate": r4(0.5 / length), "depth": arch},
                  tremolo={"rate": v["growl"][0], "depth": v["growl"][1]},
                  drive=v["drive"])
    if "duty" in v:
        common["duty"] = v["duty"]
    layers = []
    for f, q, gain in v["formants"]:
        # The mouth opens as the cry starts: the formants rise a little, then settle.
        layers.append(layer(v["wave"], gate, gain=gain,
                            filter=band("bandpass", f * 0.85, to=f, q=q, time=length * 0.4),
                            **common))
    bf, bq, bgain = v["breath"]
    layers.append(layer("noise", gate, gain=bgain, envelope=shape,
                        tremolo={"rate": v["growl"][0] * 0.75, "depth": 0.5},
                        filter=band("bandpass", bf, q=bq, order=4)))
    return {"seed": v["seed"] * 10 + index, "peak": v["peak"], "layers": layers}


# ------------------------------------------------------------------------------ movement
def jump():
    return {"seed": 51, "peak": 0.85, "layers": [
        layer("square", 0.08, frequency=260, duty=0.3, gain=0.6,
              envelope=env(0.004, 0.08, 0.3, 0.05),
              sweep={"to": 780, "time": 0.12}, filter=band("bandpass", 1200, q=0.9)),
        layer("noise", 0.16, gain=1.0, envelope=env(0.05, 0.11, 0.0, 0.04),
              filter=band("bandpass", 700, to=2200, q=1.5, order=4)),
    ]}


def land():
    """Feet meeting packed earth: a short thump under a scuff of grit."""
    return {"seed": 52, "peak": 0.9, "echo": {"delay": 0.03, "feedback": 0.3, "taps": 2},
            "layers": [
        layer("sine", 0.005, frequency=190, gain=0.3, envelope=env(0.001, 0.005, 1.0, 0.1),
              sweep={"to": 95, "time": 0.1}, drive=1.5),
        burst("bandpass", 850, 0.15, 0.9, q=1.0, order=2, drive=2.0, to=500),
        burst("bandpass", 2400, 0.09, 0.5, q=1.2, order=4, drive=1.5),
    ]}


def skill():
    """Power gathering: a bright chord swept up an octave, with a shimmer, then a bell."""
    layers = []
    for ratio, gain in ((1.0, 0.6), (1.5, 0.45), (2.0, 0.35)):
        layers.append(layer("saw", 0.42, frequency=r4(330 * ratio), gain=gain,
                            envelope=env(0.12, 0.3, 0.7, 0.1),
                            sweep={"ratio": 2.0, "time": 0.45},
                            filter=band("bandpass", 700, to=3000, q=1.2, time=0.45)))
    layers.append(layer("noise", 0.4, gain=0.25, envelope=env(0.2, 0.2, 0.5, 0.1),
                        tremolo={"rate": 18, "depth": 0.6},
                        filter=band("bandpass", 5000, q=1.5, order=4)))
    for f, g in ((1320, 0.5), (1980, 0.35), (2640, 0.25)):
        layers.append(ping(f, 0.3, g, offset=0.42))
    return {"seed": 53, "peak": 0.47, "layers": layers}


def crest_call():
    """The parasaurolophus's skill: a long call blown through its hollow crest. A closed tube
    sounds its odd harmonics, so the formants sit at 3, 5, 7 and 9 times the note; the call swells,
    wavers and rises a little, and its echo is the wave rolling on."""
    note = 175.0
    layers = []
    for k, gain in ((3, 1.0), (5, 0.8), (7, 0.55), (9, 0.35)):
        layers.append(layer("saw", 0.7, frequency=note, gain=gain,
                            envelope=env(0.09, 0.25, 0.8, 0.22),
                            sweep={"ratio": 1.12, "time": 0.5},
                            vibrato={"rate": 5.5, "depth": 0.35}, drive=1.6,
                            filter=band("bandpass", note * k, q=6, order=4)))
    layers.append(layer("noise", 0.6, gain=0.2, envelope=env(0.05, 0.2, 0.5, 0.2),
                        filter=band("bandpass", 2400, q=1.5)))
    return {"seed": 56, "peak": 0.5, "echo": {"delay": 0.13, "feedback": 0.35, "taps": 2},
            "layers": layers}


def knock_out():
    """The blow that ends it: a big crack and boom, then a falling, wobbling tone."""
    return {"seed": 54, "peak": 0.55, "layers": [
        burst("bandpass", 2400, 0.12, 1.0, q=0.9, order=4, drive=2.0, to=1500),
        burst("bandpass", 1100, 0.1, 0.8, q=1.2),
        layer("sine", 0.01, frequency=220, gain=0.7, envelope=env(0.001, 0.01, 1.0, 0.3),
              sweep={"to": 70, "time": 0.3}, drive=2.0),
        layer("square", 0.5, frequency=880, offset=0.06, duty=0.35, gain=0.35,
              envelope=env(0.01, 0.2, 0.6, 0.2), sweep={"to": 260, "time": 0.65},
              vibrato={"rate": 7, "depth": 0.7}, filter=band("lowpass", 2600)),
    ]}


# ------------------------------------------------------------------------------ interface
def countdown_beep():
    return {"seed": 81, "peak": 0.38, "layers": [
        layer("sine", 0.14, frequency=880, envelope=env(0.003, 0.05, 0.8, 0.05)),
        layer("triangle", 0.1, frequency=1760, gain=0.25, envelope=env(0.003, 0.05, 0.5, 0.04)),
    ]}


def button_click():
    return {"seed": 61, "peak": 0.5, "layers": [
        layer("sine", 0.004, frequency=1750, envelope=env(0.0005, 0.004, 0.5, 0.018)),
        layer("noise", 0.002, gain=0.4, envelope=env(0.0002, 0.002, 0.0, 0.004),
              filter=band("highpass", 4000)),
    ]}


def note_layers(wave, notes, offset, duration, gain, release, **kw):
    return [layer(wave, duration, frequency=n, offset=offset or None, gain=gain,
                  envelope=env(0.01, 0.08, 0.6, release), **kw) for n in notes]


def victory_sting():
    """A rising C major arpeggio that lands on the full chord."""
    tone = dict(duty=0.35, vibrato={"rate": 5.5, "depth": 0.08},
                filter=band("lowpass", 3200, to=1800))
    layers = []
    for i, n in enumerate(("C5", "E5", "G5")):
        layers += note_layers("square", [n], 0.11 * i, 0.09, 0.8, 0.08, **tone)
    layers += note_layers("square", ["C5", "E5", "G5", "C6"], 0.36, 0.75, 0.55, 0.45, **tone)
    layers += note_layers("saw", ["C3"], 0.36, 0.75, 0.6, 0.45, **tone)
    layers.append(ping(392, 0.5, 0.4, offset=0.36, wave="triangle"))
    return {"seed": 71, "peak": 0.47, "echo": {"delay": 0.16, "feedback": 0.25, "taps": 3},
            "layers": layers}


def defeat_sting():
    """Three sagging steps down, then a C minor chord that stays minor: no lift at the end."""
    tone = dict(vibrato={"rate": 4.0, "depth": 0.15}, filter=band("lowpass", 1800, to=700))
    layers = []
    for i, n in enumerate(("G4", "F#4", "F4")):
        layers += note_layers("saw", [n], 0.3 * i, 0.25, 0.7, 0.12, **tone)
    layers += note_layers("saw", ["C4", "Eb4", "G4"], 0.9, 0.9, 0.5, 0.6, **tone)
    layers += note_layers("triangle", ["C3"], 0.9, 0.9, 0.7, 0.6)
    return {"seed": 72, "peak": 0.58, "layers": layers}


def all_sounds():
    out = {}
    for name, h in HITS.items():
        out[name] = hit(h)
    for name, s in SHIELDS.items():
        out[name] = shield(s)
    for name, w in WHOOSHES.items():
        out[name] = whoosh(w)
    for species, v in VOICES.items():
        for i, (p, n, arch, fall) in enumerate(v["cries"]):
            out[f"{species}_cry_{i + 1}"] = cry(v, p, n, arch, fall, i)
    out.update(fight_gong=gong(), jump=jump(), land=land(), skill=skill(),
               skill_crest_call=crest_call(),
               knock_out=knock_out(), countdown_beep=countdown_beep(),
               button_click=button_click(), victory_sting=victory_sting(),
               defeat_sting=defeat_sting())
    return out


def main():
    for name, doc in sorted(all_sounds().items()):
        with open(os.path.join(SOUNDS, name + ".json"), "w") as f:
            f.write(json.dumps(doc, indent=1) + "\n")
        print(f"sounds/{name}.json")


if __name__ == "__main__":
    main()
