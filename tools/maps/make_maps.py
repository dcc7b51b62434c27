#!/usr/bin/env python3
"""Writes the generated map templates into assets/Resources/{InitialMaps,
RandomMaps,BossMaps}. Run it from anywhere after changing a layout below and
commit its output; the game reads only the JSON.

A map is laid out along z: the start near the low end, the goal near the high
end, x across. Every map is closed by walls on all four sides. A gap is ground
left out: its edges carry low rails (the character's body does not fall, so
only a collider stops it walking over the hole) except where a bridge crosses,
and a dark pit box lies deep below it with no collider, so the nav mesh has
nothing to stand on there.

Every run also checks each layout (markers, zombies and pick-ups on open
ground, at least one weapon pick-up) and the catalogue (it names only maps
laid out here, and the levels get harder in zombies); --check writes nothing
and also fails when a committed map differs from its layout here.

    python3 tools/maps/make_maps.py [--check]
"""
import json
import math
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2] / "assets" / "Resources"
GROUND_LAYER = 11
OBSTACLE_LAYER = 10
WALL_HEIGHT = 2.0
RAIL_HEIGHT = 0.6
RAIL_THICK = 0.4
PIT_DEPTH = 8.0


def _num(v):
    v = round(float(v), 3)
    return int(v) if v == int(v) else v


def _vec(v):
    return [_num(x) for x in v]


def _box(name, layer, pos, scale, material, collider=True):
    comps = [{"type": "MeshRenderer", "mesh": "Cube", "sharedMaterial": material}]
    if collider:
        comps.append({"type": "BoxCollider"})
    node = {"name": name}
    if layer:
        node["layer"] = layer
    node.update({"position": _vec(pos), "scale": _vec(scale), "components": comps})
    return node


