#!/usr/bin/python3
"""The difficulty curve, measured by simulation.

Plays levels 1..30 with both built-in players (skilled and novice) over ten
seeds each, headless and in parallel, and writes:

  docs/difficulty.md    the table: win rate, median stage time and deaths
                        per win, per level and player
  docs/difficulty.png   the chart of win rate by level for both players
  docs/difficulty.json  every play, for anyone who wants to look closer

and, with --readme, puts the table and the chart into README.md between the
lines "<!-- difficulty:begin -->" and "<!-- difficulty:end -->".

One play of level N with seed S is one program run:

  zombie-sweep --headless --autoplay KIND --level N --seed 1000*S+N
               --data-dir FRESH --stages 1 --frames 18000 --trace-events T

The run's seed is made of both the seed and the level: a fresh run of level
N draws its random or boss map, biome, drops and the player's slips from its
seed alone, so with the bare seed S every random level would play the same
map with the same draws, where a run through the levels plays a new one at
each level. With 1000*S+N each (seed, level) is its own run and the same
table comes out again.

from an empty data folder (a new save: no coins, nothing bought), ending
when the first stage ends (the victory summary left, or a death given up)
or after 18000 frames (5 minutes of game time), whichever comes first. The
play is won when the trace holds "PlayerOnGoal". Its stage time is the game
time from "InitStage" to "PlayerOnGoal"; its deaths are the "PlayerDead"
events (the skilled player takes one rewarded continue in a stage, so it
can die once and still win; the novice gives up at its first death).

Per level and player: win rate = plays won / plays; median stage time over
the plays won; deaths per win = all deaths of the plays / plays won.
"""
import argparse
import concurrent.futures
import json
import os
import pathlib
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
PLAYERS = ("skilled", "novice")
FRAMES = 18000
# Levels below this keep their run seeds apart (run_seed).
LEVEL_SPAN = 1000
BEGIN = "<!-- difficulty:begin -->"
END = "<!-- difficulty:end -->"


def run_seed(seed, level):
    """The game's --seed for a play of `level` with `seed` (see above)."""
    return LEVEL_SPAN * seed + level


def play(game, kind, level, seed, work):
    folder = pathlib.Path(work) / f"{kind}-{level}-{seed}"
    folder.mkdir(parents=True)
    trace = folder / "trace.jsonl"
    cmd = [str(game), "--headless", "--autoplay", kind, "--level", str(level), "--seed", str(run_seed(seed, level)),
           "--data-dir", str(folder / "data"), "--stages", "1", "--frames", str(FRAMES),
           "--trace-events", str(trace)]
    run = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if run.returncode == 1:
        # The run could not write its trace or save (a full disk on a shared
        # machine, say): the play is run once more from scratch.
        shutil.rmtree(folder)
        folder.mkdir(parents=True)
        run = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if run.returncode != 0:
        tail = "\n".join(run.stderr.splitlines()[-5:])
        raise RuntimeError(f"{' '.join(cmd)} exited with {run.returncode}:\n{tail}")
    start = goal = None
    deaths = 0
    with open(trace) as f:
        for line in f:
            e = json.loads(line)
            if e["name"] == "InitStage" and start is None:
                start = e["time"]
            elif e["name"] == "PlayerOnGoal" and goal is None:
                goal = e["time"]
            elif e["name"] == "PlayerDead":
                deaths += 1
    shutil.rmtree(folder)
    won = goal is not None and start is not None
    return {"player": kind, "level": level, "seed": seed, "run_seed": run_seed(seed, level), "won": won, "deaths": deaths,
            "stage_seconds": round(goal - start, 2) if won else None}


def summarise(plays, levels):
    rows = {}
    for kind in PLAYERS:
        for level in levels:
            mine = [p for p in plays if p["player"] == kind and p["level"] == level]
            wins = [p for p in mine if p["won"]]
            deaths = sum(p["deaths"] for p in mine)
            rows[(kind, level)] = {
                "plays": len(mine),
                "wins": len(wins),
                "median": statistics.median(p["stage_seconds"] for p in wins) if wins else None,
                "deaths_per_win": deaths / len(wins) if wins else None,
                "deaths": deaths,
            }
    return rows


def overall(plays, kind, levels):
    mine = [p for p in plays if p["player"] == kind and p["level"] in levels]
    wins = [p for p in mine if p["won"]]
    return {
        "win_rate": len(wins) / len(mine) if mine else 0,
        "wins": len(wins),
        "plays": len(mine),
        "median": statistics.median(p["stage_seconds"] for p in wins) if wins else None,
        "deaths_per_win": sum(p["deaths"] for p in mine) / len(wins) if wins else None,
        "deaths": sum(p["deaths"] for p in mine),
    }


def fmt_rate(r):
    return f"{r['wins']}/{r['plays']}"


def fmt_seconds(s):
    return "–" if s is None else f"{s:.1f} s"


def fmt_ratio(x, deaths=0):
    if x is None:
        return f"no win ({deaths} deaths)"
    return f"{x:.2f}"


