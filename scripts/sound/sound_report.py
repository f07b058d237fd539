"""Renders every sound and music description and prints what a player would hear of it.

    python3 scripts/sound/sound_report.py                  # build/ renderer, table to stdout
    python3 scripts/sound/sound_report.py --build build-asan --keep /tmp/wavs

Per clip: length, peak (dBFS), loudness (LU: the loudest 400 ms window, K-weighted as a
loudness meter does), the share of energy below 150 Hz, the loss through a 400 Hz high-pass
(a phone speaker keeps little under it) and where the energy sits (spectral centroid).
Music loops add the step across the loop seam and the key the notes suggest.

Then the comparisons the combat sounds need: the distance between every pair of hits, of hits
and shield hits, and of hits and the fight music's kick drum. The distance is the RMS difference
of the two clips' third-octave spectra (50 Hz-12.7 kHz, dB relative to each clip's own total,
bands more than 40 dB under it counted as -40) together with the difference of their decay times (20 log10 of the ratio of the times to fall 20 dB, so a doubled
decay counts like 6 dB of spectrum).

Needs numpy and the cc_render_clips tool of a build (tests/platform/audio/).
"""

import argparse
import glob
import json
import os
import subprocess
import sys
import tempfile
import wave

try:
    import numpy as np
except ImportError:  # a Python without numpy on PATH: use the system one, which has it
    if sys.executable != "/usr/bin/python3" and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RATE = 44100


# ------------------------------------------------------------------------------ filters
def highpass_coeffs(fc, q):
    w = 2 * np.pi * fc / RATE
    cw, alpha = np.cos(w), np.sin(w) / (2 * q)
    return [(1 + cw) / 2, -(1 + cw), (1 + cw) / 2], [1 + alpha, -2 * cw, 1 - alpha]


def shelf_coeffs(fc, gain_db, q):
    a_ = 10 ** (gain_db / 40)
    w = 2 * np.pi * fc / RATE
    cw, alpha = np.cos(w), np.sin(w) / (2 * q)
    sa = 2 * np.sqrt(a_) * alpha
    b = [a_ * ((a_ + 1) + (a_ - 1) * cw + sa), -2 * a_ * ((a_ - 1) + (a_ + 1) * cw),
         a_ * ((a_ + 1) + (a_ - 1) * cw - sa)]
    a = [(a_ + 1) - (a_ - 1) * cw + sa, 2 * ((a_ - 1) - (a_ + 1) * cw),
         (a_ + 1) - (a_ - 1) * cw - sa]
    return b, a


def sosfilt(x, sections):
    """Filters through the sections' magnitude response in the frequency domain: the measures
    here are energies, which the phase does not change. Padded so the tail does not wrap."""
    n = len(x) + RATE // 2
    spectrum = np.fft.rfft(x, n)
    z = np.exp(-1j * 2 * np.pi * np.fft.rfftfreq(n, 1 / RATE) / RATE)
    for b, a in sections:
        spectrum *= np.abs((b[0] + b[1] * z + b[2] * z * z) / (a[0] + a[1] * z + a[2] * z * z))
    return np.fft.irfft(spectrum, n)[:len(x)]


# Fourth-order Butterworth at 400 Hz: the low end a phone speaker does not reproduce.
PHONE = [highpass_coeffs(400, 0.5412), highpass_coeffs(400, 1.3066)]
# The loudness meter's weighting: a +4 dB shelf above 1.5 kHz and a 38 Hz high-pass.
K_WEIGHT = [shelf_coeffs(1500, 4.0, 0.7071), highpass_coeffs(38, 0.5)]


# ------------------------------------------------------------------------------ measures
def db(v, floor=1e-12):
    return 10 * np.log10(max(v, floor))


def loudness(x):
    """Loudest 400 ms window (100 ms hops) of the K-weighted signal, in LU below full scale."""
    k = sosfilt(x, K_WEIGHT)
    win = int(0.4 * RATE)
    if len(k) <= win:
        return db(np.sum(k * k) / win) - 0.691
    hop = int(0.1 * RATE)
    c = np.concatenate([[0.0], np.cumsum(k * k)])
    starts = np.arange(0, len(k) - win + 1, hop)
    return db(np.max(c[starts + win] - c[starts]) / win) - 0.691