class Map:
    """One map being laid out. Rectangles are (x0, z0, x1, z1)."""

    def __init__(self, name, width, z0, z1, boss=False):
        self.name, self.boss = name, boss
        self.width, self.z0, self.z1 = width, z0, z1
        self.grounds = []   # (x0, z0, x1, z1)
        self.pits = []
        self.blocks = []    # (name, pos, scale)
        self.spawns = []    # (prefab, radious, pos, size)
        self.pickups = []   # node dicts
        self.start = self.goal = None
        self._gaps = []     # (z0, z1, [(bx0, bx1), ...]) bridges across x
        self._rifts = []    # (x0, x1, z0, z1): a gap along z (a trench) with no bridge

    # ---- layout helpers -------------------------------------------------
    def block(self, x, z, sx, sz, h=WALL_HEIGHT):
        self.blocks.append((f"Block{len(self.blocks) + 1}", (x, h / 2, z), (sx, h, sz)))

    def wall_x(self, z, x0, x1, h=WALL_HEIGHT, t=1.0):
        """A wall across the map from x0 to x1 at z."""
        self.block((x0 + x1) / 2, z, x1 - x0, t, h)

    def wall_z(self, x, z0, z1, h=WALL_HEIGHT, t=1.0):
        """A wall along the map from z0 to z1 at x."""
        self.block(x, (z0 + z1) / 2, t, z1 - z0, h)

    def gap(self, z0, z1, bridges):
        """The ground is missing between z0 and z1 across the whole map,
        except the bridges [(x0, x1), ...]."""
        self._gaps.append((z0, z1, sorted(bridges)))

    def spawn(self, prefab, x, z, sx, sz, radious=1.5):
        self.spawns.append((prefab, radious, (x, 0, z), (sx, sz)))

    def pickup(self, kind, x, z, weapon=None, name=None):
        node = {"template": f"@Weapons/Pickups/{kind}", "name": name or kind, "position": _vec((x, 0, z))}
        if weapon is not None:
            node["components"] = [{"type": "WeaponPicker", "currentWeapon": weapon}]
        self.pickups.append(node)

    # ---- output ---------------------------------------------------------
    def _ground_and_rails(self):
        hw = self.width / 2
        cuts = sorted(self._gaps)
        z = self.z0
        pieces = []
        for gz0, gz1, bridges in cuts:
            pieces.append((-hw, z, hw, gz0))
            for i, (bx0, bx1) in enumerate(bridges):
                pieces.append((bx0, gz0, bx1, gz1))
            z = gz1
        pieces.append((-hw, z, hw, self.z1))
        ground_nodes = []
        for i, (x0, z0, x1, z1) in enumerate(pieces):
            is_bridge = any(z0 == g[0] and z1 == g[1] for g in cuts)
            name = ("Bridge" if is_bridge else "Floor") + str(i + 1)
            ground_nodes.append(_box(name, GROUND_LAYER, ((x0 + x1) / 2, -0.5, (z0 + z1) / 2),
                                     (x1 - x0, 1, z1 - z0), "@Materials/BiomeGround"))
        rails = []
        for gi, (gz0, gz1, bridges) in enumerate(cuts):
            # The pit: deep under the gap, seen through it, touched by nothing.
            ground_nodes.append(_box(f"Pit{gi + 1}", 0, (0, -1.2 - PIT_DEPTH / 2, (gz0 + gz1) / 2),
                                     (self.width, PIT_DEPTH, gz1 - gz0), "@Materials/Pit", collider=False))
            # Rails stand in the gap, just off each edge, and along each bridge.
            open_x = []
            x = -hw
            for bx0, bx1 in bridges:
                if bx0 > x:
                    open_x.append((x, bx0))
                x = bx1
            if x < hw:
                open_x.append((x, hw))
            t = RAIL_THICK
            for x0, x1 in open_x:
                for ez in (gz0 + t / 2, gz1 - t / 2):
                    rails.append(("Rail", ((x0 + x1) / 2, RAIL_HEIGHT / 2, ez), (x1 - x0, RAIL_HEIGHT, t)))
            for bx0, bx1 in bridges:
                for ex in (bx0 - t / 2, bx1 + t / 2):
                    if -hw < ex < hw:
                        rails.append(("Rail", (ex, RAIL_HEIGHT / 2, (gz0 + gz1) / 2),
                                      (t, RAIL_HEIGHT, gz1 - gz0)))
        return ground_nodes, rails

    def to_json(self):
        hw = self.width / 2
        length = self.z1 - self.z0
        mid = (self.z0 + self.z1) / 2
        ground_nodes, rails = self._ground_and_rails()
        blocks = [
            _box("WallL", OBSTACLE_LAYER, (-hw - 0.5, 1, mid), (1, 2, length + 2), "@Materials/BiomeFaces"),
            _box("WallR", OBSTACLE_LAYER, (hw + 0.5, 1, mid), (1, 2, length + 2), "@Materials/BiomeFaces"),
            _box("WallB", OBSTACLE_LAYER, (0, 1, self.z0 - 0.5), (self.width, 2, 1), "@Materials/BiomeFaces"),
            _box("WallF", OBSTACLE_LAYER, (0, 1, self.z1 + 0.5), (self.width, 2, 1), "@Materials/BiomeFaces"),
        ]
        for name, pos, scale in self.blocks:
            blocks.append(_box(name, OBSTACLE_LAYER, pos, scale, "@Materials/BiomeFaces"))
        for i, (_, pos, scale) in enumerate(rails):
            blocks.append(_box(f"Rail{i + 1}", OBSTACLE_LAYER, pos, scale, "@Materials/BiomeFaces"))
        spawns = []
        for i, (prefab, r, pos, size) in enumerate(self.spawns):
            spawns.append({"name": f"Area{i + 1}", "position": _vec(pos), "components": [{
                "type": "EnemiesGeneration", "prefab": f"@Enemies/{prefab}", "prefab_radious": _num(r),
                "size": _vec(size)}]})
        return {
            "name": self.name,
            "components": [
                {"type": "NavMeshSurface", "settings": "@Data/Navigation"},
                {"type": "MapData", "isBoss": self.boss, "levelNum": 0, "goal": "Goal",
                 "initialPosition": "Start", "generators": [f"Spawns/Area{i + 1}" for i in range(len(spawns))]},
            ],
            "children": [
                {"name": "Ground", "children": ground_nodes},
                {"name": "Pickups", "children": self.pickups},
                {"name": "Blocks", "children": blocks},
                {"name": "Start", "position": _vec((self.start[0], 0, self.start[1]))},
                {"name": "Goal", "position": _vec((self.goal[0], 0, self.goal[1]))},
                {"name": "Spawns", "children": spawns},
            ],
        }

    def check(self):
        """Every zombie, pick-up and marker stands on open ground, clear of
        the blocks and of the gaps: a layout mistake fails here, not in play."""
        ground_nodes, rails = self._ground_and_rails()
        floors = [n for n in ground_nodes if "components" in n and len(n["components"]) == 2]
        solids = [(p, s) for _, p, s in self.blocks] + [(p, s) for _, p, s in rails]

        def on_floor(x, z):
            for n in floors:
                (cx, _, cz), (sx, _, sz) = n["position"], n["scale"]
                if abs(x - cx) <= sx / 2 - 0.5 and abs(z - cz) <= sz / 2 - 0.5:
                    return True
            return False

        def in_block(x, z, pad):
            return any(abs(x - p[0]) < s[0] / 2 + pad and abs(z - p[2]) < s[2] / 2 + pad for p, s in solids)

        points = [("start", self.start[0], self.start[1], 1.0), ("goal", self.goal[0], self.goal[1], 1.0)]
        points += [(n["name"], n["position"][0], n["position"][2], 1.0) for n in self.pickups]
        for i, (prefab, r, pos, size) in enumerate(self.spawns):
            nx, nz = math.floor(size[0] / r + 1e-4), math.floor(size[1] / r + 1e-4)
            for ix in range(nx):
                for iz in range(nz):
                    x = pos[0] + size[0] / 2 - r / 2 - ix * r
                    z = pos[2] + size[1] / 2 - r / 2 - iz * r
                    points.append((f"Area{i + 1} ({prefab})", x, z, 0.5))
        if not self.pickups:
            raise SystemExit(f"{self.name}: no weapon pick-up on the map")
        for name, pos, _ in self.blocks:
            if not on_floor(pos[0], pos[2]):
                raise SystemExit(f"{self.name}: {name} at ({pos[0]:g}, {pos[2]:g}) stands over no ground")
        for what, x, z, pad in points:
            if abs(x) > self.width / 2 - 0.5 or not on_floor(x, z) or in_block(x, z, pad):
                raise SystemExit(f"{self.name}: {what} at ({x:g}, {z:g}) is not on open ground")

    def zombies(self):
        return sum(math.floor(s[0] / r + 1e-4) * math.floor(s[1] / r + 1e-4) for _, r, _, s in self.spawns)