def table(rows, plays, levels, seeds):
    lines = [
        f"| Level | Skilled wins | Skilled median stage | Skilled deaths per win "
        f"| Novice wins | Novice median stage | Novice deaths per win |",
        "|---:|---:|---:|---:|---:|---:|---:|",
    ]
    for level in levels:
        s, n = rows[("skilled", level)], rows[("novice", level)]
        lines.append(f"| {level} | {fmt_rate(s)} | {fmt_seconds(s['median'])} | {fmt_ratio(s['deaths_per_win'], s['deaths'])} "
                     f"| {fmt_rate(n)} | {fmt_seconds(n['median'])} | {fmt_ratio(n['deaths_per_win'], n['deaths'])} |")
    spans = {f"{levels[0]}–{levels[-1]}": levels}
    later = [l for l in levels if l >= 7]
    if later and later != levels:
        spans[f"{later[0]}–{later[-1]}"] = later
    for name, span in spans.items():
        s, n = overall(plays, "skilled", span), overall(plays, "novice", span)
        lines.append(f"| **{name}** | **{s['wins']}/{s['plays']} ({s['win_rate']:.1%})** | **{fmt_seconds(s['median'])}** "
                     f"| **{fmt_ratio(s['deaths_per_win'], s['deaths'])}** | **{n['wins']}/{n['plays']} ({n['win_rate']:.1%})** "
                     f"| **{fmt_seconds(n['median'])}** | **{fmt_ratio(n['deaths_per_win'], n['deaths'])}** |")
    return "\n".join(lines) + "\n"


def chart(rows, levels, seeds, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    fig, ax = plt.subplots(figsize=(9, 4.2), dpi=100)
    for kind, colour, marker in (("skilled", "#2b7bba", "o"), ("novice", "#d9534f", "s")):
        rates = [100 * rows[(kind, l)]["wins"] / max(1, rows[(kind, l)]["plays"]) for l in levels]
        ax.plot(levels, rates, marker=marker, color=colour, label=f"{kind} player", linewidth=1.8)
    ax.axvspan(0.5, 6.5, color="#eeeeee", zorder=0)
    ax.text(3.5, 52, "fixed maps", ha="center", va="center", color="#777777", fontsize=9)
    ax.set_xlim(0.5, levels[-1] + 0.5)
    ax.set_ylim(-2, 105)
    ax.set_xticks(levels)
    ax.set_xlabel("level")
    ax.set_ylabel(f"win rate, % of {seeds} seeds")
    ax.set_title("First-stage win rate by level")
    ax.grid(axis="y", alpha=0.3)
    ax.legend(loc="center right")
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def put_into_readme(readme, markdown):
    text = readme.read_text()
    if BEGIN not in text or END not in text:
        sys.exit(f"{readme}: no {BEGIN} ... {END} lines to put the table between")
    head, rest = text.split(BEGIN, 1)
    _, tail = rest.split(END, 1)
    readme.write_text(head + BEGIN + "\n" + markdown + END + tail)


def parse_levels(text):
    m = re.fullmatch(r"(\d+)(?:-(\d+))?", text)
    if not m:
        raise argparse.ArgumentTypeError(f"levels take N or N-M, not {text!r}")
    a, b = int(m.group(1)), int(m.group(2) or m.group(1))
    if a < 1 or b < a or b >= LEVEL_SPAN:
        raise argparse.ArgumentTypeError(f"levels take N or N-M with 1 <= N <= M < {LEVEL_SPAN}, not {text!r}")
    return list(range(a, b + 1))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", default=str(ROOT / "build/release/app/zombie-sweep"),
                    help="the game program (default: the release build)")
    ap.add_argument("--levels", type=parse_levels, default=list(range(1, 31)), help="N or N-M (default 1-30)")
    ap.add_argument("--seeds", type=int, default=10, help="seeds 1..N per level and player (default 10)")
    ap.add_argument("--jobs", type=int, default=max(1, min(8, (os.cpu_count() or 2) - 1)),
                    help="plays at once")
    ap.add_argument("--out", default=str(ROOT / "docs"), help="folder of difficulty.md/.png/.json")
    ap.add_argument("--readme", action="store_true", help="also put the table and chart into README.md")
    a = ap.parse_args()
    game = pathlib.Path(a.game)
    if not game.is_file():
        sys.exit(f"{game}: no such program (build the release: cmake --build --preset release)")
    if a.seeds < 1 or a.jobs < 1:
        sys.exit("--seeds and --jobs take a whole number >= 1")

    began = time.monotonic()
    work = tempfile.mkdtemp(prefix="zs-difficulty-")
    jobs = [(kind, level, seed) for level in a.levels for kind in PLAYERS for seed in range(1, a.seeds + 1)]
    plays = []
    try:
        with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
            futures = [pool.submit(play, game, k, l, s, work) for k, l, s in jobs]
            for f in concurrent.futures.as_completed(futures):
                plays.append(f.result())
    finally:
        shutil.rmtree(work, ignore_errors=True)
    wall = time.monotonic() - began
    plays.sort(key=lambda p: (p["level"], p["player"], p["seed"]))

    out = pathlib.Path(a.out)
    out.mkdir(parents=True, exist_ok=True)
    rows = summarise(plays, a.levels)
    md = table(rows, plays, a.levels, a.seeds)
    (out / "difficulty.md").write_text(md)
    (out / "difficulty.json").write_text(json.dumps({"frames": FRAMES, "seeds": a.seeds, "plays": plays}, indent=1) + "\n")
    chart(rows, a.levels, a.seeds, out / "difficulty.png")
    if a.readme:
        put_into_readme(ROOT / "README.md", md)
    print(md, end="")
    print(f"difficulty: {len(plays)} plays in {wall:.0f} s with {a.jobs} at once; wrote "
          f"{out / 'difficulty.md'}, {out / 'difficulty.png'}, {out / 'difficulty.json'}")


if __name__ == "__main__":
    main()