def band_share(x, below):
    spectrum = np.abs(np.fft.rfft(x)) ** 2
    f = np.fft.rfftfreq(len(x), 1 / RATE)
    return float(np.sum(spectrum[f < below]) / max(np.sum(spectrum), 1e-20))


def centroid(x):
    spectrum = np.abs(np.fft.rfft(x)) ** 2
    f = np.fft.rfftfreq(len(x), 1 / RATE)
    return float(np.sum(f * spectrum) / max(np.sum(spectrum), 1e-20))


def phone_loss(x):
    y = sosfilt(x, PHONE)
    return db(np.sum(x * x)) - db(np.sum(y * y))


THIRD_OCTAVES = [50 * 2 ** (i / 3) for i in range(25)]  # 50 Hz .. 12.7 kHz
BAND_FLOOR_DB = -40  # a band this far under the clip's total is not heard; below, no difference


def third_octave_db(x):
    spectrum = np.abs(np.fft.rfft(x)) ** 2
    f = np.fft.rfftfreq(len(x), 1 / RATE)
    total = max(np.sum(spectrum), 1e-20)
    out = []
    for fc in THIRD_OCTAVES:
        band = (f >= fc * 2 ** (-1 / 6)) & (f < fc * 2 ** (1 / 6))
        out.append(max(db(np.sum(spectrum[band]) / total), BAND_FLOOR_DB))
    return np.array(out)


def decay_time(x):
    """Seconds from the loudest 5 ms until the level stays 20 dB below it."""
    hop = int(0.005 * RATE)
    n = len(x) // hop
    if n == 0:
        return len(x) / RATE
    e = np.array([np.sum(x[i * hop:(i + 1) * hop] ** 2) for i in range(n)])
    top = int(np.argmax(e))
    above = np.nonzero(e > e[top] * 0.01)[0]
    return max((above[-1] - top + 1) * hop / RATE, hop / RATE)


def distance(a, b):
    spectral = np.sqrt(np.mean((third_octave_db(a) - third_octave_db(b)) ** 2))
    temporal = 20 * np.log10(decay_time(a) / decay_time(b))
    return float(np.sqrt(spectral ** 2 + temporal ** 2))


NOTE_NAMES = ["C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"]
MAJOR = [6.35, 2.23, 3.48, 2.33, 4.38, 4.09, 2.52, 5.19, 2.39, 3.66, 2.29, 2.88]
MINOR = [6.33, 2.68, 3.52, 5.38, 2.60, 3.53, 2.54, 4.75, 3.98, 2.69, 3.34, 3.17]


def band_level(x, lo, hi, whole=False):
    """Mean power (dB) in lo..hi Hz: of the loudest 100 ms, or of the whole clip."""
    spectrum = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1 / RATE)
    spectrum[(f < lo) | (f >= hi)] = 0
    y = np.fft.irfft(spectrum, len(x))
    if whole:
        return db(np.mean(y * y))
    win = int(0.1 * RATE)
    c = np.concatenate([[0.0], np.cumsum(y * y)])
    if len(y) <= win:
        return db(c[-1] / win)
    return db(np.max(c[win:] - c[:-win]) / win)


def key_of(x):
    """The major or minor key whose profile best matches the pitch classes heard (by spectral
    magnitude, so a loud held bass note does not drown the thirds that tell major from minor)."""
    spectrum = np.abs(np.fft.rfft(x))
    f = np.fft.rfftfreq(len(x), 1 / RATE)
    keep = (f > 60) & (f < 2000)
    pc = np.zeros(12)
    midi = np.round(69 + 12 * np.log2(f[keep] / 440)).astype(int) % 12
    np.add.at(pc, midi, spectrum[keep])
    best = None
    for tonic in range(12):
        for name, prof in (("major", MAJOR), ("minor", MINOR)):
            r = np.corrcoef(pc, np.roll(prof, tonic))[0, 1]
            if best is None or r > best[0]:
                best = (r, f"{NOTE_NAMES[tonic]} {name}")
    return best[1]


