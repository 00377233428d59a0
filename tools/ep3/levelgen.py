#!/usr/bin/env python3
"""Writes the episode-3 level files (assets/levels/ep3/levelNN.tmj) from the designs below.

Coordinates in the designs are world units (1 unit = one 64 px cell, origin at the map centre,
y up); the files hold Tiled pixels. A file that exists keeps its `solution` and `timeBudget`
(written by ep3-solve) unless --fresh is given; --only N,M writes only those levels.
Usage: levelgen.py [--out DIR] [--fresh] [--only N,...]
"""
import json
import os
import sys

W, H, CELL = 9, 16, 64


def px(x, y):
    return (x + W / 2) * CELL, (H / 2 - y) * CELL


class Level:
    def __init__(self, number, intro):
        self.number = number
        self.intro = intro
        self.objects = []

    def rect(self, kind, name, cx, cy, w, h, **props):
        x, y = px(cx - w / 2, cy + h / 2)
        self.objects.append(dict(kind=kind, name=name, x=x, y=y, w=w * CELL, h=h * CELL, props=props))
        return self

    def point(self, kind, name, cx, cy, **props):
        x, y = px(cx, cy)
        self.objects.append(dict(kind=kind, name=name, x=x, y=y, point=True, props=props))
        return self

    # ---- pieces
    def shield(self, x, y):
        return self.rect("FaceShield", "FaceShield", x, y, 0.9, 0.9)

    def weight(self, name, x, y, side=0.8, mass=2.0):
        return self.rect("Weight", name, x, y, side, side, mass=float(mass))

    def rope(self, name, hx, hy, holds="FaceShield"):
        return self.point("Rope", name, hx, hy, weight=holds)

    def block(self, name, x, y, w, h):
        return self.rect("Block", name, x, y, w, h)

    def saw(self, name, x, y, length, saw_x, below=False, speed=1.0):
        return self.rect("Saw", name, x, y, length, 0.25, below=bool(below), sawX=float(saw_x), speed=float(speed))

    def pad(self, name, x, y, force):
        return self.rect("SpringPad", name, x, y, 0.7, 0.9, force=float(force))

    def fan(self, name, x, y, w, h, force):
        return self.rect("Fan", name, x, y, w, h, force=float(force))

    def characters(self, worker_x, ledge=-6.5):
        """The floor, the worker's ledge, the worker and the sneezer to his right."""
        self.rect("Floor", "Floor", 0.0, -7.75, 9.0, 0.5)
        self.block("WorkerLedge", worker_x + 1.15, ledge - 0.5, 3.7, 1.0)
        self.rect("Player", "Player", worker_x, ledge + 0.75, 1.0, 1.5)
        self.rect("Sneezer", "Sneezer", worker_x + 2.3, ledge + 0.75, 1.0, 1.5)
        return self


