#!/usr/bin/env python3
"""Writes the layouts of episode 2's 18 level files (assets/levels/ep2/levelNN.tmj).

The layouts are written in world units (1 unit = one 64 px cell, origin at the map's centre, y up)
and stored as Tiled maps. A file that exists keeps its `solution` and `forgiveness` map properties,
which `ep2-solve` writes; run `ep2-solve --write` after changing a layout.

    python3 tools/ep2/levels.py [--out assets/levels/ep2] [LEVEL...]
"""
import argparse
import json
import math
import os

W, H = 9, 16


class Level:
    def __init__(self, level_id, budget, title, plan=""):
        self.plan = plan
        self.level_id = level_id
        self.budget = budget
        self.title = title
        self.objects = []
        self.room()

    def rect(self, type_, name, cx, cy, w, h, rot=0.0, **props):
        """A rectangle by its world centre, world size and counter-clockwise turn in degrees."""
        pw, ph = w * 64.0, h * 64.0
        pcx, pcy = (cx + W / 2) * 64.0, (H / 2 - cy) * 64.0
        tr = -rot  # Tiled turns clockwise on screen
        c, s = math.cos(math.radians(tr)), math.sin(math.radians(tr))
        hx, hy = pw / 2, ph / 2
        ox = pcx - (c * hx - s * hy)
        oy = pcy - (s * hx + c * hy)
        o = {"id": len(self.objects) + 1, "name": name, "type": type_, "x": round(ox, 3), "y": round(oy, 3),
             "width": round(pw, 3), "height": round(ph, 3), "rotation": round(tr, 4), "visible": True}
        if props:
            o["properties"] = [prop(k, v) for k, v in sorted(props.items())]
        self.objects.append(o)
        return o

    def room(self):
        self.rect("Floor", "Floor", 0.0, -7.5, 9.0, 1.0)
        self.rect("Wall", "WallLeft", -4.375, 0.5, 0.25, 15.0)
        self.rect("Wall", "WallRight", 4.375, 0.5, 0.25, 15.0)
        self.rect("Wall", "Ceiling", 0.0, 7.875, 9.0, 0.25)
        self.rect("Player", "Player", -3.6, -6.25, 1.0, 1.5)
        self.rect("Launcher", "Launcher", -2.7, -6.1, 0.5, 0.5)

    def intro(self):
        """The sneeze intro on a ledge high on the left, out of the ball's way."""
        self.rect("Wall", "IntroLedge", -2.75, 4.375, 3.0, 0.25)
        self.rect("SneezeIntro", "SneezeIntro", -2.0, 5.25, 1.0, 1.5)

    def sneezer(self, x=3.2, w=1.2):
        self.rect("Sneezer", "Sneezer", x, -6.2, w, 1.6)

    def hanging_box(self, x, y, anchor="Anchor", **props):
        """A fixed anchor at (x, y) with the box on its hook."""
        if anchor == "Anchor":
            self.rect("Anchor", "Anchor", x, y, 0.5, 0.5)
        self.rect("FaceMaskBox", "FaceMaskBox", x, y - 0.156 - 0.406, 1.0, 1.0, anchor=anchor, **props)

    def moving_box(self, x, y, beam_from, beam_to, speed):
        """A beam from x = beam_from to beam_to at height y, the moving anchor under it at x."""
        self.rect("Beam", "Beam", (beam_from + beam_to) / 2, y + 0.375, beam_to - beam_from, 0.25)
        self.rect("MovingAnchor", "MovingAnchor", x, y, 0.5, 0.5, speed=float(speed))
        self.rect("FaceMaskBox", "FaceMaskBox", x, y - 0.156 - 0.406, 1.0, 1.0, anchor="MovingAnchor")

    def to_json(self, old):
        props = {"levelID": self.level_id, "timeBudget": self.budget, "title": self.title, "plan": self.plan}
        keep = {p["name"]: p for p in (old or {}).get("properties", [])}
        out = [prop(k, v) for k, v in sorted(props.items())]
        for name in ("solution", "forgiveness"):
            out.append(keep.get(name, prop(name, "")))
        return {
            "compressionlevel": -1, "height": H, "infinite": False, "nextlayerid": 2,
            "nextobjectid": len(self.objects) + 1, "orientation": "orthogonal", "properties": out,
            "renderorder": "right-down", "tiledversion": "1.10.2", "tileheight": 64, "tilesets": [],
            "tilewidth": 64, "type": "map", "version": "1.10", "width": W,
            "layers": [{"draworder": "index", "id": 1, "name": "pieces", "objects": self.objects,
                        "opacity": 1, "type": "objectgroup", "visible": True, "x": 0, "y": 0}],
        }


def prop(name, value):
    if isinstance(value, bool):
        return {"name": name, "type": "bool", "value": value}
    if isinstance(value, int):
        return {"name": name, "type": "int", "value": value}
    if isinstance(value, float):
        return {"name": name, "type": "float", "value": value}
    return {"name": name, "type": "string", "value": value}


def levels():
    out = []

    # 1: a direct throw at the box, which drops straight onto the colleague.
    l = Level(1, 15, "Knock it loose", "throw 20 80 6 15")
    l.sneezer()
    l.hanging_box(3.2, 2.0)
    l.intro()
    out.append(l)
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets", "levels", "ep2"))
    ap.add_argument("only", nargs="*", type=int)
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for l in levels():
        if args.only and l.level_id not in args.only:
            continue
        path = os.path.join(args.out, "level%02d.tmj" % l.level_id)
        old = json.load(open(path)) if os.path.exists(path) else None
        with open(path, "w") as f:
            json.dump(l.to_json(old), f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
