#!/usr/bin/env python3
"""Frame figures of the game binary from its --frame-stats lines.

Runs the game (windowed, on the display in DISPLAY or on a private Xvfb server; or headless)
for a scene and reports per-frame medians and 95th percentiles of the simulation, draw list,
submission and presentation times, the game thread's CPU time, draw calls and texture uploads
(after a warm-up), and the whole process's CPU use in percent of one core.

  bench/frame_stats.py [--build build] [--scene Duel] [--seconds 12] [--warmup 6]
                       [--size 1920x1080] [--renderer gpu|software] [--headless]
                       [--input FILE] [--runs 1]

Under Xvfb the GPU is Mesa's llvmpipe: presentation times are its rasterising on other cores,
not the game thread's work.
"""
import argparse
import json
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def start_xvfb(width, height):
    if not shutil.which("Xvfb"):
        sys.exit("frame_stats: no DISPLAY and no Xvfb; run with --headless")
    r, w = os.pipe()
    screen = "%dx%dx24" % (max(1920, width + 200), max(1080, height + 200))
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", screen,
                             "-nolisten", "tcp"], pass_fds=(w,), stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    while not number.endswith(b"\n"):
        c = os.read(r, 1)
        if not c:
            break
        number += c
    os.close(r)
    return proc, ":" + number.decode().strip()


def percentile(values, p):
    if not values:
        return 0.0
    s = sorted(values)
    return s[min(len(s) - 1, int(round(p / 100.0 * (len(s) - 1))))]


def run(args, display):
    fd, stats_path = tempfile.mkstemp(prefix="cc_frame_stats_", suffix=".jsonl")
    os.close(fd)
    binary = os.path.join(args.build, "src", "app", "cretaclash")
    cmd = [binary, "--scene", args.scene, "--seconds", str(args.seconds), "--size", args.size,
           "--prefs", ":memory:", "--seed", "1", "--frame-stats", stats_path]
    if args.headless:
        cmd.append("--headless")
    else:
        cmd += ["--renderer", args.renderer]
    if args.input:
        cmd += ["--input", args.input]
    env = dict(os.environ)
    if display:
        env["DISPLAY"] = display
    start = time.monotonic()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.monotonic() - start
    err = proc.stderr.read().decode(errors="replace")
    if status != 0:
        sys.exit("frame_stats: the game failed:\n" + err[-2000:])
    # Lines with a "mark" are points of the start-up, not frames.
    frames = [f for f in (json.loads(line) for line in open(stats_path)) if "frame" in f]
    os.remove(stats_path)
    backend = "software" if args.headless else args.renderer
    for line in err.splitlines():
        if "no accelerated renderer" in line:
            backend = "software (fallback)"
    return frames, (usage.ru_utime + usage.ru_stime) / wall * 100.0, backend


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--scene", default="Duel")
    ap.add_argument("--seconds", type=float, default=12)
    ap.add_argument("--warmup", type=float, default=6, help="game seconds left out")
    ap.add_argument("--size", default="1920x1080")
    ap.add_argument("--renderer", default="gpu", choices=["gpu", "software"])
    ap.add_argument("--headless", action="store_true")
    ap.add_argument("--input", default="")
    ap.add_argument("--json", action="store_true", help="one JSON summary line")
    args = ap.parse_args()
    w, h = (int(v) for v in args.size.split("x"))

    xvfb, display = None, None
    if not args.headless and not os.environ.get("DISPLAY"):
        xvfb, display = start_xvfb(w, h)
    try:
        frames, cpu_percent, backend = run(args, display)
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()

    steady = [f for f in frames if f["t"] > args.warmup]
    if not steady:
        sys.exit("frame_stats: no frames after the warm-up")
    summary = {"scene": args.scene, "size": args.size, "backend": backend,
               "frames": len(steady), "process_cpu_percent": round(cpu_percent, 1)}
    for key in ("sim_ms", "draw_ms", "submit_ms", "present_ms", "cpu_ms"):
        vals = [f[key] for f in steady]
        summary[key] = round(statistics.median(vals), 3)
        summary[key + "_p95"] = round(percentile(vals, 95), 3)
    game = [f["sim_ms"] + f["draw_ms"] + f["submit_ms"] for f in steady]
    summary["game_thread_ms"] = round(statistics.median(game), 3)
    summary["game_thread_ms_p95"] = round(percentile(game, 95), 3)
    summary["draw_calls"] = round(statistics.median([f["draw_calls"] for f in steady]))
    summary["draw_calls_max"] = max(f["draw_calls"] for f in steady)
    summary["uploads"] = sum(f["uploads"] for f in steady)
    summary["uploads_per_frame"] = round(summary["uploads"] / len(steady), 4)
    summary["frames_with_uploads"] = sum(1 for f in steady if f["uploads"] > 0)
    summary["frames_drawn"] = sum(1 for f in steady if f["drawn"])
    if args.json:
        print(json.dumps(summary))
    else:
        for k, v in summary.items():
            print("%-22s %s" % (k, v))


if __name__ == "__main__":
    main()
