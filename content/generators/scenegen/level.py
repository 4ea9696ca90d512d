"""The tube's tiles: their geometry, obstacles, coin spots and the scores at which each
tile may appear, and the coin and effect templates.

Geometry. The tube has radius 5 around the z axis; the ball (radius 0.55) rolls on the
wall with its centre 4.45 from the axis. Angles are degrees from +x toward +y, so the
bottom of the tube, where the ball starts, is 270. Tiles are whole multiples of an eighth
of the tube's circumference long, and the wall texture repeats eight times around, so
tiles meet without a seam and every rotation by 45 degrees keeps the pattern.

Obstacles sit in groups; a group's marker is at its obstacles' far end, so the group
still counts as ahead of the ball while the ball touches it, and a continue removes the
group that was hit. Wall obstacles start at 30 % of their size and grow in when the ball
comes within their wake-up distance; spinners grow out of the axis."""

import math

from .build import asset, ref, value_field

TUBE_RADIUS = 5.0
BALL_RADIUS = 0.55
BALL_TRACK = TUBE_RADIUS - BALL_RADIUS
TEXTURE_REPEATS_AROUND = 8
UNIT = 2 * math.pi * TUBE_RADIUS / TEXTURE_REPEATS_AROUND  # about 3.93

OBSTACLE_LAYER = 12
COIN_LAYER = 10

WAKE_UP_DISTANCE = 58.0
SLEEPING_SCALE = 0.3

ALL_ANGLES = [0, 45, 90, 135, 180, 225, 270, 315]
NEAR_ANGLES = [315, 0, 45]


# Every tile ends with at least this much empty tube after its last group, so that the
# next tile's first group always comes with room to see it and turn for it.
TAIL_UNITS = 3


def tube_lengths():
    return {units: units * UNIT for units in (6, 7, 8, 10, 12, 13, 16, 17, 23, 34)}


def polar(angle, radius, z):
    a = math.radians(angle)
    return [radius * math.cos(a), radius * math.sin(a), z]


def inward_rotation(angle):
    """The rotation about z that points a sprite's up (+y) from the wall to the axis."""
    return [0, 0, (angle + 90) % 360]


# ---------------------------------------------------------------- obstacles


def _obstacle_root(group, name, position, rotation, sleeping_scale=SLEEPING_SCALE, spin=None):
    obj = group.child(name, layer=OBSTACLE_LAYER, position=position, rotation=rotation,
                      scale=[sleeping_scale] * 3)
    obj.add("WakeUp", _wakeUpDistance=WAKE_UP_DISTANCE, _disableScriptsUntilWakeUp=True)
    _pop(obj)
    if spin:
        obj.add("RotateAnimator", _speed=spin)
    obj.add("CurvePositioner")
    return obj


def _pop(obj):
    """Once grown, an obstacle pops: a quick overshoot back to its size, that says it is live."""
    obj.add("WakeUpAnimation", _startScale=[1.18, 1.18, 1.18], _endScale=[1, 1, 1], _speed=5.0, _playOnEnable=True)


def _sprite(obj, sprite_path, scale=1.0, name="Sprite", position=None, rotation=None, order=0):
    look = obj.child(name, position=position, rotation=rotation, scale=[scale, scale, 1])
    look.add("SpriteRenderer", sprite=asset(sprite_path), color="#ffffff", sortingOrder=order)
    return look


def block(group, angle, z=0.0, size=1.7, spin=None):
    """A hazard crate standing on the wall; with `spin` it turns about its own centre."""
    obj = _obstacle_root(group, "Block", polar(angle, TUBE_RADIUS - size / 2, z), inward_rotation(angle), spin=spin)
    _sprite(obj, "sprites/obstacle_block", size / 1.82)
    obj.add("BoxCollider", isTrigger=False, center=[0, 0, 0], size=[size * 0.92, size * 0.92, 0.9])
    return obj


