#!/usr/bin/env python3
"""Kills the game with SIGKILL at random moments while it plays a chain of episode-1 levels
headless (each win saves the progress record), and checks after every kill that the progress
survived. Every other kill is aimed at a save: it falls as soon as the save's temporary file shows
up, while the new record is being written and flushed. After each kill: --print-save still reads
a record, the save file itself is whole (never damaged or gone once written), and no progress
went back (counters and best scores never fall).

    python3 scripts/kill-test.py                     # 300 kills (the full run)
    python3 scripts/kill-test.py --kills 8 --chain 2 # the short run of CI
Options: --binary PATH (default build/release/mizzara), --seed N, --work DIR.
Exit 0 when every kill passed, 1 when one did not (the data folder of the first failure is kept).
"""
import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def solution(level):
    with open(os.path.join(ROOT, "assets", "levels", "ep1", "level%02d.tmj" % level)) as f:
        props = {p["name"]: p["value"] for p in json.load(f).get("properties", [])}
    return [line for line in props["solution"].splitlines() if line.strip()]


def chain_script(first, count):
    """Plays levels first.. in a row: start panel, countdown, solution, then the panel's next level."""
    lines = []
    for level in range(first, min(18, first + count - 1) + 1):
        lines += ["click PlayStart", "wait 3.1"] + solution(level) + ["wait 5", "click LoadNextLevel", "wait 1.5"]
    return "\n".join(lines) + "\n"


def print_save(binary, data_dir):
    """The record --print-save shows (None when there is none) and its exit code."""
    r = subprocess.run([binary, "--print-save", "--data-dir", data_dir], capture_output=True, text=True, timeout=60)
    return (json.loads(r.stdout) if r.returncode == 0 else None), r.returncode, r.stderr.strip()


def not_behind(new, old):
    """Counters and best scores never fall; stars follow the latest win and may."""
    for key in ("EpisodesUnlocked", "Ep1LevelsUnlocked", "Ep2LevelsUnlocked", "Ep3LevelsUnlocked"):
        if new[key] < old[key]:
            return "%s fell from %s to %s" % (key, old[key], new[key])
    for key in ("EP1BestScores", "EP2BestScores", "EP3BestScores"):
        for i, (a, b) in enumerate(zip(old[key], new[key])):
            if b < a:
                return "%s[%d] fell from %s to %s" % (key, i, a, b)
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--kills", type=int, default=300)
    ap.add_argument("--seed", type=int, default=13)
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "release", "mizzara"))
    ap.add_argument("--work", default=None)
    ap.add_argument("--chain", type=int, default=4, help="levels played in a row by each run")
    ap.add_argument("--fresh-every", type=int, default=25, help="start from an empty data folder every N runs")
    args = ap.parse_args()
    rng = random.Random(args.seed)
    work = args.work or tempfile.mkdtemp(prefix="mizzara-kill-")
    os.makedirs(work, exist_ok=True)
    data = os.path.join(work, "data")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")

    def run(first, trace, kill_after=None, aimed=False):
        script = os.path.join(work, "chain.txt")
        with open(script, "w") as f:
            f.write(chain_script(first, args.chain))
        cmd = [args.binary, "--headless", "--data-dir", data, "--scene", "EP1Level%d" % first, "--script", script, "--trace", trace]
        p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        if kill_after is None:
            p.wait(timeout=300)
            return False
        if aimed:
            # Watch for the save's temporary file and kill the moment it is there.
            temp = os.path.join(data, "jlsm.jl.tmp")
            end = time.monotonic() + kill_after
            while time.monotonic() < end and p.poll() is None:
                if os.path.exists(temp):
                    p.send_signal(signal.SIGKILL)
                    p.wait()
                    return True
            if p.poll() is not None:
                return False
            p.send_signal(signal.SIGKILL)
            p.wait()
            return True
        try:
            p.wait(timeout=kill_after)
            return False  # ended before the kill
        except subprocess.TimeoutExpired:
            p.send_signal(signal.SIGKILL)
            p.wait()
            return True

    # How long an uncut chain takes here sets the range of the kill moments.
    shutil.rmtree(data, ignore_errors=True)
    started = time.monotonic()
    run(1, os.path.join(work, "trace.jsonl"))
    chain_seconds = time.monotonic() - started
    shutil.rmtree(data, ignore_errors=True)

    kills = runs = mid_write = saves_before_kills = 0
    previous = None
    failures = []
    while kills < args.kills:
        if runs % args.fresh_every == 0:
            shutil.rmtree(data, ignore_errors=True)
            previous = None
        runs += 1
        first = rng.randint(1, 18)
        trace = os.path.join(work, "trace.jsonl")
        aimed = runs % 2 == 0
        killed = run(first, trace, kill_after=chain_seconds * 1.1 if aimed else rng.uniform(0.0, chain_seconds * 1.1), aimed=aimed)
        with open(trace) as f:
            saves = sum(1 for line in f if '"event":"save"' in line)
        if killed:
            kills += 1
            saves_before_kills += saves
            if any(os.path.exists(os.path.join(data, n)) for n in ("jlsm.jl.tmp", "jlsm.jl.bak.tmp")):
                mid_write += 1

        record, code, message = print_save(args.binary, data)
        problem = None
        main_file = os.path.join(data, "jlsm.jl")
        if record is None and (previous is not None or saves > 0):
            problem = "no readable progress (--print-save exit %d: %s)" % (code, message)
        elif previous is not None and not os.path.isfile(main_file):
            problem = "the save file is gone"
        elif os.path.isfile(main_file):
            # The file on its own, without its backup, must be whole.
            alone = os.path.join(work, "alone")
            shutil.rmtree(alone, ignore_errors=True)
            os.makedirs(alone)
            shutil.copy(main_file, alone)
            if print_save(args.binary, alone)[0] is None:
                problem = "the save file is damaged"
        if problem is None and record is not None and previous is not None:
            problem = not_behind(record, previous)
        if problem:
            kept = os.path.join(work, "failure-%d" % len(failures))
            shutil.copytree(data, kept)
            failures.append("run %d (from level %d, %s): %s; data kept in %s" % (runs, first, "killed" if killed else "ended", problem, kept))
        if record is not None:
            previous = record

    for f in failures:
        print("kill test: FAILED " + f)
    print("kill test: %d kills in %d runs (chains of %d levels, %.1f s uncut), %d saves completed before the kills, "
          "%d kills cut a write, %d lost or damaged records" % (kills, runs, args.chain, chain_seconds, saves_before_kills, mid_write, len(failures)))
    if not args.work and not failures:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