# ---- the fixed maps -----------------------------------------------------
# The six fixed levels are a short course, each teaching one thing, each
# looking and playing unlike the others. A newcomer holds the finger down and
# drags toward the goal: each of them is won that way, the brute and the maze
# with less to spare, and the built-in player wins them all. What beats a
# newcomer who only walks comes after the course, as the table thickens the
# random maps' crowds.

def map1():
    """First street: walk and let the guns work. A straight lane, the goal
    straight ahead, a few slow shamblers in small groups along it that wake
    only as the character comes within range of its guns, so a finger held
    up the screen walks through them and wins. The window click test plays
    it in real time on a loaded machine, so the groups stay small and far
    apart. Crates stand along the sides, out of the walk, with room behind
    the start for the camera; those near the start stand where they always
    have (tests fight and chase round them)."""
    m = Map("Map1", 16, -33, 62)
    m.start, m.goal = (0, -13), (0, 58)
    for x, z, h in ((-3.51, -6.2, 1), (-3.14, -2.6, 2), (-5.88, 1, 1.5), (2.58, 4.6, 1.5), (-5.78, 8.2, 1.5)):
        m.block(x, z, 2, 2, h)
    for i, z in enumerate(range(16, 56, 8)):
        m.block(5 if i % 2 == 0 else -5, z, 2, 2, 1 if i % 3 else 1.5)
    # Some groups stand to a side, so the guns turn to them.
    for x, z, across in ((3, 9, 2), (-3, 21, 2), (0, 32, 3), (3, 44, 2), (0, 52, 2)):
        m.spawn("Shambler", x, z, across * 1.5, 1.5)
    # A spare gun to the side, off the straight walk.
    m.pickup("WeaponPickup", -4.5, -9, weapon=1, name="Shotgun")
    return m


def map2():
    """The plaza: the blast. A short street opens into a wide square where
    a crowd stands round a fountain; the walk crosses it and they close in
    from every side, which is what lifting the finger is for."""
    m = Map("Map2", 30, -34, 40)
    m.start, m.goal = (0, -30), (0, 36)
    # The streets in and out: walls from the map's sides to the lane.
    m.wall_x(-14, -15, -4)
    m.wall_x(-14, 4, 15)
    m.wall_x(20, -15, -4)
    m.wall_x(20, 4, 15)
    m.wall_z(-4.5, -34, -14.5)
    m.wall_z(4.5, -34, -14.5)
    m.wall_z(-4.5, 20.5, 40)
    m.wall_z(4.5, 20.5, 40)
    m.block(0, 3, 4, 4, 1)  # the fountain
    m.spawn("Shambler", 0, -22, 3, 1.5)
    m.spawn("Shambler", -8, 0, 3, 3)
    m.spawn("Shambler", 8, 6, 3, 3)
    m.spawn("Shambler", 0, 12, 4.5, 1.5)
    m.spawn("Walker", 0, 28, 3, 1.5)
    m.pickup("RandomPickup", 10, -6, name="Mystery")
    return m


