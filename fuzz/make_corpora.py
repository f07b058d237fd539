#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target into OUT/<target>/, from the real files.

Usage: make_corpora.py OUT [REPO]

Content files are copied as they are (with the anim target's kind byte in front); preference
stores are made with the same table, application id and journal mode as the game's own, plus
the kinds of damage a phone leaves behind; command lines and stored level values are taken from
the ways the game and its tests use them.
"""
import json
import os
import pathlib
import sqlite3
import struct
import sys

OUT = pathlib.Path(sys.argv[1])
REPO = pathlib.Path(sys.argv[2] if len(sys.argv) > 2 else pathlib.Path(__file__).resolve().parents[1])
CONTENT = REPO / "content"
TESTDATA = REPO / "tests" / "data"


def target(name):
    d = OUT / name
    d.mkdir(parents=True, exist_ok=True)
    return d


def put(d, name, data):
    if isinstance(data, str):
        data = data.encode()
    (d / name).write_bytes(data)


def files(*globs):
    seen = []
    for base, pattern in globs:
        if base.is_dir():
            seen.extend(sorted(p for p in base.glob(pattern) if p.is_file()))
    return seen


def flat(path):
    return str(path.relative_to(REPO)).replace("/", "_")


# Scenes and templates: every real one (the test data's too: small and aimed at loader corners).
d = target("scene_loader_fuzzer")
for p in files((CONTENT / "scenes", "*.json"), (TESTDATA, "*/scenes/*.json")):
    put(d, flat(p), p.read_bytes())
put(d, "empty_object.json", '{"objects":[]}')

d = target("template_loader_fuzzer")
for p in files((CONTENT / "templates", "**/*.json"), (TESTDATA, "*/templates/**/*.json")):
    put(d, flat(p), p.read_bytes())
put(d, "bare.json", '{"name":"T","components":[]}')

# Controllers (kind byte 0) and clips (kind byte 1).
d = target("anim_asset_fuzzer")
for p in files((CONTENT, "**/*.controller.json"), (TESTDATA, "**/*.controller.json")):
    put(d, flat(p), b"\x00" + p.read_bytes())
for p in files((CONTENT, "**/*.clip.json"), (TESTDATA, "**/*.clip.json")):
    put(d, flat(p), b"\x01" + p.read_bytes())

# Animator runs: a fighter byte, then [op][arg] pairs (see the target): walk, strike, get hit, die.
d = target("animator_runtime_fuzzer")
for f in range(4):
    put(d, f"fighter{f}_idle", bytes([f]) + b"\x04\x3c" * 4)
    put(d, f"fighter{f}_moves", bytes([f, 0, 0x81, 4, 30, 2, 3, 4, 30, 4, 60, 1, 2]) + struct.pack("<f", 0.5)
        + bytes([4, 20, 6, 0, 7, 40, 4, 60, 5, 0]) + struct.pack("<f", float("nan")) + bytes([8, 0]))

# Command lines, arguments joined with NUL.
d = target("command_line_fuzzer")
lines = [
    ["--headless", "--scene", "DuelWatch", "--seconds", "30", "--seed", "7", "--trace", "t.jsonl"],
    ["--headless", "--prefs", ":memory:", "--set-int", "level3=1", "--set-string", "enemySpawned=0;1;2",
     "--set-float", "SFXVolumeSetting=0.7", "--dump-prefs"],
    ["--headless", "--screenshot", "a.png", "--at", "1.5", "--size", "640x360"],
    ["--content", "content", "--input", "input.txt", "--help"],
    ["--seconds", "1e7", "--seed", "18446744073709551615"],
    ["--headless", "--seconds", "0x10", "--at", "inf"],
    ["--set-float", "k=0x1p4", "--set-int", "k=0x10", "--size", "0x10x0x10", "--seed", " 7"],
    ["--headless", "--scene", "Duel", "--seconds", "5", "--record", "r.ccreplay"],
    ["--replay", "r.ccreplay", "--verify"],
    ["--verify"],
]
for i, args in enumerate(lines):
    put(d, f"line{i}", b"\x00".join(a.encode() for a in args))


# Preference stores.
def make_store(path, rows, app_id=1128493158, schema=None, wal=True, user_version=0):
    if path.exists():
        path.unlink()
    db = sqlite3.connect(path)
    db.execute(schema or "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID")
    db.execute(f"PRAGMA application_id = {app_id}")
    db.execute(f"PRAGMA user_version = {user_version}")
    if wal:
        db.execute("PRAGMA journal_mode = WAL")
    for row in rows:
        db.execute("INSERT INTO prefs VALUES (" + ", ".join("?" * len(row)) + ")", row)
    db.commit()
    db.close()
    for side in ("-wal", "-shm"):
        if os.path.exists(str(path) + side):
            os.unlink(str(path) + side)
    return path.read_bytes()


d = target("pref_store_fuzzer")
tmp = d / ".make.sqlite3"
game_rows = [
    ("FirstTimeSetting", 0, 1), ("level1", 0, 1), ("level2", 0, 1), ("targetLevel", 0, 2),
    ("enemySpawned", 2, "0;0;1;2"), ("maxSpawned", 0, 3), ("spawnDelay", 1, 1.5),
    ("enemyTitle", 2, "RAPTOR"), ("backgroundId", 0, 1), ("SFXVolumeSetting", 1, 0.7),
    ("MusicVolumeSetting", 1, 0.5), ("topCombo", 0, 12), ("RAPTORKills", 0, 40),
]
good = make_store(tmp, game_rows)
put(d, "store_game", good)
put(d, "store_empty", make_store(tmp, []))
put(d, "store_odd_rows", make_store(tmp, [
    ("big", 0, 1 << 40), ("kind9", 9, 1), ("nanf", 1, None), ("textint", 0, "12x"),
    ("blob", 2, b"\x00\xff"), ("", 2, ""),
]))
put(d, "store_other_app", make_store(tmp, game_rows[:3], app_id=7))
put(d, "store_other_schema", make_store(tmp, [("a", 1)], schema="CREATE TABLE prefs(key TEXT, v)"))
ours = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value"
put(d, "store_extra_column", make_store(tmp, [r + ("x",) for r in game_rows[:4]],
                                        schema=ours + ", note TEXT) WITHOUT ROWID"))
put(d, "store_app_id_zero", make_store(tmp, game_rows[:4], app_id=0))
put(d, "store_newer_layout", make_store(tmp, [("level1", b"\x01")], schema=(
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, data BLOB)"), user_version=2))
put(d, "store_rollback_journal", make_store(tmp, game_rows[:4], wal=False))
put(d, "store_truncated", good[: len(good) // 2])
damaged = bytearray(good)
if len(damaged) > 4096 + 16:
    damaged[4096 + 8 : 4096 + 16] = b"\xde\xad\xbe\xef" * 2  # a page header torn
put(d, "store_torn_page", bytes(damaged))
put(d, "store_header_only", good[:100])
put(d, "store_zero", b"")
put(d, "store_text", "not a database\n")
tmp.unlink()

# Stored level values: flags, maxSpawned, spawnDelay (1/16 s), backgroundId, then enemySpawned.
d = target("stored_level_fuzzer")
samples = [(1, 4, 16, 0, "0;0;1;2"), (1, 2, 8, 1, "2;2;0"), (0, 0, 0, 1, "1"), (0, 0, 0, 0, "3"),
           (1, 3, 4, 0, ""), (1, 1, 0, 0, ";;"), (1, 4, 255, 7, "-1;99; 2 ;+1;x")]
for p in files((CONTENT / "levels", "**/*.json"), (CONTENT / "scenes", "*.json")):
    # Every "enemySpawned" a level record holds, wherever it sits in the file.
    def walk(v):
        if isinstance(v, dict):
            for k, x in v.items():
                if k == "enemySpawned" and isinstance(x, str):
                    samples.append((1 if ";" in x else 0, 4, 16, 0, x))
                walk(x)
        elif isinstance(v, list):
            for x in v:
                walk(x)
    try:
        walk(json.loads(p.read_text()))
    except (ValueError, UnicodeDecodeError):
        pass
# The game's own fight scenes over the same values (flag bit 1), with the stored costume in
# bits 3-7 (minus 8: costume 0, 3, one past the list, -1); and its preparation scene (bit 2)
# for a few levels, the boss of each campaign, and levels outside the list.
samples += [(flags | 2 | (costume + 8) << 3, mx, delay, bg, text)
            for costume, (flags, mx, delay, bg, text) in zip([0, 3, 12, -1] * len(samples),
                                                             samples[:8])]
samples += [(4 | (3 + 8) << 3, level, 0, 0, "") for level in (0, 3, 9, 25, 49, 50, -3)]
for i, (flags, mx, delay, bg, text) in enumerate(samples):
    put(d, f"level{i}", struct.pack("BBBB", flags, mx & 0xFF, delay & 0xFF, bg & 0xFF) + text.encode())

# Stored values over whole scenes: scene byte, then [key][kind][value] records (see the target).
d = target("stored_prefs_fuzzer")
put(d, "empty_scene0", b"\x00")
for scene in range(4):
    put(d, f"scene{scene}", bytes([scene]))
    # Ids far outside their lists, in both widths, and a NaN volume.
    put(d, f"scene{scene}_odd", bytes([scene, 5, 0, 0x7F, 9, 4]) + struct.pack("<i", -2**31)
        + bytes([11, 1]) + struct.pack("<f", float("nan")) + bytes([3, 2, 3]) + b"1;x")

# Seeds that are real files of the game (a recorded replay): kept in seeds/<target>/.
for seed in sorted((pathlib.Path(__file__).resolve().parent / "seeds").glob("*/*")):
    put(target(seed.parent.name), "seed_" + seed.name, seed.read_bytes())

# Inputs that once found a fault stay in the seeds for good.
for reg in sorted((pathlib.Path(__file__).resolve().parent / "regressions").glob("*/*")):
    put(target(reg.parent.name), "regression_" + reg.name, reg.read_bytes())

for t in sorted(OUT.iterdir()):
    print(f"{t.name}: {len(list(t.iterdir()))} seeds")
