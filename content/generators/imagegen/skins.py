"""The skins of the player's ball: for each skin id, the ball as drawn during a run and
the shop icon (the same ball on a rounded card).

A skin is a surface pattern on a unit sphere: a function of a point of the sphere (in
the ball's own frame, tilted so that bands and seams read as rolling) that gives its
albedo, its own glow and how glossy it is. Ids without a pattern of their own get a
banded ball in a colour derived from the id, so a new catalogue entry still has art."""

import colorsys
import math
import random

from .canvas import Canvas
from .colour import (hex_colour, lerp, ramp, tone, CYAN, GOLD, LIME, ORANGE, SKY, VIOLET, SHADOW)
from .lighting import LIGHT, HALF
from .noise import fbm3, hash01, hash32
from .shapes import box, clamp, coverage, ellipse, smoothstep, soft_coverage


class Surface:
    __slots__ = ("albedo", "emission", "gloss", "power", "metal")

    def __init__(self, albedo, emission=(0.0, 0.0, 0.0), gloss=0.6, power=60.0, metal=False):
        self.albedo, self.emission, self.gloss, self.power, self.metal = albedo, emission, gloss, power, metal


# ---------------------------------------------------------------- sphere geometry

def _rotation(tilt_x, turn_z):
    cx, sx = math.cos(tilt_x), math.sin(tilt_x)
    cz, sz = math.cos(turn_z), math.sin(turn_z)
    # Rz * Rx, applied to view-space normals to get the ball's own frame.
    return ((cz, -sz * cx, sz * sx), (sz, cz * cx, -cz * sx), (0.0, sx, cx))


def _apply(m, v):
    return (m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2])


def _sphere_points(count, seed, jitter=0.25):
    """Roughly even points on the unit sphere (a jittered Fibonacci spiral)."""
    rng = random.Random(seed)
    golden = math.pi * (3.0 - math.sqrt(5.0))
    out = []
    for i in range(count):
        y = 1.0 - 2.0 * (i + 0.5) / count
        r = math.sqrt(max(0.0, 1.0 - y * y))
        a = i * golden
        p = (r * math.cos(a) + (rng.random() - 0.5) * jitter, y + (rng.random() - 0.5) * jitter,
             r * math.sin(a) + (rng.random() - 0.5) * jitter)
        k = 1.0 / math.sqrt(sum(v * v for v in p))
        out.append(tuple(v * k for v in p))
    return out


def _nearest_two(p, points):
    """The index of the nearest point, the distance to it and roughly how far p is from
    the edge of its cell (the second-nearest distance minus the nearest), as chords."""
    best = (9.0, -1)
    second = 9.0
    for i, q in enumerate(points):
        d = (p[0] - q[0]) ** 2 + (p[1] - q[1]) ** 2 + (p[2] - q[2]) ** 2
        if d < best[0]:
            second = best[0]
            best = (d, i)
        elif d < second:
            second = d
    d1, d2 = math.sqrt(best[0]), math.sqrt(second)
    return best[1], d1, d2 - d1


def _smooth_band(v, half_width, blur=0.02):
    return 1.0 - smoothstep(half_width - blur, half_width + blur, abs(v))


# ---------------------------------------------------------------- patterns

def _classic():
    base, band = hex_colour("#2d8cff"), hex_colour("#f4f7ff")
    navy, pink = hex_colour("#16235e"), hex_colour("#ff3fd2")

    def surface(p):
        y = p[1]
        col = lerp(base, band, _smooth_band(y, 0.24, 0.012))
        col = lerp(col, navy, _smooth_band(abs(y) - 0.3, 0.022, 0.01))
        col = lerp(col, pink, _smooth_band(y, 0.035, 0.01))
        return Surface(col, gloss=0.9, power=70.0)
    return surface


def _ember():
    points = _sphere_points(34, seed=21, jitter=0.55)
    rock_dark, rock = hex_colour("#1e0905"), hex_colour("#4a170b")
    hot, white_hot = hex_colour("#ff6a14"), hex_colour("#ffe08a")

    def surface(p):
        # The noise also bends the cell edges a little, so cracks wander as in cooling lava.
        grain = fbm3(p[0] * 6.0, p[1] * 6.0, p[2] * 6.0, octaves=3, seed=31)
        q = (p[0] + 0.12 * (grain - 0.5), p[1] + 0.12 * (grain - 0.5), p[2])
        cell, _, edge = _nearest_two(q, points)
        col = lerp(rock_dark, rock, 0.3 + 0.7 * grain * (0.6 + 0.4 * hash01(cell, 7)))
        crack = 1.0 - smoothstep(0.0, 0.03 + 0.04 * grain, edge)
        heat = math.exp(-edge / 0.09)
        glow = lerp(hot, white_hot, crack * crack)
        emission = tuple(g * (1.5 * crack + 0.35 * heat) for g in glow)
        return Surface(lerp(col, hex_colour("#2a0a04"), crack), emission, gloss=0.35, power=30.0)
    return surface


