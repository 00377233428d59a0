#!/usr/bin/env python3
"""Turns an episode-1 level's shipped solution (its map property `solution`, automation lines in
world units) into the finger a player would use on a phone's screen, in screen pixels:

  --touches FILE  the finger for web/browser-check.mjs --touches: `start X Y`, `move X Y`, `end`
                  and `wait MS`, played in real time in the page;
  --script FILE   the same finger as an automation script (`press`, `move`, `release`, `wait`),
                  for the desktop build, which proves headless that the finger wins the level.

Both start the way a player starts a level: a tap on the intro card (it covers the screen), then
the 3-2-1 countdown to "GO!" (3.1 s), then the moves. Each slide of the solution (press on the
tile, one jump to its destination, hold 0.4 s, lift) becomes a press, a drag over `--steps`
frames to the destination, the same hold and a lift: a finger moves, it does not jump.

--hold S keeps the finger on each destination S seconds instead of the solution's own wait. The
solution's 0.4 s is enough at a steady 60 frames a second; a page on a busy machine may stall for
a few tenths of a second, handle the queued lift in the same frame as the last move and leave the
tile short, so the browser test holds longer, as a player resting a finger would.

The level's camera looks at the board's centre and shows 16 world units of height, so at a
540 x 960 screen a world unit is 60 px, x to the right and y up from the screen's centre.
Usage: solution-touches.py LEVEL.tmj [--touches FILE] [--script FILE] [--size WxH] [--steps N] [--hold S]
"""
import argparse
import json
import sys

FRAME_MS = 1000.0 / 60.0    # one frame of the game's 60 frames a second, in milliseconds
STAGE_HEIGHT = 16.0         # world units the level's camera shows from top to bottom
COUNTDOWN_S = 3.1           # from the tap on the intro card to play released after "GO!"


def solution_lines(path):
    with open(path, encoding="utf-8") as f:
        level = json.load(f)
    for prop in level.get("properties", []):
        if prop.get("name") == "solution":
            return [line.strip() for line in str(prop.get("value", "")).split("\n") if line.strip()]
    raise ValueError(f"{path}: no solution property")


def finger(lines, width, height, steps, hold=None):
    """The finger as (kind, x, y) and ("wait", ms) steps, in screen pixels."""
    ppu = height / STAGE_HEIGHT

    def screen(wx, wy):
        return round(width / 2 + wx * ppu, 1), round(height / 2 - wy * ppu, 1)

    out = [("start", width / 2, height / 2), ("wait", FRAME_MS), ("end",), ("wait", COUNTDOWN_S * 1000.0)]
    down = None
    for number, line in enumerate(lines, 1):
        word, *numbers = line.split()
        values = [float(n) for n in numbers]
        if word == "pressw" and len(values) == 2:
            down = screen(*values)
            out += [("start", *down), ("wait", FRAME_MS)]
        elif word == "movew" and len(values) == 2 and down is not None:
            to = screen(*values)
            for i in range(1, steps + 1):
                t = i / steps
                out += [("move", round(down[0] + (to[0] - down[0]) * t, 1), round(down[1] + (to[1] - down[1]) * t, 1)),
                        ("wait", FRAME_MS)]
            down = to
        elif word == "wait" and len(values) == 1:
            out.append(("wait", (hold if hold is not None and down is not None else values[0]) * 1000.0))
        elif word == "release" and not values and down is not None:
            out += [("end",), ("wait", FRAME_MS)]
            down = None
        else:
            raise ValueError(f"solution line {number}: '{line}' is not a slide of an episode-1 solution")
    if down is not None:
        raise ValueError("the solution ends with the finger down")
    return out


def as_touches(steps):
    text = []
    for step in steps:
        if step[0] == "wait":
            text.append(f"wait {step[1]:.1f}")
        elif step[0] == "end":
            text.append("end")
        else:
            text.append(f"{step[0]} {step[1]:g} {step[2]:g}")
    return "\n".join(text) + "\n"


def as_script(steps):
    # A touch start or move is one frame of the script's press or move; a wait of exactly one frame
    # after it is that frame.
    text = []
    previous = None
    for step in steps:
        if step[0] == "wait":
            if previous in ("start", "move", "end") and abs(step[1] - FRAME_MS) < 0.01:
                previous = "wait"
                continue
            text.append(f"wait {step[1] / 1000.0:g}")
        elif step[0] == "end":
            text.append("release")
        else:
            text.append(f"{'press' if step[0] == 'start' else 'move'} {step[1]:g} {step[2]:g}")
        previous = step[0]
    return "\n".join(text) + "\n"


def main():
    parser = argparse.ArgumentParser(description="An episode-1 level's solution as a finger on the screen")
    parser.add_argument("level")
    parser.add_argument("--touches")
    parser.add_argument("--script")
    parser.add_argument("--size", default="540x960")
    parser.add_argument("--steps", type=int, default=6)
    parser.add_argument("--hold", type=float)
    args = parser.parse_args()
    try:
        width, height = (int(n) for n in args.size.split("x"))
        steps = finger(solution_lines(args.level), width, height, max(1, args.steps), args.hold)
    except (OSError, ValueError) as e:
        print(f"solution-touches: {e}", file=sys.stderr)
        return 1
    if args.touches:
        with open(args.touches, "w", encoding="utf-8") as f:
            f.write(as_touches(steps))
    if args.script:
        with open(args.script, "w", encoding="utf-8") as f:
            f.write(as_script(steps))
    return 0


if __name__ == "__main__":
    sys.exit(main())