def seam_step(x):
    """The jump from the last sample to the first against the largest step inside the loop."""
    inner = np.percentile(np.abs(np.diff(x)), 99.9)
    return float(abs(x[0] - x[-1]) / max(inner, 1e-9))


# ------------------------------------------------------------------------------ rendering
def read_wav(path):
    with wave.open(path) as w:
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2")
    return data.astype(np.float64) / 32767.0


def render(tool, files, out_dir):
    subprocess.run([tool, out_dir] + files, check=True, stdout=subprocess.DEVNULL)
    return {os.path.splitext(os.path.basename(f))[0]:
            read_wav(os.path.join(out_dir, os.path.splitext(os.path.basename(f))[0] + ".wav"))
            for f in files}


def kick_description():
    """The fight music's kick drum on its own, as a sound effect."""
    with open(os.path.join(ROOT, "content/music/fight_loop.json")) as f:
        music = json.load(f)
    kick = music["instruments"].get("kick")
    return {"layers": kick["layers"], "peak": 0.9} if kick else None


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--keep", help="write the WAV files here instead of a temporary folder")
    args = ap.parse_args()
    tool = os.path.join(args.build, "tests/platform/audio/cc_render_clips")
    if not os.path.exists(tool):
        sys.exit(f"{tool} not found: build the project first")
    sounds = sorted(glob.glob(os.path.join(ROOT, "content/sounds/*.json")))
    music = sorted(glob.glob(os.path.join(ROOT, "content/music/*.json")))

    with tempfile.TemporaryDirectory() as tmp:
        out = args.keep or tmp
        os.makedirs(out, exist_ok=True)
        extra = []
        kick = kick_description()
        if kick:
            extra.append(os.path.join(tmp, "music_kick.json"))
            with open(extra[0], "w") as f:
                json.dump(kick, f)
        clips = render(tool, sounds + music + extra, out)

    print(f"{'clip':24} {'len s':>6} {'peak':>6} {'loud':>6} {'<150Hz':>7} {'hp400':>6} "
          f"{'centr':>6}  notes")
    for name in sorted(clips):
        x = clips[name]
        notes = ""
        described = [m for m in music if os.path.basename(m) == name + ".json"]
        if described:
            with open(described[0]) as f:
                d = json.load(f)
            notes = (f"seam {seam_step(x):.2f}, {d.get('tempo')} bpm, key {d.get('key', '?')}, "
                     f"sounds like {key_of(x)}")
        print(f"{name:24} {len(x) / RATE:6.2f} {db(np.max(np.abs(x)) ** 2):6.1f} "
              f"{loudness(x):6.1f} {100 * band_share(x, 150):6.1f}% {phone_loss(x):6.1f} "
              f"{centroid(x) / 1000:5.1f}k  {notes}")

    hits = sorted(n for n in clips if n.startswith("hit_"))
    shields = sorted(n for n in clips if n.startswith("shield_hit_"))
    print("\ndistances (third-octave spectrum and decay, dB-like)")
    pairs = [(a, b) for i, a in enumerate(hits) for b in hits[i + 1:]]
    pairs += [(s, h) for s in shields for h in hits]
    if "music_kick" in clips:
        pairs += [("music_kick", h) for h in hits]
    for a, b in pairs:
        print(f"  {a:14} {b:14} {distance(clips[a], clips[b]):6.1f}")

    if "fight_loop" in clips:
        # At the default volumes (music 0.55, effects 0.7), how far each combat sound's loudest
        # 100 ms stands above the fight music in 1-4 kHz, where a hit's crack must cut through.
        music_db = band_level(clips["fight_loop"], 1000, 4000, whole=True) + 20 * np.log10(0.55)
        print("\nabove the fight music in 1-4 kHz (dB, default volumes)")
        for name in hits + shields + sorted(n for n in clips if n.startswith("strike_whoosh")):
            lvl = band_level(clips[name], 1000, 4000) + 20 * np.log10(0.7)
            print(f"  {name:16} {lvl - music_db:6.1f}")


if __name__ == "__main__":
    main()
