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
        self.rect("Launcher", "Launcher", -2.7, -6.1, 0.5, 0.5, pushForce=2.5)

    def intro(self):
        """The sneeze intro on a ledge high on the left, out of the ball's way."""
        self.rect("Wall", "IntroLedge", -2.75, 4.375, 3.0, 0.25)
        self.rect("SneezeIntro", "SneezeIntro", -2.0, 5.25, 1.0, 1.5)

    def sneezer(self, x=3.3, w=1.2, funnel=True):
        self.rect("Sneezer", "Sneezer", x, -6.2, w, 1.6)
        if funnel:
            # A lip over the colleague's left that turns a falling box in.
            self.ramp("Funnel", 1.7, -3.4, 2.65, -5.1, 0.2)

    def hanging_box(self, x, y, anchor="Anchor", **props):
        """A fixed anchor at (x, y) with the box on its hook."""
        if anchor == "Anchor":
            self.rect("Anchor", "Anchor", x, y, 0.5, 0.5)
        props.setdefault("mass", 4.0)
        self.rect("FaceMaskBox", "FaceMaskBox", x, y - 0.156 - 0.406, 1.0, 1.0, anchor=anchor, **props)

    def moving_box(self, x, y, beam_from, beam_to, speed):
        """A beam from x = beam_from to beam_to at height y, the moving anchor under it at x."""
        self.rect("Beam", "Beam", (beam_from + beam_to) / 2, y + 0.375, beam_to - beam_from, 0.25)
        self.rect("MovingAnchor", "MovingAnchor", x, y, 0.5, 0.5, speed=float(speed))
        self.rect("FaceMaskBox", "FaceMaskBox", x, y - 0.156 - 0.406, 1.0, 1.0, anchor="MovingAnchor", mass=4.0)

    def ramp(self, name, x0, y0, x1, y1, thick=0.2, type_="Wall", **props):
        """A straight piece from (x0, y0) to (x1, y1), its top face on that line."""
        dx, dy = x1 - x0, y1 - y0
        length = math.hypot(dx, dy)
        rot = math.degrees(math.atan2(dy, dx))
        nx, ny = -dy / length, dx / length  # the top side's normal
        cx, cy = (x0 + x1) / 2 - nx * thick / 2, (y0 + y1) / 2 - ny * thick / 2
        return self.rect(type_, name, cx, cy, length, thick, rot, **props)

    def wall(self, name, x0, y0, x1, y1):
        """An axis-aligned wall between two corners."""
        return self.rect("Wall", name, (x0 + x1) / 2, (y0 + y1) / 2, abs(x1 - x0), abs(y1 - y0))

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
    l = Level(1, 15, "Knock it loose", "throw 20 85 6 17")
    l.sneezer()
    l.hanging_box(3.3, 1.5)
    l.intro()
    out.append(l)

    # 2: the box hangs in the middle; a ramp takes it down to the colleague.
    l = Level(2, 15, "Down the ramp", "throw 20 85 6 17")
    l.sneezer()
    l.hanging_box(-0.3, 1.6)
    l.ramp("Ramp", -1.2, -1.0, 2.0, -2.9)
    out.append(l)

    # 3: a switch: the box hangs behind a screen, the red switch on the screen frees it.
    l = Level(3, 15, "The red switch", "throw 20 85 6 17")
    l.sneezer()
    l.hanging_box(3.3, 1.8)
    l.wall("Screen", 2.1, -0.9, 2.35, 7.75)
    l.rect("RedTile", "Switch", 1.85, 1.0, 0.3, 0.9)
    out.append(l)

    # 4: the switch is tucked against the far side of a pillar: a lob over the pillar onto it.
    l = Level(4, 20, "Over the pillar", "throw 40 88 7 17")
    l.sneezer()
    l.hanging_box(3.3, 1.8)
    l.wall("Screen", 2.1, -1.5, 2.35, 7.75)
    l.wall("Pillar", -1.2, -7.0, -1.0, 0.0)
    l.rect("RedTile", "Switch", -0.8, -0.9, 0.4, 1.6)
    out.append(l)

    # 5: a platform: the box would fall to the floor; slide the chute under it first.
    l = Level(5, 20, "Slide the chute", "slide Platform -0.6 1.6; throw 20 85 6 17")
    l.sneezer()
    l.hanging_box(0.4, 2.2)
    l.rect("Platform", "Platform", -2.6, -0.4, 2.0, 0.3, -28.0)
    # The chute's lane: a drag stop on each side (off while a throw is under way).
    l.rect("DragStop", "StopLeft", -4.0, -0.4, 0.1, 1.6)
    l.rect("DragStop", "StopRight", 3.0, -0.4, 0.1, 1.6)
    out.append(l)

    # 6: the box lands on a shelf; the pusher platform shoves it off towards the colleague.
    l = Level(6, 20, "Give it a push", "throw 20 85 6 17; slide Pusher 1.0 3.0")
    l.sneezer()
    l.hanging_box(1.0, 1.0)
    l.wall("Shelf", -0.5, -1.75, 2.2, -1.5)
    l.rect("Platform", "Pusher", -0.2, -1.1, 0.5, 0.8)
    out.append(l)

    # 7: a moving anchor: throw when the box is over the colleague.
    l = Level(7, 20, "On the move", "wait 0 3; throw 30 85 7 17")
    l.sneezer()
    l.moving_box(0.0, 1.2, -2.5, 3.9, 1.2)
    l.ramp("Ramp", -0.5, -1.5, 1.9, -2.9)
    out.append(l)

    # 8: a moving anchor over a saw; release it over the ramp.
    l = Level(8, 20, "Right on time", "wait 0 3.5; throw 30 85 7 17")
    l.sneezer()
    l.moving_box(-1.0, 2.6, -3.0, 2.0, 1.5)
    l.ramp("Ramp", -1.0, -0.8, 1.9, -2.6)
    l.rect("Saw", "Saw", -1.6, -6.4, 1.0, 1.0)
    out.append(l)

    # 9: crates in the way on a pedestal; knock them off, or find the way past.
    l = Level(9, 30, "Crates in the way", "throw 10 80 6 17; throw 20 85 6 17")
    l.sneezer()
    l.hanging_box(2.6, 1.6)
    l.wall("Pedestal", -0.6, -7.0, 0.6, -2.4)
    l.rect("Crate", "Crate1", 0.0, -1.9, 1.0, 1.0)
    l.rect("Crate", "Crate2", 0.0, -0.9, 1.0, 1.0)
    l.rect("Crate", "Crate3", 0.0, 0.1, 1.0, 1.0)
    l.wall("Roof", -2.0, 2.6, 4.25, 2.85)
    out.append(l)

    # 10: a saw under the box: knock it to the side so it misses the blade.
    l = Level(10, 15, "Mind the saw", "throw 0 80 6 17")
    l.sneezer()
    l.hanging_box(0.9, 2.0)
    l.rect("Saw", "Saw", 0.9, -1.4, 1.2, 1.2, rail=True)
    out.append(l)

    # 11: saw below; slide the chute over it before the throw.
    l = Level(11, 20, "Cover the blade", "slide Platform 0.0 2.0; throw 20 85 6 17")
    l.sneezer()
    l.hanging_box(0.8, 2.4)
    l.rect("Saw", "Saw", 0.8, -2.2, 1.2, 1.2, rail=True)
    l.rect("Platform", "Platform", -2.4, 0.4, 1.8, 0.3, -28.0)
    out.append(l)

    # 12: a pool of disinfectant in the middle; the box must clear it.
    l = Level(12, 20, "Over the pool", "wait 0 3; throw 30 85 7 17")
    l.rect("Liquid", "Pool", 0.0, -6.5, 3.2, 1.0)
    l.wall("PoolLeft", -1.85, -7.0, -1.6, -5.9)
    l.wall("PoolRight", 1.6, -7.0, 1.85, -5.9)
    l.sneezer()
    l.moving_box(0.5, 2.6, -1.5, 3.9, 1.3)
    out.append(l)

    # 13: a switch and a moving anchor: hit the switch at the right moment.
    l = Level(13, 20, "Switch in time", "wait 0 3; throw 30 88 6 17")
    l.sneezer()
    l.moving_box(0.0, 1.6, -2.5, 3.9, 1.2)
    l.rect("RedTile", "Switch", -2.0, -0.6, 1.0, 0.4)
    l.ramp("Ramp", -0.6, -1.8, 1.9, -3.0)
    l.rect("Saw", "Saw", -1.6, -4.4, 1.2, 1.2, rail=True)
    out.append(l)

    # 14: a chute to place before the throw and a pusher after it.
    l = Level(14, 30, "Chute and pusher", "slide Chute 0.4 2.0; throw 20 88 6 19; pause 1.5; slide Pusher 0.8 2.6")
    l.sneezer()
    l.hanging_box(0.0, 1.0)
    l.wall("Shelf", -1.5, -1.2, 0.8, -0.95)
    l.rect("Platform", "Pusher", -1.2, -0.6, 0.5, 0.7)
    l.rect("Platform", "Chute", -3.0, -2.4, 1.8, 0.3, -28.0)
    l.rect("Saw", "Saw", 1.2, -4.4, 1.2, 1.2, rail=True)
    out.append(l)

    # 15: a crate and a platform: push the box and the crate off the shelf.
    l = Level(15, 30, "Clear the shelf", "throw 20 85 6 17; slide Pusher 0.6 2.8")
    l.sneezer()
    l.hanging_box(0.2, 1.8)
    l.wall("Shelf", -2.2, -0.2, 2.2, 0.05)
    l.rect("Platform", "Pusher", -1.8, 0.45, 0.6, 0.8)
    l.rect("Crate", "Crate1", 1.5, 0.55, 1.0, 1.0)
    out.append(l)

    # 16: saws and a moving anchor: release over the safe lane.
    l = Level(16, 20, "Between the blades", "wait 0 3.5; throw 30 88 6 17")
    l.sneezer()
    l.moving_box(-1.0, 2.9, -3.2, 3.9, 1.6)
    l.rect("Saw", "Saw1", -1.4, -1.0, 1.2, 1.2, rail=True)
    l.rect("Saw", "Saw2", 0.9, -3.4, 1.2, 1.2, rail=True)
    out.append(l)

    # 17: a switch high on the left, a chute to place and a saw below the box.
    l = Level(17, 30, "Switch and chute", "slide Platform 0.6 2.4; throw 60 110 7 17")
    l.sneezer()
    l.hanging_box(1.6, 2.6)
    l.wall("Screen", -0.9, 1.3, -0.65, 7.75)
    l.rect("RedTile", "Switch", -3.95, 2.5, 0.4, 1.0)
    l.rect("Saw", "Saw", 1.6, -2.2, 1.2, 1.2, rail=True)
    l.rect("Platform", "Platform", -0.2, 0.3, 1.8, 0.3, -28.0)
    out.append(l)

    # 18: everything: a moving anchor, a chute, a saw, a crate and the pool.
    l = Level(18, 45, "The whole lab", "slide Platform 0.0 2.2; wait 0 3; throw 30 88 6 17")
    l.sneezer()
    l.moving_box(-0.5, 2.8, -2.6, 3.0, 1.2)
    l.rect("Platform", "Platform", -2.6, 0.6, 1.8, 0.3, -28.0)
    l.rect("Saw", "Saw", 0.6, -2.6, 1.2, 1.2, rail=True)
    l.wall("Pedestal", -1.2, -7.0, -0.6, -4.6)
    l.rect("Crate", "Crate1", -0.9, -4.2, 0.6, 0.6)
    l.rect("Liquid", "Pool", 0.8, -6.5, 2.4, 1.0)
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
            json.dump(l.to_json(old), f, indent=1, sort_keys=True)
            f.write("\n")


if __name__ == "__main__":
    main()
