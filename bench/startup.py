#!/usr/bin/env python3
"""Start-up time of the game binary: from launching the process to the first frame a player
can see (the first frame drawn that the scene's opening fade no longer hides entirely), with
an empty cache folder (cold) and again with the one the cold runs filled (warm).

  bench/startup.py [--build build] [--scene Menu] [--size 1280x720] [--runs 5]
                   [--renderer gpu|software] [--json] [--phases]
                   [--cold-driver-cache]

Runs windowed on the display in DISPLAY or on a private Xvfb server (Mesa's llvmpipe there: a
frame's presentation is rasterised on the CPU). Each run gets its own XDG_CACHE_HOME: cold runs
an empty one, warm runs the one its cold run left. Builds whose frame lines carry no "veiled"
field (older ones) count every drawn frame as visible.

--cold-driver-cache empties the graphics driver's own shader cache (Mesa keeps it in
XDG_CACHE_HOME/mesa_shader_cache) before each warm run: the game's cache warm, the driver's
cold.

--phases also prints where the time went, medians from the launch: the engine starting, the
video subsystem, the window, the engine ready, the scene loaded, the renderer (started and
made: in the first frame), the first frame shown and the first visible one, and the end of
that frame (the work after it was shown: art made ready for later, and where the first frame
is drawn on the CPU, the graphics driver's start), the next frame shown, and the first frame with
all its art (the first frames of a fade may leave out art still being made), from the "mark"
lines of --frame-stats. A frame counts from when it was shown where the build says so.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from frame_stats import start_xvfb  # noqa: E402


def first_visible_ms(args, display, cache_home):
    fd, stats_path = tempfile.mkstemp(prefix="cc_startup_", suffix=".jsonl")
    os.close(fd)
    binary = os.path.join(args.build, "src", "app", "cretaclash")
    cmd = [binary, "--scene", args.scene, "--seconds", "0.6", "--size", args.size,
           "--prefs", ":memory:", "--seed", "1", "--renderer", args.renderer,
           "--frame-stats", stats_path]
    env = dict(os.environ, DISPLAY=display, XDG_CACHE_HOME=cache_home)
    launched = time.monotonic() * 1000.0
    proc = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    ended = time.monotonic() * 1000.0
    if proc.returncode != 0:
        sys.exit("startup: the game failed:\n" + proc.stderr.decode(errors="replace")[-2000:])
    lines = [json.loads(line) for line in open(stats_path)]
    os.remove(stats_path)
    phases = {m["mark"]: m["clock_ms"] - launched for m in lines if "mark" in m}
    frames = [f for f in lines if "frame" in f]
    for f in frames:
        if not f.get("drawn"):
            continue
        if "clock_ms" not in f:
            sys.exit("startup: this build's frame lines have no clock_ms")
        # When the frame was shown; older builds say only when the whole frame ended.
        shown = f.get("shown_clock_ms") or f["clock_ms"]
        phases.setdefault("first_drawn", shown - launched)
        if f.get("veiled", False):
            continue
        if "first_visible" not in phases:
            phases["first_visible"] = shown - launched
            phases["first_visible_frame"] = f["frame"]
            phases["first_frame_end"] = f["clock_ms"] - launched
        elif "next_shown" not in phases:
            phases["next_shown"] = shown - launched
        if f.get("art_left_out", 0) > 0 or "first_complete" in phases:
            continue
        # The first frame with all its art (a frame under a fade may leave out what is still
        # being made).
        phases["first_complete"] = shown - launched
        phases["first_complete_frame"] = f["frame"]
    if "first_visible" in phases:
        return phases["first_visible"], ended - launched, phases
    sys.exit("startup: no visible frame in %d frames" % len(frames))


PHASES = ["engine", "video", "window", "engine_ready", "scene_loaded", "renderer_start",
          "renderer", "first_drawn", "first_visible", "first_visible_frame", "first_frame_end", "next_shown",
          "first_complete", "first_complete_frame"]


def phase_medians(runs):
    out = {}
    for name in PHASES:
        values = [r[name] for r in runs if name in r]
        if values:
            out[name] = round(statistics.median(values), 1)
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--scene", default="Menu")
    ap.add_argument("--size", default="1280x720")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--renderer", default="gpu", choices=["gpu", "software"])
    ap.add_argument("--json", action="store_true")
    ap.add_argument("--phases", action="store_true")
    ap.add_argument("--cold-driver-cache", action="store_true")
    args = ap.parse_args()
    w, h = (int(v) for v in args.size.split("x"))
    xvfb, display = None, os.environ.get("DISPLAY")
    if not display:
        xvfb, display = start_xvfb(w, h)
    cold, warm, whole = [], [], []
    cold_phases, warm_phases = [], []
    try:
        for _ in range(args.runs):
            home = tempfile.mkdtemp(prefix="cc_cache_")
            try:
                ms, total, phases = first_visible_ms(args, display, home)
                cold.append(ms)
                whole.append(total)
                cold_phases.append(phases)
                if args.cold_driver_cache:
                    shutil.rmtree(os.path.join(home, "mesa_shader_cache"), ignore_errors=True)
                ms, _, phases = first_visible_ms(args, display, home)
                warm.append(ms)
                warm_phases.append(phases)
            finally:
                shutil.rmtree(home, ignore_errors=True)
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
    summary = {"scene": args.scene, "size": args.size, "renderer": args.renderer,
               "runs": args.runs, "cold_driver_cache": args.cold_driver_cache,
               "cold_ms": round(statistics.median(cold), 1), "cold_min_ms": round(min(cold), 1),
               "warm_ms": round(statistics.median(warm), 1), "warm_min_ms": round(min(warm), 1),
               "cold_process_ms": round(statistics.median(whole), 1),
               "load_average": round(os.getloadavg()[0], 1)}
    if args.phases:
        summary["cold_phases_ms"] = phase_medians(cold_phases)
        summary["warm_phases_ms"] = phase_medians(warm_phases)
    if args.json:
        print(json.dumps(summary))
    else:
        for k, v in summary.items():
            print("%-16s %s" % (k, v))


if __name__ == "__main__":
    main()