def designs():
    L = []
    # 1: one rope straight above the worker.
    L.append(Level(1, "one rope above the worker").shield(-1.0, 2.5).rope("Rope1", -1.0, 5.0).characters(-1.0))
    # 2: two ropes in a V; both must go.
    L.append(Level(2, "two ropes: cut both").shield(0.0, 2.0).rope("Rope1", -2.0, 5.0).rope("Rope2", 2.0, 5.0).characters(0.0))
    # 3: a swing: cut the left rope, let it swing out, release it over the worker.
    L.append(Level(3, "a swing: the moment of the second cut").shield(-1.5, 2.0).rope("Rope1", -3.8, 3.0).rope("Rope2", -1.0, 5.0).characters(1.2))
    # 4: a heavy weight hangs beside the shield; cut only the shield's rope.
    L.append(Level(4, "weights: choose the rope").weight("Weight1", 0.6, 2.4, 0.8, 3.0).rope("Rope1", 0.6, 5.0, "Weight1")
             .shield(-1.2, 2.0).rope("Rope2", -1.2, 5.0).characters(-1.2))
    # 5: a spring pad kicks the falling shield across.
    L.append(Level(5, "spring pads").shield(-2.5, 3.0).rope("Rope1", -2.5, 5.2).pad("Pad1", -2.5, -1.0, 300).characters(0.6))
    # 6: a weight held out on two ropes; cut the outer one and it swings down into the shield
    # resting on a shelf, knocking it against the wall and down onto the worker.
    L.append(Level(6, "a weight that knocks the shield").block("Shelf", 0.0, 0.85, 1.2, 0.3).shield(-0.2, 1.45)
             .weight("Weight1", -3.6, 3.9, 0.8, 1.5).rope("Rope1", -0.8, 4.8, "Weight1").rope("Rope2", -4.1, 5.2, "Weight1")
             .block("Wall", 2.75, -1.2, 0.3, 4.0).characters(1.5))
    # 7: a saw under its beam patrols across the ropes and cuts them itself: be quicker.
    L.append(Level(7, "a saw that cuts ropes itself").saw("Saw1", 0.0, 5.75, 8.0, 3.9, below=True, speed=0.3)
             .shield(-0.5, 2.3).rope("Rope1", -2.3, 5.0).rope("Rope2", 1.3, 5.0).characters(-0.5))
    # 8: the weight swings into the shield hanging on its own rope: cut the shield loose just as
    # the weight arrives, and the knock throws it to the wall and down onto the worker.
    L.append(Level(8, "a knock at the right moment").shield(-0.1, 1.6).rope("Rope3", -0.1, 4.6)
             .weight("Weight1", -3.6, 3.9, 0.8, 1.5).rope("Rope1", -0.8, 4.8, "Weight1").rope("Rope2", -4.1, 5.2, "Weight1")
             .block("Wall", 2.75, -1.2, 0.3, 4.0).characters(1.5))
    # 9: the weight knocks the shield off its shelf; it slides down the wall onto a spring pad
    # that kicks it back across to the worker.
    L.append(Level(9, "a weight knocks the shield onto a pad").block("Shelf", 0.0, 0.85, 1.2, 0.3).shield(-0.2, 1.45)
             .weight("Weight1", -3.6, 3.9, 0.8, 1.5).rope("Rope1", -0.8, 4.8, "Weight1").rope("Rope2", -4.1, 5.2, "Weight1")
             .block("Wall", 3.3, -0.2, 0.3, 4.0).pad("Pad1", 2.7, -1.6, -320).characters(-1.6))
    # 10: the shield, held out on two ropes, swings low over a saw riding on its beam: let it go
    # only once the saw has gone back along the beam, then cut it loose on the upswing so it
    # flies to the wall and drops onto the worker.
    L.append(Level(10, "a saw to outwait").shield(-3.6, 3.9).rope("Rope1", -0.8, 4.8).rope("Rope2", -4.1, 5.2)
             .saw("Saw1", -1.6, 0.6, 4.4, -0.5, below=False, speed=1.0).block("Wall", 2.5, -0.8, 0.3, 4.8).characters(1.5))
    # 11: a swing from the right towards a worker on the left.
    L.append(Level(11, "the swing, the other way").shield(1.5, 2.0).rope("Rope1", 3.8, 3.0).rope("Rope2", 1.0, 5.0).characters(-1.6))
    # 12: the knock of level 6 with a heavy weight hanging in the shield's way: drop it out of the
    # way, in time, or the shield stops against it.
    L.append(Level(12, "a weight in the way").block("Shelf", 0.0, 0.85, 1.2, 0.3).shield(-0.2, 1.45)
             .weight("Weight1", -3.6, 3.9, 0.8, 1.5).rope("Rope1", -0.8, 4.8, "Weight1").rope("Rope2", -4.1, 5.2, "Weight1")
             .weight("Weight2", 0.75, 1.55, 0.9, 6.0).rope("Rope3", 0.75, 4.6, "Weight2")
             .block("Wall", 2.75, -1.2, 0.3, 4.0).characters(1.9))
    # 13: the shield on three ropes over the middle, the worker far left: cut them in the order
    # that swings it over to him, and let the last one go at the right moment.
    L.append(Level(13, "three ropes: the order").shield(0.2, 1.8).rope("Rope1", -2.6, 4.6).rope("Rope2", 0.2, 5.0).rope("Rope3", 3.0, 4.6)
             .characters(-2.6))
    # 14: the knock again, but the shield is tied to a hook on the right and a fan's stream waits
    # beyond the shelf: knock it, cut it loose, and the air sends it back to the worker.
    L.append(Level(14, "a knock into the fan").block("Shelf", 0.0, 0.85, 1.2, 0.3).shield(-0.2, 1.45).rope("Rope3", 0.6, 3.6)
             .weight("Weight1", -3.6, 3.9, 0.8, 1.5).rope("Rope1", -0.8, 4.8, "Weight1").rope("Rope2", -4.1, 5.2, "Weight1")
             .fan("Fan1", 2.9, 0.6, 1.2, 2.0, -160).characters(-1.5))
    # 15: a saw under its beam cuts across; the swing must be released before it arrives.
    L.append(Level(15, "a swing against the saw").saw("Saw1", 0.5, 5.75, 7.0, 3.9, below=True, speed=0.3)
             .shield(-1.5, 2.0).rope("Rope1", -3.8, 3.0).rope("Rope2", -1.0, 5.0).characters(1.2))
    # 16: two ropes and a fan, the other way, with a weight in the way of a wrong cut.
    L.append(Level(16, "two ropes, a fan and a weight").shield(2.0, 2.6).rope("Rope1", 3.6, 5.0).rope("Rope2", 0.4, 5.0)
             .weight("Weight1", -2.6, 2.6, 0.8, 3.0).rope("Rope3", -2.6, 5.0, "Weight1")
             .fan("Fan1", 2.0, -1.0, 1.4, 1.2, -200).characters(-1.2))
    # 17: the shield held out on the right swings across the room; let go at the right moment and
    # it flies to the far wall, drops into a spring pad and is kicked back to the worker.
    L.append(Level(17, "a swing into a spring pad").shield(3.6, 3.9).rope("Rope1", 0.8, 4.8).rope("Rope2", 4.1, 5.2)
             .block("Wall", -3.0, -0.2, 0.3, 4.8).pad("Pad1", -2.45, -2.0, 170).characters(-1.6))
    # 18: the whole lab: the shield rests on the saw's own beam with the saw creeping up on it, tied
    # to a hook on the right, a heavy weight hanging in its way: knock it off before the saw
    # arrives, drop the weight out of its way, and cut it loose above the worker.
    L.append(Level(18, "the whole lab").saw("Saw1", -1.9, 0.85, 5.0, -3.9, below=False, speed=0.3)
             .shield(-0.2, 1.45).rope("Rope4", 2.2, 2.4)
             .weight("Weight1", -3.6, 3.9, 0.8, 1.5).rope("Rope1", -0.8, 4.8, "Weight1").rope("Rope2", -4.1, 5.2, "Weight1")
             .weight("Weight2", 0.75, 1.55, 0.9, 6.0).rope("Rope3", 0.75, 4.6, "Weight2")
             .block("Wall", 2.75, -1.2, 0.3, 4.0).characters(1.9))
    return L