def map3():
    """The depot: a pick-up. The start yard's gate has a shotgun lying in
    it, on the way; past it a wide yard of crates and more zombies than the
    pistols like."""
    m = Map("Map3", 26, -36, 36)
    m.start, m.goal = (0, -32), (0, 32)
    m.wall_x(-22, -13, -2.5)
    m.wall_x(-22, 2.5, 13)
    m.pickup("WeaponPickup", 0, -22, weapon=1, name="Shotgun")
    for x, z, h in ((-8, -12, 1), (8, -8, 1.5), (-4, 2, 1), (9, 8, 1), (-9, 14, 1.5), (4, 20, 1)):
        m.block(x, z, 2.5, 2.5, h)
    m.spawn("Walker", 0, -14, 4.5, 1.5)
    m.spawn("Walker", -6, -2, 3, 3)
    m.spawn("Walker", 6, 2, 4.5, 1.5)
    m.spawn("Walker", 2, 12, 6, 1.5)
    m.spawn("Shambler", 0, 26, 4.5, 1.5)
    return m


def map4():
    """The avenue: runners. A long wide avenue with doorways into side
    rooms; the runners wait in the rooms and come out fast, two or three at a
    time, as the character passes."""
    m = Map("Map4", 30, -42, 46)
    m.start, m.goal = (0, -38), (0, 42)
    # Rooms on both sides, each with a doorway onto the avenue.
    for x in (-7, 7):
        for z0, z1 in ((-30, -22), (-17, -3), (2, 18), (23, 36)):
            m.wall_z(x, z0, z1)
    for x0, x1 in ((-15, -7.5), (7.5, 15)):
        for z in (-30, -10, 10, 30):
            m.wall_x(z, x0, x1)
    m.spawn("Shambler", 0, -24, 3, 1.5)
    m.spawn("Runner", -11, -20, 3, 1.5)
    m.spawn("Runner", 11, -8, 3, 1.5)
    m.spawn("Walker", -11, 0, 3, 3)
    m.spawn("Runner", -11, 20, 3, 1.5)
    m.spawn("Runner", 11, 14, 3, 1.5)
    m.spawn("Walker", 11, 26, 3, 3)
    m.spawn("Shambler", 0, 32, 4.5, 1.5)
    m.pickup("WeaponPickup", 0, -28, weapon=2, name="Flamer")
    return m


def map5():
    """The bridge: a brute, which only rockets and the blast hurt. A chasm
    across the map with one bridge; the brute waits past it, beside the way
    rather than on it, so it comes as a slow chase: a rocket, the blast or a
    steady walk leaves it behind, and a newcomer who only walks still wins.
    A launcher lies on the way to the bridge, and the crowd beyond is small
    enough that the brute is the lesson."""
    m = Map("Map5", 24, -38, 38)
    m.start, m.goal = (0, -34), (0, 34)
    m.gap(-2, 4, [(-2.5, 2.5)])
    m.pickup("WeaponPickup", 0, -22, weapon=3, name="Launcher")
    for x, z, h in ((-9, -16, 1.5), (9, -10, 1), (-9, 12, 1), (9, 18, 1.5)):
        m.block(x, z, 2, 2, h)
    m.spawn("Shambler", 0, -28, 4.5, 1.5)
    m.spawn("Walker", -5, -12, 3, 3)
    m.spawn("Walker", 5, -6, 3, 3)
    m.spawn("Shambler", -6, -24, 3, 1.5)
    m.spawn("Shambler", 6, -19, 3, 1.5)
    m.spawn("Brute", -8, 16, 2, 2, 2)
    m.spawn("Walker", -6, 24, 3, 3)
    m.spawn("Runner", 5, 28, 3, 1.5)
    m.pickup("RandomPickup", 8, -30, name="Mystery")
    return m


def map6():
    """The maze: walls with doorways never in line and rooms that lead
    nowhere; the zombies wait round the corners. The first room holds only
    a few shamblers, so the way through the first doorway is found before
    the walkers come; a crowd there met a newcomer head on at the door."""
    m = Map("Map6", 28, -34, 36)
    m.start, m.goal = (0, -30), (-9, 31)
    # Rows of walls across, each with one doorway 4 wide.
    for z, door in ((-22, 9), (-10, -9), (2, 4), (14, -10), (24, 8)):
        m.wall_x(z, -14, door - 2)
        m.wall_x(z, door + 2, 14)
    # Walls along the rooms: dead ends beside the way through.
    m.wall_z(0, -21.5, -14)
    m.wall_z(-3, -6, 1.5)
    m.wall_z(8, 2.5, 10)
    m.wall_z(-2, 18, 23.5)
    m.spawn("Shambler", 6, -15, 4.5, 1.5)
    m.spawn("Runner", -9, -4, 3, 3)
    m.spawn("Walker", 8, -4, 4.5, 3)
    m.spawn("Walker", 1, 8, 3, 3)
    m.spawn("Brute", -10, 8, 2, 2, 2)
    m.spawn("Runner", 8, 19, 3, 1.5)
    m.spawn("Walker", -8, 19, 4.5, 3)
    m.spawn("Walker", 2, 30, 3, 1.5)
    m.pickup("WeaponPickup", 6, -26, weapon=3, name="Launcher")
    m.pickup("RandomPickup", -10, -16, name="Mystery")
    return m


