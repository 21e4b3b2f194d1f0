#!/usr/bin/env python3
"""Plays every level with the automatic player on several seeds and prints the difficulty table: level,
seed, result, game time, kills, health left; then one line per level with the figures over its seeds.

    tools/levelgen/autoplay_table.py [--exe build/release/src/app/paradrop] [--levels 0-24] [--seeds 1-5]
                                     [--jobs 4] [--markdown] [--owned M4Rifle,AK47]

Each run is `paradrop --autoplay --level N --seed S` on a scratch profile, exactly what a player types;
with --owned the profile first owns those store items (the automatic player then fights with the gun of
longest reach it carries).
The exit status is 0 only when every run was won."""
import argparse
import concurrent.futures
import pathlib
import re
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
SUMMARY = re.compile(r"^autoplay: summary level (\d+), result ([^,]+), time ([\d.]+) s, kills (\d+), health (-?\d+)")


def span(text):
    lo, _, hi = text.partition("-")
    return list(range(int(lo), int(hi or lo) + 1))


def play(exe, level, seed, scratch, owned):
    profile = pathlib.Path(scratch) / f"l{level}s{seed}"
    fresh = ["--fresh-profile"]
    if owned:
        # The weapons bought in the store, saved the way the store saves them.
        script = pathlib.Path(scratch) / f"l{level}s{seed}.drive"
        script.write_text("".join(f"pref set int {key} 1\n" for key in owned) + "quit\n")
        subprocess.run([exe, "--headless", "--profile", str(profile), "--fresh-profile", "--script", str(script)],
                       capture_output=True, check=True)
        fresh = []
    run = subprocess.run([exe, "--autoplay", "--level", str(level), "--seed", str(seed), "--profile", str(profile)]
                         + fresh, capture_output=True, text=True)
    for line in reversed(run.stdout.splitlines()):
        m = SUMMARY.match(line)
        if m:
            return {"level": level, "seed": seed, "result": m[2], "time": float(m[3]), "kills": int(m[4]),
                    "health": int(m[5])}
    return {"level": level, "seed": seed, "result": f"error {run.returncode}", "time": 0.0, "kills": 0, "health": 0}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", default=str(ROOT / "build/release/src/app/paradrop"))
    ap.add_argument("--levels", default="0-24")
    ap.add_argument("--seeds", default="1-5")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--markdown", action="store_true", help="print the per-level lines as a Markdown table")
    ap.add_argument("--owned", default="", help="store keys owned before play, e.g. M4Rifle,Grenades")
    args = ap.parse_args()
    runs = [(lv, s) for lv in span(args.levels) for s in span(args.seeds)]
    with tempfile.TemporaryDirectory() as scratch, concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        owned = [k for k in args.owned.split(",") if k]
        rows = list(pool.map(lambda r: play(args.exe, r[0], r[1], scratch, owned), runs))
    print(f"{'level':>5} {'seed':>4} {'result':<8} {'time s':>7} {'kills':>5} {'health':>6}")
    for r in rows:
        print(f"{r['level']:>5} {r['seed']:>4} {r['result']:<8} {r['time']:>7.2f} {r['kills']:>5} {r['health']:>6}")
    print()
    if args.markdown:
        print("| level | won | game time s (min-max) | kills | health left (min-max) |")
        print("|---:|---:|---:|---:|---:|")
    else:
        print(f"{'level':>5} {'won':>5} {'time min-mean-max':>20} {'kills':>5} {'health min-mean-max':>20}")
    for lv in span(args.levels):
        mine = [r for r in rows if r["level"] == lv]
        won = sum(r["result"] == "won" for r in mine)
        t = [r["time"] for r in mine]
        h = [r["health"] for r in mine]
        kills = max(r["kills"] for r in mine)
        if args.markdown:
            print(f"| {lv} | {won}/{len(mine)} | {sum(t) / len(t):.1f} ({min(t):.1f}-{max(t):.1f}) | {kills} | "
                  f"{sum(h) / len(h):.0f} ({min(h)}-{max(h)}) |")
        else:
            print(f"{lv:>5} {won:>3}/{len(mine)} {min(t):>6.1f}-{sum(t) / len(t):.1f}-{max(t):.1f}"
                  f" {kills:>5} {min(h):>6}-{sum(h) / len(h):.0f}-{max(h)}")
    lost = [r for r in rows if r["result"] != "won"]
    if lost:
        print("not won: " + ", ".join(f"level {r['level']} seed {r['seed']} ({r['result']})" for r in lost))
    return 1 if lost else 0


if __name__ == "__main__":
    sys.exit(main())