def spikes(group, angle, z=0.0, width=2.3):
    """A row of spikes on the wall, pointing at the axis."""
    scale = width / 2.28
    height = 2.2 * scale
    obj = _obstacle_root(group, "Spikes", polar(angle, TUBE_RADIUS - height / 2, z), inward_rotation(angle))
    _sprite(obj, "sprites/obstacle_spike", scale)
    obj.add("BoxCollider", isTrigger=False, center=[0, -height * 0.12, 0], size=[width * 0.82, height * 0.7, 0.8])
    return obj


def barrier(group, angle, z=0.0, arc=40.0):
    """A hazard bar lying along the wall, covering `arc` degrees of it."""
    radius = TUBE_RADIUS - 0.42
    length = 2 * radius * math.sin(math.radians(arc) / 2) + 0.25
    obj = _obstacle_root(group, "Barrier", polar(angle, radius, z), inward_rotation(angle))
    _sprite(obj, "sprites/obstacle_bar", length / 2.26)
    thickness = 0.70 * length / 2.26
    obj.add("BoxCollider", isTrigger=False, center=[0, 0, 0], size=[length * 0.96, max(thickness, 0.6), 0.8])
    return obj


def wall(group, start, end, z=0.0, step=40.0):
    """Barriers covering the wall from angle `start` to `end` (counter-clockwise)."""
    span = (end - start) % 360 or 360
    count = max(1, round(span / step))
    arc = span / count
    return [barrier(group, start + arc * (i + 0.5), z, arc) for i in range(count)]


def spinner(group, arms, speed, z=0.0, inner=0.9, phase=0.0):
    """Bars from near the axis out to the wall that turn about the axis at `speed`
    degrees per second (negative: clockwise)."""
    obj = group.child("Spinner", position=[0, 0, z], scale=[0.15, 0.15, 0.15])
    obj.add("WakeUp", _wakeUpDistance=WAKE_UP_DISTANCE, _disableScriptsUntilWakeUp=True)
    _pop(obj)
    obj.add("RotateAnimator", _speed=speed)
    obj.add("CurvePositioner")
    length = TUBE_RADIUS - inner
    for i in range(arms):
        angle = phase + 360.0 * i / arms
        arm = obj.child(f"Arm{i}", layer=OBSTACLE_LAYER, position=polar(angle, inner + length / 2, 0),
                        rotation=[0, 0, angle])
        _sprite(arm, "sprites/obstacle_bar", length / 2.26)
        thickness = 0.7 * length / 2.26
        arm.add("BoxCollider", isTrigger=False, center=[0, 0, 0], size=[length, thickness * 0.8, 0.8])
    hub = obj.child("Hub")
    _sprite(hub, "sprites/obstacle_block", 0.9)
    return obj


# ---------------------------------------------------------------- tiles


class TileBuilder:
    """One tile template: its tube segment, obstacle groups and coin spots."""

    def __init__(self, holder, tile_id, name, units, material, coin_template, coin_probability=0.6):
        self.length = units * UNIT
        self.root = holder.child(name)
        self.groups = 0
        self.spots = []
        tube = self.root.child("Tube")
        tube.add("MeshRenderer", mesh=asset(f"meshes/Tube{units}"), materials=[ref_asset(material)])
        self.start = self.root.child("Start", position=[0, 0, 0])
        self.end = self.root.child("End", position=[0, 0, self.length])
        self.tile = self.root.add("CycleTile", _id=tile_id, _startPoint=ref(self.start), _endPoint=ref(self.end),
                                  _coinTemplate=ref(coin_template), _coinSpawnList=[], _probability=1.0,
                                  _coinProbability=coin_probability, _scoreAngles=[])

    def group(self, z, depth=0.5):
        """A group of obstacles around `z`; its marker stands at their far end."""
        self.groups += 1
        marker = self.root.child(f"Group{self.groups}", position=[0, 0, z + depth])
        marker.add("ObstacleGroup")
        holder = marker.child("Obstacles", position=[0, 0, -depth])
        return holder

    def coin_spot(self, angle, z):
        spot = self.root.child(f"CoinSpot{len(self.spots) + 1}", position=polar(angle, BALL_TRACK, z),
                               rotation=inward_rotation(angle))
        self.spots.append(spot)
        self.tile.fields["_coinSpawnList"].append(ref(spot))

    def allow(self, lowest, below, angles):
        """Allows the tile for scores in [lowest, below) (below -1: no upper bound) at
        each of `angles`."""
        for angle in angles:
            self.tile.fields["_scoreAngles"].append({"angle": angle, "scoreRange": [lowest, below]})


