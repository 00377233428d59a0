#!/usr/bin/env python3
"""Random-input soak: opens every scene of the game's list in the sanitizer build and plays random
taps, drags, waits and back keys into it, the same ones for the same seed. Any sanitizer report
(address, leak, undefined behaviour), crash or hang fails the soak.

    python3 scripts/soak.py                          # every scene, 300 inputs each (the full run)
    python3 scripts/soak.py --sample 6 --inputs 60   # the short run of CI
Options: --binary PATH (default build/asan/mizzara, an address + undefined-behaviour build),
--seed N, --scenes NAME..., --timeout S (per scene, default 600).
"""
import argparse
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
    with tempfile.TemporaryDirectory(prefix="mizzara-soak-") as work:
        for index, scene in enumerate(scenes):
            rng = random.Random("%d/%s" % (args.seed, scene))
            script = os.path.join(work, "soak.txt")
            with open(script, "w") as f:
                f.write(random_script(rng, args.inputs))
            data = os.path.join(work, "data-%d" % index)
            cmd = [args.binary, "--headless", "--data-dir", data, "--cache-dir", os.path.join(work, "cache"), "--scene", scene, "--script", script]
            try:
                r = subprocess.run(cmd, capture_output=True, text=True, errors="replace", env=env, timeout=args.timeout)
            except subprocess.TimeoutExpired:
                failures.append("%s: still running after %.0f s" % (scene, args.timeout))
                continue
            if r.returncode == 1 and "is not available yet" in r.stderr:
                skipped += 1
                continue
            played += 1
            inputs += args.inputs
            report = [line for line in r.stderr.splitlines() if REPORT.search(line)]
            if report or r.returncode != 0:
                failures.append("%s: exit %d%s" % (scene, r.returncode, (": " + report[0]) if report else ""))
                with open(os.path.join(ROOT, "build", "soak-%s.log" % scene.replace(" ", "_")), "w") as f:
                    f.write(r.stderr)
    for f in failures:
        print("soak: FAILED " + f)
    print("soak: %d scenes played (%d not built yet), %d random inputs, seed %d, %.0f s, %d reports"
          % (played, skipped, inputs, args.seed, time.monotonic() - started, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