# ---- the random maps ----------------------------------------------------
# Past the course every stage is one of these, a walk of a hundred units or
# more: long enough that the crowds come in waves on the way, not all at the
# start, and that a stage lasts half a minute or so. Each keeps one idea and
# repeats it with a twist, so the walk has a middle as well as an end.
# Brutes wait beside the way, never on it: the guns cannot hurt them, so one
# standing on the way is a wall a newcomer cannot pass, while one beside it
# is a chase that a rocket, the blast or a steady walk answers.

def crossroads():
    """Blocks of houses with streets between them: between each two rows a
    block stands across the main street, so the walk goes round it by a side
    street, where the crowds wait."""
    m = Map("Crossroads", 28, -66, 66)
    m.start, m.goal = (0, -62), (0, 62)
    for z in (-46, -8, 30):
        for x in (-8.5, 8.5):
            m.block(x, z, 11, 10)
    for z in (-27, 11):
        m.block(0, z, 14, 12)
    # The crowds wait in the crossings and the side streets, out of the
    # narrow main street.
    m.spawn("Walker", -8, -36, 6, 3)
    m.spawn("Walker", -10.5, -24, 3, 4.5)
    m.spawn("Runner", 10.5, -27, 3, 4.5)
    m.spawn("Walker", 8, -17, 6, 3)
    m.spawn("Runner", -8, 1, 6, 3)
    m.spawn("Walker", 10.5, 11, 3, 4.5)
    m.spawn("Walker", -8, 21, 6, 3)
    m.spawn("Runner", 8, 40, 4.5, 3)
    m.spawn("Walker", 6, 54, 4.5, 3)
    m.spawn("Brute", -10, 48, 4, 2, 2)
    m.pickup("WeaponPickup", 4, -58, weapon=4, name="Blaster")
    m.pickup("RandomPickup", 0, 1, name="Mystery")
    return m


def alleys():
    """Three alleys side by side, each blocked somewhere: the walk goes
    through the doorways from one alley to the next, and one alley's end is
    a dead end with runners in it."""
    m = Map("Alleys", 24, -66, 66)
    m.start, m.goal = (0, -62), (0, 62)
    for z0, z1 in ((-46, -22), (-18, 12), (16, 46)):
        m.wall_z(-4, z0, z1)
    for z0, z1 in ((-46, -8), (-4, 28), (32, 46)):
        m.wall_z(4, z0, z1)
    m.wall_x(-46, -3.5, 3.5)
    m.wall_x(-26, 4.5, 12)
    m.wall_x(0, -12, -4.5)
    m.wall_x(14, 4.5, 12)
    m.wall_x(36, -3.5, 3.5)
    m.spawn("Walker", -8, -34, 6, 3)
    m.spawn("Runner", 8, -36, 4.5, 3)
    m.spawn("Runner", -8, -10, 4.5, 3)
    m.spawn("Walker", 0, -12, 4.5, 6)
    m.spawn("Walker", 8, 4, 4.5, 3)
    m.spawn("Walker", -8, 24, 6, 3)
    m.spawn("Runner", 8, 38, 4.5, 3)
    m.spawn("Walker", 0, 52, 6, 3)
    m.pickup("WeaponPickup", 0, -58, weapon=3, name="Launcher")
    m.pickup("RandomPickup", -8, -26, name="Mystery")
    return m


def courtyard():
    """A walled courtyard in the middle of the map, its gates not in line,
    behind two walls and before two more whose gates zig-zag: through it past
    the crowd inside, or round it along the narrow sides."""
    m = Map("Courtyard", 30, -66, 66)
    m.start, m.goal = (0, -62), (0, 62)
    m.wall_x(-46, -5, 15)
    m.wall_x(-30, -15, 5)
    m.wall_x(-18, -10, -4)
    m.wall_x(-18, 0, 10)
    m.wall_x(18, -10, 2)
    m.wall_x(18, 6, 10)
    m.wall_z(-10, -18.5, 18.5)
    m.wall_z(10, -18.5, 18.5)
    m.wall_x(30, -5, 15)
    m.wall_x(46, -15, 5)
    m.spawn("Walker", -9, -38, 6, 3)
    m.spawn("Walker", -4, -8, 6, 3)
    m.spawn("Runner", 4, 6, 6, 3)
    m.spawn("Brute", -7, 10, 2, 2, 2)
    m.spawn("Walker", -12.5, 0, 3, 9)
    m.spawn("Runner", 12.5, 0, 3, 3)
    m.spawn("Walker", 0, 24, 6, 3)
    m.spawn("Runner", -8, 38, 4.5, 3)
    m.spawn("Walker", 6, 54, 6, 3)
    m.pickup("RandomPickup", 8, -54, name="Mystery")
    return m