def ref_asset(material):
    return asset(material)


def coin_template(holder, effect):
    coin = holder.child("Coin", layer=COIN_LAYER)
    coin.add("SphereCollider", isTrigger=True, center=[0, 0, 0], radius=0.75)
    coin.add("Coin", _effect=ref(effect), _clip=asset("sound/coin"), _coins=value_field("COINS"))
    # The coin is placed at its spot after it was made, so the bend follows its look (a
    # child) rather than the coin itself; at the ball's depth the bend is a few hundredths
    # of a unit, so the trigger needs none.
    look = coin.child("Look")
    look.add("CurvePositioner")
    glow = look.child("Glow", scale=[1.5, 1.5, 1])
    glow.add("SpriteRenderer", sprite=asset("textures/coin_glow"), color="#ffe07a", sortingOrder=-1)
    face = look.child("Face", scale=[0.5, 0.5, 1])
    face.add("SpriteRenderer", sprite=asset("sprites/coin"), color="#ffffff")
    return coin


def burst(holder, name, count, colour_from, colour_to, speed, size, lifetime, material="materials/Spark", gravity=0.0):
    """An inactive particle burst template that plays where it is cloned and then removes itself."""
    obj = holder.child(name)
    obj.add("ParticleSystem", burstCount=count, lifetime=lifetime, startSpeed=list(speed), startSize=size,
            sizeOverLifetime=[1.0, 0.15], startColor="#ffffff",
            colorOverLifetime={"colorKeys": [{"color": colour_from, "time": 0}, {"color": colour_to, "time": 1}],
                               "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 1, "time": 0.5}, {"alpha": 0, "time": 1}],
                               "mode": 0},
            gravity=gravity, emitRadius=0.3, playOnEnable=True, destroyWhenDone=True, randomSeed=0,
            material=asset(material))
    return obj


# ---------------------------------------------------------------- the game's tiles