def to_json(level, keep):
    objects = []
    for i, o in enumerate(level.objects, start=1):
        obj = {"id": i, "name": o["name"], "type": o["kind"], "rotation": 0, "visible": True,
               "x": round(o["x"], 3), "y": round(o["y"], 3)}
        if o.get("point"):
            obj["point"] = True
            obj["width"] = 0
            obj["height"] = 0
        else:
            obj["width"] = round(o["w"], 3)
            obj["height"] = round(o["h"], 3)
        props = []
        for k, v in o["props"].items():
            t = "bool" if isinstance(v, bool) else "float" if isinstance(v, float) else "int" if isinstance(v, int) else "string"
            props.append({"name": k, "type": t, "value": v})
        if props:
            obj["properties"] = props
        objects.append(obj)
    budget = keep.get("timeBudget", 30)
    solution = keep.get("solution", "")
    return {
        "compressionlevel": -1, "height": H, "width": W, "infinite": False,
        "layers": [{"draworder": "index", "id": 1, "name": "pieces", "objects": objects, "opacity": 1,
                    "type": "objectgroup", "visible": True, "x": 0, "y": 0}],
        "nextlayerid": 2, "nextobjectid": len(objects) + 1, "orientation": "orthogonal",
        "properties": [
            {"name": "levelID", "type": "int", "value": level.number},
            {"name": "timeBudget", "type": "int", "value": budget},
            {"name": "solution", "type": "string", "value": solution},
            {"name": "introduces", "type": "string", "value": level.intro},
        ],
        "renderorder": "right-down", "tiledversion": "1.10.2", "tileheight": CELL, "tilesets": [],
        "tilewidth": CELL, "type": "map", "version": "1.10",
    }


def main():
    out = "assets/levels/ep3"
    fresh = "--fresh" in sys.argv
    if "--out" in sys.argv:
        out = sys.argv[sys.argv.index("--out") + 1]
    only = None
    if "--only" in sys.argv:
        only = {int(n) for n in sys.argv[sys.argv.index("--only") + 1].split(",")}
    os.makedirs(out, exist_ok=True)
    for level in designs():
        if only is not None and level.number not in only:
            continue
        path = os.path.join(out, "level%02d.tmj" % level.number)
        keep = {}
        if os.path.exists(path) and not fresh:
            with open(path) as f:
                old = json.load(f)
            for p in old.get("properties", []):
                if p["name"] in ("timeBudget", "solution"):
                    keep[p["name"]] = p["value"]
        with open(path, "w") as f:
            json.dump(to_json(level, keep), f, indent=1)
            f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