def canal():
    """Two wide canals across the map, the first bridged at its centre, the
    second at one side, and brutes waiting by the second."""
    m = Map("Canal", 26, -56, 56)
    m.start, m.goal = (0, -52), (0, 52)
    m.gap(-22, -14, [(-2.5, 2.5)])
    m.gap(18, 26, [(6, 11)])
    for x, z, h in ((-7, -30, 1), (7, -30, 1), (-9, 6, 1.5), (-4, 38, 1.5), (10, 40, 1)):
        m.block(x, z, 2, 2, h)
    m.spawn("Walker", 0, -36, 9, 3)
    m.spawn("Runner", -6, -6, 6, 3)
    m.spawn("Walker", 6, -6, 6, 3)
    m.spawn("Walker", 2, 6, 6, 3)
    m.spawn("Brute", -4, 13, 4, 2, 2)
    m.spawn("Runner", -6, 32, 6, 3)
    m.spawn("Walker", 4, 46, 6, 3)
    m.pickup("WeaponPickup", 6, -48, weapon=3, name="Launcher")
    return m


def islands():
    """Four islands in a row, each joined to the next by a bridge on the
    other side, so the walk weaves."""
    m = Map("Islands", 24, -56, 56)
    m.start, m.goal = (0, -52), (0, 52)
    m.gap(-32, -27, [(-10, -6)])
    m.gap(-6, -1, [(6, 10)])
    m.gap(20, 25, [(-10, -6)])
    m.spawn("Walker", 2, -42, 9, 3)
    m.spawn("Runner", 0, -18, 6, 3)
    m.spawn("Walker", 0, -11, 6, 3)
    m.spawn("Walker", -4, 13, 6, 3)
    m.spawn("Brute", 9, 14, 4, 2, 2)
    m.spawn("Runner", 2, 34, 6, 3)
    m.spawn("Brute", 8, 40, 4, 2, 2)
    m.spawn("Walker", -2, 47, 6, 3)
    m.pickup("RandomPickup", 0, -47, name="Mystery")
    m.pickup("WeaponPickup", -8, -16, weapon=1, name="Shotgun")
    return m


def labyrinth():
    """A maze: long walls with doorways, the doorways never in line."""
    m = Map("Labyrinth", 26, -50, 50)
    m.start, m.goal = (0, -46), (0, 46)
    # Rows of walls across the map, each with one doorway 4 wide.
    for z, door in ((-36, -8), (-24, 7), (-12, -2), (0, 8), (12, -8), (24, 4), (36, -6)):
        m.wall_x(z, -13, door - 2)
        m.wall_x(z, door + 2, 13)
    # Short walls along the lanes break up the rooms.
    m.wall_z(-4, -34, -28)
    m.wall_z(4, -22, -16)
    m.wall_z(-6, -10, -4)
    m.wall_z(2, 2, 8)
    m.wall_z(-3, 14, 20)
    m.wall_z(6, 26, 32)
    m.wall_z(-2, 38, 44)
    m.spawn("Walker", 4, -30, 6, 3)
    m.spawn("Runner", -8, -18, 6, 3)
    m.spawn("Walker", 8, -7, 6, 3)
    m.spawn("Brute", -9, -6, 4, 2, 2)
    m.spawn("Runner", -6, 6, 6, 3)
    m.spawn("Walker", 8, 18, 6, 3)
    m.spawn("Runner", -6, 29, 6, 3)
    m.spawn("Walker", 6, 41, 6, 3)
    m.pickup("WeaponPickup", -8, -42, weapon=2, name="Flamer")
    return m


def yard():
    """An open yard with a few crates: nowhere to hide from a big crowd, and
    another behind it."""
    m = Map("Yard", 32, -56, 56)
    m.start, m.goal = (0, -52), (0, 52)
    for x, z in ((-10, -38), (9, -34), (-4, -24), (11, -20), (-11, -8), (5, -4),
                 (-6, 10), (10, 16), (-10, 28), (4, 32), (-3, 44), (11, 42)):
        m.block(x, z, 2, 2, 1)
    m.spawn("Walker", 0, -30, 9, 3)
    m.spawn("Runner", -6, -14, 9, 3)
    m.spawn("Walker", 7, -12, 9, 3)
    m.spawn("Brute", -11, 1, 4, 2, 2)
    m.spawn("Brute", 12, 8, 2, 2, 2)
    m.spawn("Walker", -4, 20, 9, 3)
    m.spawn("Runner", 6, 24, 9, 3)
    m.spawn("Walker", 0, 38, 9, 3)
    m.pickup("WeaponPickup", -8, -48, weapon=4, name="Blaster")
    m.pickup("RandomPickup", 10, -6, name="Mystery")
    return m