def build_tiles(holder, material, coin):
    """The Main scene's tiles; returns (first tile, [templates in the selector's list])."""
    tiles = []

    def tile(tile_id, name, units, coin_probability=0.6):
        t = TileBuilder(holder, tile_id, name, units, material, coin, coin_probability)
        tiles.append(t)
        return t

    # The first tile of every chain: an empty stretch to get going, with a coin ahead.
    start = tile(0, "TileStart", 16, coin_probability=1.0)
    start.coin_spot(270, start.length * 0.9)

    # Room before a group, in units of the tube: enough at the top speed (40 units a
    # second) to see it, wait a quarter of a second and still turn the ball from wherever
    # the group before left it to the way through (the fairness test in tests/e2e checks
    # it, with the ball's own steering). Small obstacles ask for a short dodge; a ring asks
    # for up to half a turn, and the narrower its gap the more.

    # Breather: no obstacles, a coin; rare.
    t = tile(1, "TileBreather", 6, coin_probability=1.0)
    t.coin_spot(270, t.length / 2)
    t.coin_spot(90, t.length / 2)
    t.allow(0, 120, ALL_ANGLES)

    # One crate: steer a little.
    t = tile(2, "TileBlock", 7)
    block(t.group(UNIT * 3.5), 270)
    t.coin_spot(90, UNIT * 3.5)
    t.coin_spot(180, UNIT * 2)
    t.allow(0, 6, NEAR_ANGLES)  # the first ones stand in the ball's way: steering is the game
    t.allow(6, 30, ALL_ANGLES)

    # Spikes on the floor.
    t = tile(3, "TileSpikes", 7)
    spikes(t.group(UNIT * 3.5), 270)
    t.coin_spot(0, UNIT * 3.5)
    t.allow(0, 6, NEAR_ANGLES)
    t.allow(6, 40, ALL_ANGLES)

    # Two crates with a way between them and around them.
    t = tile(4, "TileTwinBlocks", 8)
    g = t.group(UNIT * 4)
    block(g, 225)
    block(g, 315)
    t.coin_spot(270, UNIT * 4)
    t.coin_spot(90, UNIT * 4)
    t.allow(3, 60, ALL_ANGLES)

    # Half of the wall barred: go over the top.
    t = tile(5, "TileHalfWall", 10)
    wall(t.group(UNIT * 7), 180, 360)
    t.coin_spot(90, UNIT * 7)
    t.allow(6, 24, NEAR_ANGLES)
    t.allow(24, 90, ALL_ANGLES)

    # A ring with one wide gap.
    t = tile(6, "TileGate", 12)
    wall(t.group(UNIT * 9), 315, 225)
    t.coin_spot(270, UNIT * 9)
    t.allow(10, 30, NEAR_ANGLES)
    t.allow(30, -1, ALL_ANGLES)

    # Two slow arms turning about the axis.
    t = tile(7, "TileSpinner", 8)
    spinner(t.group(UNIT * 4, 0.6), arms=2, speed=55)
    t.coin_spot(270, UNIT * 1.6)
    t.allow(14, 70, ALL_ANGLES)

    # Crates, then spikes a quarter turn away.
    t = tile(8, "TileSlalom", 13)
    g = t.group(UNIT * 3.5)
    block(g, 270)
    block(g, 180)
    g = t.group(UNIT * 9.5)
    spikes(g, 0)
    spikes(g, 90)
    t.coin_spot(225, UNIT * 6.5)
    t.allow(20, -1, ALL_ANGLES)

    # Three arms, faster, turning the other way.
    t = tile(9, "TileSpinner3", 8)
    spinner(t.group(UNIT * 4, 0.6), arms=3, speed=-85)
    t.coin_spot(90, UNIT * 1.2)
    t.allow(30, -1, ALL_ANGLES)

    # A ring with a narrow gap.
    t = tile(10, "TileNarrowGate", 13)
    wall(t.group(UNIT * 10), 300, 240, step=36)
    t.coin_spot(270, UNIT * 10)
    t.allow(45, -1, ALL_ANGLES)

    # Two gates whose gaps are a quarter turn apart.
    t = tile(11, "TileDoubleGate", 23)
    wall(t.group(UNIT * 9.5), 315, 225)
    wall(t.group(UNIT * 20), 45, 315)
    t.coin_spot(0, UNIT * 20)
    t.allow(60, -1, ALL_ANGLES)

    # Spinning crates guarding a gate.
    t = tile(12, "TileGuardedGate", 17)
    g = t.group(UNIT * 3.5)
    block(g, 90, spin=120)
    block(g, 270, spin=-120)
    wall(t.group(UNIT * 14.25), 330, 210)
    t.coin_spot(270, UNIT * 14.25)
    t.allow(80, -1, ALL_ANGLES)

    # Four fast arms.
    t = tile(13, "TileSpinner4", 8)
    spinner(t.group(UNIT * 4, 0.6), arms=4, speed=110, phase=22.5)
    t.coin_spot(0, UNIT * 1.6)
    t.allow(100, -1, ALL_ANGLES)

    # Three gates, their gaps a quarter turn apart one way and back: the hardest of all,
    # each turn to be started as soon as the gate before is passed.
    t = tile(14, "TileZigZag", 34)
    wall(t.group(UNIT * 9.5), 315, 225)
    wall(t.group(UNIT * 20), 45, 315)
    wall(t.group(UNIT * 30.5), 315, 225)
    t.coin_spot(0, UNIT * 20)
    t.allow(120, -1, ALL_ANGLES)

    weights = {"TileBreather": 1, "TileBlock": 3, "TileSpikes": 3, "TileTwinBlocks": 3, "TileHalfWall": 3,
               "TileGate": 3, "TileSpinner": 3, "TileSlalom": 3, "TileSpinner3": 3, "TileNarrowGate": 3,
               "TileDoubleGate": 3, "TileGuardedGate": 3, "TileSpinner4": 3, "TileZigZag": 3}
    selector_list = []
    for t in tiles[1:]:
        selector_list += [t.tile] * weights[t.root.name]
    return start.tile, selector_list