def _ocean():
    deep, teal = hex_colour("#0a3a8c"), hex_colour("#12b3cc")
    foam = hex_colour("#e9fbff")

    def surface(p):
        around = math.atan2(p[2], p[0])
        v = p[1] * 3.0 + 0.3 * math.sin(around * 4.0 + p[1] * 3.0)
        f = v % 1.0
        col = lerp(deep, teal, smoothstep(0.0, 0.5, f) * (1.0 - smoothstep(0.5, 0.95, f)))
        # A thin line of foam on each wave's crest.
        col = lerp(col, foam, 1.0 - smoothstep(0.0, 0.05, abs(f - 0.5)))
        return Surface(col, gloss=1.0, power=90.0)
    return surface


def _forest():
    points = _sphere_points(64, seed=41, jitter=0.3)
    greens = [hex_colour(c) for c in ("#1d7a3a", "#2fa84f", "#57c95a", "#17633a", "#7bd957")]
    seam = hex_colour("#0a2b14")

    def surface(p):
        cell, d1, edge = _nearest_two(p, points)
        col = greens[hash32(cell, 5) % len(greens)]
        # Each scale is lighter toward its middle and darkens into its seam.
        col = tuple(v * (1.15 - 0.9 * d1) for v in col)
        col = lerp(seam, col, smoothstep(0.0, 0.045, edge))
        return Surface(col, gloss=0.5, power=40.0)
    return surface


def _midnight():
    stars = _sphere_points(110, seed=51, jitter=0.6)
    deep, dusk = hex_colour("#070a2c"), hex_colour("#2c1466")
    blue = hex_colour("#143a82")

    def surface(p):
        n = fbm3(p[0] * 2.2 + 5.0, p[1] * 2.2, p[2] * 2.2, octaves=4, seed=61)
        col = ramp([(0.0, deep), (0.5, deep), (0.72, dusk), (1.0, blue)], n)
        twinkle = 0.0
        for k, q in enumerate(stars):
            d = (p[0] - q[0]) ** 2 + (p[1] - q[1]) ** 2 + (p[2] - q[2]) ** 2
            if d < 0.004:
                size = 0.004 + 0.006 * hash01(k, 3)
                twinkle += math.exp(-d / (size * size)) * (0.5 + 0.8 * hash01(k, 4))
        ring = _smooth_band(p[1], 0.018, 0.012)
        twinkle = min(1.5, twinkle)
        emission = tuple(twinkle * w + ring * 1.4 * r for w, r in zip((0.95, 0.95, 1.0), VIOLET))
        return Surface(col, emission, gloss=0.85, power=80.0)
    return surface


def _gold():
    gold, dark = hex_colour("#ffc54a"), hex_colour("#7a4300")

    def surface(p):
        y = p[1]
        groove = _smooth_band(abs(y) - 0.42, 0.018, 0.01) + _smooth_band(y, 0.012, 0.008)
        return Surface(lerp(gold, dark, clamp(groove) * 0.8), gloss=1.0, power=120.0, metal=True)
    return surface


def _banded(skin_id):
    hue = hash01(hash32(*[ord(ch) for ch in skin_id]), 9)
    base = colorsys.hsv_to_rgb(hue, 0.75, 0.95)
    band = colorsys.hsv_to_rgb((hue + 0.5) % 1.0, 0.35, 1.0)

    def surface(p):
        return Surface(lerp(base, band, _smooth_band(p[1], 0.22, 0.012)), gloss=0.8, power=60.0)
    return surface, base


PATTERNS = {
    "classic": (_classic, SKY),
    "ember": (_ember, ORANGE),
    "ocean": (_ocean, CYAN),
    "forest": (_forest, LIME),
    "midnight": (_midnight, VIOLET),
    "gold": (_gold, GOLD),
}


def _pattern(skin_id):
    """The surface function of a skin and its accent colour."""
    if skin_id in PATTERNS:
        make, accent = PATTERNS[skin_id]
        return make(), accent
    return _banded(skin_id)


# ---------------------------------------------------------------- shading

SKY_LIGHT = hex_colour("#7d86ff")
BOUNCE = hex_colour("#ff4fd8")
RIM = hex_colour("#8ff0ff")


