#!/usr/bin/env python3
"""Plays many seeds with the built-in player and reports, for each, the longest
stretch of game time spent in a stage without a kill or reaching the goal.

  tools/autoplay/standoff_sweep.py build/release/app/zombie-sweep \
      [--seeds 1-60] [--frames 40000] [--jobs 6] [--limit 180]

Each seed plays headless from a fresh save (--autoplay --seed S --frames F)
with its bus events traced. A stretch starts when a stage starts ("InitStage")
or a zombie dies ("EnemyDie") and ends at the next kill, at the goal
("PlayerOnGoal") or when the stage is left ("EndStage"). Prints one line per
seed and a summary; exits with 1 when any stretch is longer than --limit
seconds.
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile


def seeds(text):
    out = []
    for part in text.split(","):
        lo, _, hi = part.partition("-")
        out += range(int(lo), int(hi or lo) + 1)
    return out


def longest_stretch(trace):
    """(seconds, frame it began, stages started) of the longest stretch."""
    best = (0.0, 0)
    start = None  # (time, frame) of the stretch running, or None between stages
    stages = 0
    for line in trace:
        e = json.loads(line)
        name = e["name"]
        if name not in ("InitStage", "EnemyDie", "PlayerOnGoal", "EndStage"):
            continue
        now = (e["time"], e["frame"])
        if start is not None and now[0] - start[0] > best[0]:
            best = (now[0] - start[0], start[1])
        if name == "InitStage":
            stages += 1
        start = now if name in ("InitStage", "EnemyDie") else None
    return best[0], best[1], stages, start


def play(game, seed, frames):
    with tempfile.TemporaryDirectory(prefix=f"zs-sweep-{seed}-") as work:
        trace = os.path.join(work, "trace.jsonl")
        run = subprocess.run([game, "--headless", "--autoplay", "--seed", str(seed), "--frames", str(frames),
                              "--data-dir", os.path.join(work, "data"), "--trace-events", trace],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if run.returncode != 0:
            return seed, None, f"exited with {run.returncode}"
        with open(trace) as f:
            lines = f.readlines()
        seconds, at, stages, running = longest_stretch(lines)
        # A stretch still running when the run ends counts up to its last event.
        if running is not None and lines:
            end = json.loads(lines[-1])
            if end["time"] - running[0] > seconds:
                seconds, at = end["time"] - running[0], running[1]
        return seed, (seconds, at, stages), None


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("game")
    ap.add_argument("--seeds", type=seeds, default=seeds("1-60"))
    ap.add_argument("--frames", type=int, default=40000)
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--limit", type=float, default=180)
    args = ap.parse_args()
    worst = []
    failed = False
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for seed, result, error in pool.map(lambda s: play(args.game, s, args.frames), args.seeds):
            if error:
                print(f"seed {seed}: {error}")
                failed = True
                continue
            seconds, at, stages = result
            worst.append((seconds, seed, at))
            flag = "  OVER" if seconds > args.limit else ""
            print(f"seed {seed}: {stages} stages, longest without a kill or the goal {seconds:.1f} s "
                  f"(from frame {at}){flag}", flush=True)
    worst.sort(reverse=True)
    if worst:
        mean = sum(w[0] for w in worst) / len(worst)
        print(f"{len(worst)} seeds of {args.frames} frames: longest {worst[0][0]:.1f} s (seed {worst[0][1]}, "
              f"frame {worst[0][2]}), mean of the longest per seed {mean:.1f} s, limit {args.limit:.0f} s")
    over = [w for w in worst if w[0] > args.limit]
    return 1 if failed or over else 0


if __name__ == "__main__":
    sys.exit(main())
