#!/usr/bin/env python3
"""Random-input soak: opens every scene of the game's list in the sanitizer build and plays random
taps, drags, waits and back keys into it, the same ones for the same seed. Any sanitizer report
(address, leak, undefined behaviour), crash or hang fails the soak.

    python3 scripts/soak.py                          # every scene, 300 inputs each (the full run)
    python3 scripts/soak.py --sample 6 --inputs 60   # the short run of CI
Options: --binary PATH (default build/asan/mizzara, an address + undefined-behaviour build),
--seed N, --scenes NAME..., --timeout S (per run, default 600), --jobs J (scenes side by side).
"""
import argparse
import concurrent.futures
import json
import os
import random
import re
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
REPORT = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: (Address|Leak|UndefinedBehavior)Sanitizer")
WIDTH, HEIGHT = 540, 960


def frames_of(line, fps=60):
    """How many frames one script line runs (as the game's script runner counts them)."""
    w = line.split()
    if w[0] == "tap":
        return 2
    if w[0] == "drag":
        return 2 + max(1, round(float(w[5]) * fps))
    if w[0] == "wait":
        return round(float(w[1]) * fps)
    return 1  # key back


def random_script(rng, count):
    lines = ["wait 0.5"]
    for _ in range(count):
        r = rng.random()
        if r < 0.5:
            lines.append("tap %d %d" % (rng.randrange(WIDTH), rng.randrange(HEIGHT)))
        elif r < 0.8:
            lines.append("drag %d %d %d %d %.2f" % (rng.randrange(WIDTH), rng.randrange(HEIGHT), rng.randrange(WIDTH),
                                                    rng.randrange(HEIGHT), rng.uniform(0.05, 0.6)))
        elif r < 0.9:
            lines.append("wait %.2f" % rng.uniform(0.1, 1.5))
        else:
            lines.append("key back")
    return "\n".join(lines) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "asan", "mizzara"))
    ap.add_argument("--inputs", type=int, default=300)
    ap.add_argument("--seed", type=int, default=13)
    ap.add_argument("--sample", type=int, default=0, help="only this many scenes, spread over the list")
    ap.add_argument("--scenes", nargs="*", default=None)
    ap.add_argument("--timeout", type=float, default=600.0)
    ap.add_argument("--jobs", type=int, default=2, help="scenes played side by side")
    args = ap.parse_args()

    scenes = [s for s in subprocess.run([args.binary, "--list-scenes"], capture_output=True, text=True, check=True).stdout.splitlines()
              if not args.scenes or s in args.scenes]
    if args.sample and args.sample < len(scenes):
        step = len(scenes) / args.sample
        scenes = [scenes[int(i * step)] for i in range(args.sample)]

    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1")
    played = skipped = inputs = 0
    failures = []
    started = time.monotonic()
    def soak_scene(work, index, scene):
        """Plays one scene its share of inputs: (inputs played, runs, not built, failures)."""
        played_here = runs = 0
        problems = []
        # A random tap may quit the game (the exit button, back keys up to the main menu's exit
        # question): the scene is then started again with fresh inputs until it has had its share.
        for attempt in range(8):
            if played_here >= args.inputs:
                break
            rng = random.Random("%d/%s/%d" % (args.seed, scene, attempt))
            lines = random_script(rng, args.inputs - played_here).splitlines()
            script = os.path.join(work, "soak-%d.txt" % index)
            with open(script, "w") as f:
                f.write("\n".join(lines) + "\n")
            trace = os.path.join(work, "trace-%d.jsonl" % index)
            cmd = [args.binary, "--headless", "--data-dir", os.path.join(work, "data-%d" % index), "--cache-dir",
                   os.path.join(work, "cache-%d" % index), "--scene", scene, "--script", script, "--trace", trace]
            try:
                r = subprocess.run(cmd, capture_output=True, text=True, errors="replace", env=env, timeout=args.timeout)
            except subprocess.TimeoutExpired:
                problems.append("%s: still running after %.0f s" % (scene, args.timeout))
                break
            if r.returncode == 1 and "is not available yet" in r.stderr:
                return 0, runs, 1, problems
            runs += 1
            report = [line for line in r.stderr.splitlines() if REPORT.search(line)]
            if report or r.returncode != 0:
                problems.append("%s: exit %d%s" % (scene, r.returncode, (": " + report[0]) if report else ""))
                with open(os.path.join(ROOT, "build", "soak-%s.log" % scene.replace(" ", "_")), "w") as f:
                    f.write(r.stderr)
                break
            # The inputs that ran: the lines wholly inside the frames of the trace.
            last = 0
            with open(trace) as f:
                for line in f:
                    last = max(last, json.loads(line).get("frame", 0))
            done = frames = 0
            for line in lines[1:]:
                frames += frames_of(line)
                if frames > last:
                    break
                done += 1
            played_here += max(done, 1)
        return played_here, runs, 0, problems

    runs = 0
    with tempfile.TemporaryDirectory(prefix="mizzara-soak-") as work:
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            results = list(pool.map(lambda item: soak_scene(work, *item), enumerate(scenes)))
    for played_here, scene_runs, not_built, problems in results:
        runs += scene_runs
        skipped += not_built
        failures += problems
        if played_here:
            played += 1
            inputs += played_here
    for f in failures:
        print("soak: FAILED " + f)
    print("soak: %d scenes played in %d runs (%d not built yet), %d random inputs, seed %d, %.0f s, %d reports"
          % (played, runs, skipped, inputs, args.seed, time.monotonic() - started, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