ENVIRONMENT = [
    (-1.0, hex_colour("#4a2600")),
    (-0.45, hex_colour("#a86a10")),
    (-0.05, hex_colour("#ffd27a")),
    (0.12, hex_colour("#fff8e0")),
    (0.5, hex_colour("#ffe6a0")),
    (1.0, hex_colour("#fff1c8")),
]


def _environment(r):
    """What a mirror-like ball reflects, by the height of the reflected ray: a warm
    floor, a bright horizon and a pale sky, for metals."""
    return ramp(ENVIRONMENT, r[1])


def _shade(n, s):
    nx, ny, nz = n
    diffuse = max(0.0, nx * LIGHT[0] + ny * LIGHT[1] + nz * LIGHT[2])
    h = nx * HALF[0] + ny * HALF[1] + nz * HALF[2]
    sharp = (h ** s.power if h > 0.0 else 0.0) * s.gloss
    broad = (h ** 8.0 if h > 0.0 else 0.0) * 0.18 * s.gloss
    rim = (1.0 - nz) ** 3.0
    if s.metal:
        reflected = (2.0 * nz * nx, 2.0 * nz * ny, 2.0 * nz * nz - 1.0)
        env = _environment(reflected)
        col = tuple(a * e * (0.35 + 0.75 * diffuse) for a, e in zip(s.albedo, env))
    else:
        ambient = lerp(BOUNCE, SKY_LIGHT, 0.5 + 0.5 * ny)
        col = tuple(a * (0.22 * amb + 0.95 * diffuse) for a, amb in zip(s.albedo, ambient))
    highlight = sharp + broad
    return tone(tuple(c + e + highlight + 0.45 * rim * r for c, e, r in zip(col, s.emission, RIM)))


def draw_ball(canvas, cx, cy, radius, skin_id):
    surface, _ = _pattern(skin_id)
    frame = _rotation(math.radians(28.0), math.radians(-22.0))
    offsets = (-1.0 / 3.0, 0.0, 1.0 / 3.0)

    def colour_at(x, y):
        dx, dy = (x - cx) / radius, (cy - y) / radius
        r2 = dx * dx + dy * dy
        if r2 > 0.9995:  # the last fraction of a pixel at the rim: shade the rim itself
            k = math.sqrt(0.9995 / r2)
            dx, dy, r2 = dx * k, dy * k, 0.9995
        n = (dx, dy, math.sqrt(1.0 - r2))
        return _shade(n, surface(_apply(frame, n)))

    def shader(x, y):
        r = math.hypot(x - cx, y - cy) / radius
        a = coverage((r - 1.0) * radius)
        if a <= 0.0:
            return None
        if r < 0.88:
            return colour_at(x, y) + (a,)
        # Toward the rim the pattern is foreshortened to less than a pixel: average 3 x 3.
        acc = [0.0, 0.0, 0.0]
        for oy in offsets:
            for ox in offsets:
                c = colour_at(x + ox, y + oy)
                acc[0] += c[0]
                acc[1] += c[1]
                acc[2] += c[2]
        return (acc[0] / 9.0, acc[1] / 9.0, acc[2] / 9.0, a)

    canvas.over(shader, box=(cx - radius - 1, cy - radius - 1, cx + radius + 1, cy + radius + 1))


# ---------------------------------------------------------------- images

def ball_sprite(skin_id):
    c = Canvas(256, 256)
    draw_ball(c, 128.0, 128.0, 124.0, skin_id)
    return c


def ball_icon(skin_id):
    c = Canvas(256, 256)
    _, accent = _pattern(skin_id)
    cx, cy, radius = 128.0, 116.0, 80.0

    def card(x, y):
        return box(x, y, 128.0, 128.0, 118.0, 118.0, 38.0)

    def card_shader(x, y):
        d = card(x, y)
        a = coverage(d)
        if a <= 0.0:
            return None
        col = lerp(hex_colour("#2c2468"), hex_colour("#130e38"), (y - 10.0) / 236.0)
        # Soft light of the skin's own colour behind the ball.
        back = math.exp(-((math.hypot(x - cx, y - cy) / 105.0) ** 2))
        col = lerp(col, accent, 0.28 * back)
        col = lerp(col, hex_colour("#8f83ff"), 0.55 * (1.0 - smoothstep(1.5, 3.5, -d)))
        return col + (a * 0.94,)

    c.over(card_shader)
    c.over(lambda x, y: SHADOW + (0.55 * soft_coverage(ellipse(x, y, cx, cy + radius + 12.0, radius * 0.75, 11.0), 7.0),),
           box=(cx - radius - 10, cy + radius - 8, cx + radius + 10, cy + radius + 34))
    draw_ball(c, cx, cy, radius, skin_id)
    return c