def gauntlet():
    """A narrow corridor through the middle, with side rooms full of zombies
    that come out as the character passes, and a few waiting in the corridor
    itself."""
    m = Map("Gauntlet", 28, -58, 58)
    m.start, m.goal = (0, -54), (0, 54)
    for x in (-4, 4):
        for z0, z1 in ((-48, -36), (-32, -20), (-16, -4), (0, 12), (16, 28), (32, 44)):
            m.wall_z(x, z0, z1)
    for x in (-9, 9):
        for z in (-34, -18, -2, 14, 30):
            m.wall_x(z, x - 5, x + 5)
    m.spawn("Walker", -9, -42, 6, 3)
    m.spawn("Walker", 0, -26, 3, 3)
    m.spawn("Runner", 9, -26, 6, 3)
    m.spawn("Walker", -9, -10, 6, 3)
    m.spawn("Brute", 9, -10, 4, 2, 2)
    m.spawn("Runner", -9, 6, 6, 3)
    m.spawn("Walker", 9, 6, 6, 3)
    m.spawn("Walker", -9, 22, 6, 3)
    m.spawn("Runner", 9, 22, 6, 3)
    m.spawn("Runner", 0, 22, 3, 3)
    m.spawn("Brute", -9, 38, 4, 2, 2)
    m.spawn("Walker", 9, 38, 6, 3)
    m.pickup("WeaponPickup", 0, -40, weapon=3, name="Launcher")
    m.pickup("RandomPickup", 0, 8, name="Mystery")
    return m


def ravine():
    """Two gaps across, each bridged only at the two sides, and walls that
    send the walk from one side to the other between them: it crosses the
    map again and again, past the zombies."""
    m = Map("Ravine", 28, -54, 54)
    m.start, m.goal = (6, -50), (6, 50)
    m.gap(-22, -16, [(-12, -8), (8, 12)])
    m.gap(10, 16, [(-12, -8), (8, 12)])
    m.wall_x(-34, -14, 6)
    m.wall_x(-6, -6, 14)
    m.wall_x(28, -14, 6)
    m.spawn("Runner", 0, -42, 6, 3)
    m.spawn("Walker", -4, -28, 9, 3)
    m.spawn("Runner", 4, -10, 9, 3)
    m.spawn("Walker", -6, 2, 6, 3)
    m.spawn("Brute", -11, 6, 4, 2, 2)
    m.spawn("Runner", 0, 22, 9, 3)
    m.spawn("Walker", -6, 40, 6, 3)
    m.spawn("Brute", -8, 46, 4, 2, 2)
    m.pickup("RandomPickup", 10, -40, name="Mystery")
    m.pickup("WeaponPickup", -10, -2, weapon=3, name="Launcher")
    return m


# ---- the boss maps ------------------------------------------------------
# The boss stands off the straight way from the start to the goal, as the
# brutes do: it wakes and comes at the character with its hordes, instead of
# standing where a newcomer walks into it before the first horde is out.
# Where it came at once it still does: it stands within its waking distance
# (24) of the start, so even a character that never moves is found.

def arena():
    """A small walled arena: the boss and its crowd in the open, a few
    crates to break the line of its hordes."""
    m = Map("Arena", 18, -20, 20, boss=True)
    m.start, m.goal = (0, -16), (0, 16)
    for x, z, h in ((5.1, -8.6, 2), (-5.44, -3.8, 1), (-5.65, 1, 1), (4.14, 5.8, 1), (4.4, 10.6, 2)):
        m.block(x, z, 2, 2, h)
    m.spawn("Boss", -4, 6, 2, 2, 2)
    m.spawn("Walker", 0, -4, 6, 3)
    m.spawn("Runner", 0, 10, 4.5, 1.5)
    m.pickup("RandomPickup", 0, -10, name="Mystery")
    return m


def fortress():
    """A wide yard with the boss to one side of it and its guards on each
    side of the way; a launcher by the start for the hordes."""
    m = Map("Fortress", 30, -24, 24, boss=True)
    m.start, m.goal = (0, -20), (0, 20)
    for x, z, h in ((-2.62, -12.33, 1), (5.16, -7, 1.5), (-9.74, -1.67, 1), (-8.37, 3.67, 1.5),
                    (-3.76, 9, 1), (-9.85, 14.33, 1)):
        m.block(x, z, 2, 2, h)
    m.spawn("Boss", 8, 1, 2, 2, 2)
    m.spawn("Walker", -4, 0, 4.5, 3)
    m.spawn("Runner", 6, -2, 4.5, 3)
    m.pickup("WeaponPickup", 6, -16, weapon=3, name="Launcher")
    return m


