#!/usr/bin/env python3
"""CPU use of the game sitting on a scene with nobody touching it (the title menu by default).

Runs the game windowed (on the display in DISPLAY or on a private Xvfb server), waits out the
warm-up, then reads /proc for the measured seconds: the whole process's CPU time and the game
thread's own (the main thread), each in percent of one core, with the frames drawn and the
frames passed over because nothing changed (from --frame-stats).

  bench/idle_cpu.py [--build build] [--scene Menu] [--size 1280x720] [--warmup 5]
                    [--seconds 20] [--renderer gpu|software] [--json]

Under Xvfb the GL driver is Mesa's llvmpipe: it rasterises every drawn frame on the CPU in
threads of this process, and there is no vsync (frames are paced to 60 Hz by sleeping). The
game thread's figure is the one that carries over to a machine with a graphics device; the
process's includes llvmpipe's rasterising.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from frame_stats import start_xvfb  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(stat_path):
    with open(stat_path) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 of the line; fields[0] here is field 3.
    return (int(fields[11]) + int(fields[12])) / TICKS


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--scene", default="Menu")
    ap.add_argument("--size", default="1280x720")
    ap.add_argument("--warmup", type=float, default=5, help="real seconds left out")
    ap.add_argument("--seconds", type=float, default=20, help="real seconds measured")
    ap.add_argument("--renderer", default="gpu", choices=["gpu", "software"])
    ap.add_argument("--json", action="store_true", help="one JSON summary line")
    args = ap.parse_args()
    w, h = (int(v) for v in args.size.split("x"))

    xvfb, display = None, os.environ.get("DISPLAY")
    if not display:
        xvfb, display = start_xvfb(w, h)
    fd, stats_path = tempfile.mkstemp(prefix="cc_idle_", suffix=".jsonl")
    os.close(fd)
    binary = os.path.join(args.build, "src", "app", "cretaclash")
    cmd = [binary, "--scene", args.scene, "--size", args.size, "--prefs", ":memory:",
           "--seed", "1", "--renderer", args.renderer, "--frame-stats", stats_path]
    env = dict(os.environ, DISPLAY=display)
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(args.warmup)
        if proc.poll() is not None:
            sys.exit("idle_cpu: the game ended early")
        main_stat = "/proc/%d/task/%d/stat" % (proc.pid, proc.pid)
        proc_stat = "/proc/%d/stat" % proc.pid
        with open(stats_path) as f:
            lines_before = sum(1 for _ in f)
        t0 = time.monotonic()
        p0, g0 = cpu_seconds(proc_stat), cpu_seconds(main_stat)
        time.sleep(args.seconds)
        t1 = time.monotonic()
        p1, g1 = cpu_seconds(proc_stat), cpu_seconds(main_stat)
    finally:
        proc.terminate()
        proc.wait()
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
    frames = []
    with open(stats_path) as f:
        for i, line in enumerate(f):
            if i >= lines_before:
                try:
                    frames.append(json.loads(line))
                except ValueError:
                    pass  # the last line, cut off when the game was stopped
    os.remove(stats_path)
    wall = t1 - t0
    frames = [f for f in frames if "frame" in f]  # not the start-up's "mark" lines
    drawn = sum(1 for f in frames if f["drawn"])
    summary = {
        "scene": args.scene, "size": args.size, "renderer": args.renderer,
        "seconds": round(wall, 1),
        "process_cpu_percent": round((p1 - p0) / wall * 100, 1),
        "game_thread_cpu_percent": round((g1 - g0) / wall * 100, 1),
        "frames_per_second": round(len(frames) / wall, 1),
        "frames_drawn": drawn,
        "frames_unchanged": len(frames) - drawn,
    }
    if args.json:
        print(json.dumps(summary))
    else:
        for k, v in summary.items():
            print("%-24s %s" % (k, v))


if __name__ == "__main__":
    main()