def chasm():
    """The boss comes at once across an open yard; past it a chasm with one
    bridge guards the goal and the zombies that wait by it."""
    m = Map("Chasm", 28, -32, 30, boss=True)
    m.start, m.goal = (0, -28), (0, 26)
    m.gap(8, 13, [(-3, 3)])
    m.block(-8, -2, 2, 2, 1.5)
    m.block(8, -2, 2, 2, 1.5)
    m.spawn("Walker", 0, -18, 6, 3)
    m.spawn("Boss", -8, -8, 2, 2, 2)
    m.spawn("Runner", -6, 18, 4.5, 3)
    m.spawn("Walker", 6, 22, 4.5, 3)
    m.pickup("WeaponPickup", 8, -26, weapon=3, name="Launcher")
    m.pickup("RandomPickup", -8, -26, name="Mystery")
    return m


def colonnade():
    """A hall of pillars round the boss, its hordes weaving between them."""
    m = Map("Colonnade", 30, -32, 32, boss=True)
    m.start, m.goal = (0, -28), (0, 28)
    for z in (-12, -4, 4, 12, 20):
        for x in (-10, -4, 4, 10):
            m.block(x, z, 1.6, 1.6)
    m.spawn("Boss", -7, 8, 2, 2, 2)
    m.spawn("Walker", 0, -8, 6, 3)
    m.spawn("Runner", 0, 16, 6, 3)
    # No brutes: the goal waits for every zombie, and only rockets hurt them.
    m.spawn("Walker", 7, 0, 1.5, 6)
    m.spawn("Walker", -7, 0, 1.5, 6)
    m.pickup("WeaponPickup", 0, -22, weapon=2, name="Flamer")
    m.pickup("RandomPickup", 12, -20, name="Mystery")
    return m


MAPS = {
    "InitialMaps": [map1, map2, map3, map4, map5, map6],
    "RandomMaps": [crossroads, alleys, courtyard, canal, islands, labyrinth, yard, gauntlet, ravine],
    "BossMaps": [arena, fortress, chasm, colonnade],
}


def check_catalogue(made):
    """The catalogue plays only maps laid out here, and the levels get
    harder: each fixed map holds more zombies than the one before it, and no
    random map fewer than the last fixed one."""
    catalogue = json.loads((ROOT / "Data" / "MapsLoader.json").read_text())
    for key, folder in (("maps", "InitialMaps"), ("randomMaps", "RandomMaps"), ("BossMaps", "BossMaps")):
        for name in catalogue.get(key, []):
            if (folder, name) not in made:
                raise SystemExit(f"Data/MapsLoader.json: {key} names {name}, which is not laid out here in {folder}")
    fixed = [made[("InitialMaps", n)] for n in catalogue.get("maps", [])]
    for before, after in zip(fixed, fixed[1:]):
        if after.zombies() <= before.zombies():
            raise SystemExit(f"{after.name} ({after.zombies()} zombies) is no harder than {before.name} "
                             f"({before.zombies()}), the level before it")
    for name in catalogue.get("randomMaps", []):
        m = made[("RandomMaps", name)]
        if fixed and m.zombies() < fixed[-1].zombies():
            raise SystemExit(f"{m.name} ({m.zombies()} zombies) is easier than {fixed[-1].name} "
                             f"({fixed[-1].zombies()}), the last fixed level")


def main():
    # --check writes nothing and fails when a committed map is not what its
    # layout here gives (a hand edit that the next run would undo).
    check_only = "--check" in sys.argv[1:]
    stale = []
    made = {}
    for folder, makers in MAPS.items():
        for make in makers:
            m = make()
            m.check()
            made[(folder, m.name)] = m
            path = ROOT / folder / f"{m.name}.json"
            text = json.dumps(m.to_json(), indent=2) + "\n"
            if not check_only:
                path.write_text(text)
            elif not path.exists() or path.read_text() != text:
                stale.append(str(path))
            kinds = {}
            for prefab, r, _, size in m.spawns:
                kinds[prefab] = kinds.get(prefab, 0) + math.floor(size[0] / r + 1e-4) * math.floor(size[1] / r + 1e-4)
            print(f"{folder}/{m.name}: {m.zombies()} zombies {kinds}, {len(m.pickups)} pick-ups")
    check_catalogue(made)
    if stale:
        raise SystemExit("not what tools/maps/make_maps.py lays out (run it, or move the change into it): "
                         + ", ".join(stale))


if __name__ == "__main__":
    main()
