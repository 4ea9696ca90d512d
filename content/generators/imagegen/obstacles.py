"""Hazard looks for the obstacles: a striped block, a row of spikes, a barrier bar, and
the tiling hazard-stripe texture for obstacle meshes."""

import math

from .canvas import Canvas
from .colour import hex_colour, lerp, ORANGE, RED, MAGENTA, tone
from .lighting import relief, specular
from .noise import TilingNoise
from .shapes import (bevel_normal, box, circle, clamp, coverage, polygon, smoothstep)

YELLOW = hex_colour("#ffc21a")
STRIPE_DARK = hex_colour("#1c1726")
METAL_TOP = hex_colour("#3a3350")
METAL_BOTTOM = hex_colour("#15111f")


def hazard(x, y, period):
    """Coverage of the yellow half of 45-degree hazard stripes `period` pixels apart
    along x (they tile over any multiple of the period)."""
    s = (x + y) / math.sqrt(2.0)
    p = period / math.sqrt(2.0)
    t = (s - p / 4.0 + p / 2.0) % p - p / 2.0
    return coverage(abs(t) - p / 4.0)


def stripes_colour(x, y, period):
    return lerp(STRIPE_DARK, YELLOW, hazard(x, y, period))


def _glow(canvas, distance, colour, reach, strength, box_=None):
    def shader(x, y):
        d = distance(x, y)
        if d <= 0.0:
            return colour + (strength,)
        return colour + (strength * math.exp(-d / reach) * (1.0 - smoothstep(reach * 3.0, reach * 4.5, d)),)
    canvas.add(shader, box=box_)


def _lit(base, n, shine=0.35, power=24.0):
    lit = 1.0 + 0.9 * relief(n)
    s = specular(n, power) * shine
    return tuple(min(1.0, v * lit + s) for v in base)


# ---------------------------------------------------------------- block

def block():
    c = Canvas(256, 256)
    half, radius, frame = 90.0, 24.0, 16.0

    def outer(x, y):
        return box(x, y, 128.0, 128.0, half, half, radius)

    def panel(x, y):
        return box(x, y, 128.0, 128.0, half - frame, half - frame, radius - frame * 0.6)

    rivets = [(128.0 + sx * (half - frame / 2), 128.0 + sy * (half - frame / 2)) for sx in (-1, 1) for sy in (-1, 1)]

    def height(x, y):
        h = smoothstep(0.0, 6.0, -outer(x, y)) * 8.0
        h -= smoothstep(-1.0, 4.0, -panel(x, y)) * 5.0
        for rx, ry in rivets:
            h += max(0.0, 1.0 - (math.hypot(x - rx, y - ry) / 5.0) ** 2) ** 0.5 * 4.0
        return h

    _glow(c, outer, ORANGE, 9.0, 0.55)

    def shader(x, y):
        d = outer(x, y)
        a = coverage(d)
        if a <= 0.0:
            return None
        n = bevel_normal(height, x, y)
        inside = coverage(panel(x, y))
        metal = lerp(METAL_TOP, METAL_BOTTOM, (y - 38.0) / 180.0)
        stripes = stripes_colour(x, y, 56.0)
        base = lerp(metal, stripes, inside)
        col = _lit(base, n)
        # A warm rim light along the outer edge ties the block to its glow.
        rim = smoothstep(-4.0, 0.0, d) * 0.7
        col = tuple(min(1.0, v + o * rim) for v, o in zip(col, ORANGE))
        # Gloss across the top of the panel.
        gloss = 0.16 * inside * (1.0 - smoothstep(50.0, 120.0, y))
        col = tuple(min(1.0, v + gloss) for v in col)
        return col + (a,)

    c.over(shader, box=(30, 30, 226, 226))
    return c


# ---------------------------------------------------------------- spikes

SPIKES = [  # apex x, apex y, base half width, in drawing order (back ones first)
    (64.0, 88.0, 42.0),
    (192.0, 88.0, 42.0),
    (128.0, 24.0, 52.0),
]
SPIKE_BASE = 206.0


def _spike_shape(ax, ay, hw):
    return [(ax, ay), (ax + hw, SPIKE_BASE), (ax - hw, SPIKE_BASE)]


def spike():
    c = Canvas(256, 256)
    shapes = [_spike_shape(*s) for s in SPIKES]

    def plate(x, y):
        return box(x, y, 128.0, 218.0, 110.0, 16.0, 8.0)

    def everything(x, y):
        return min(plate(x, y), *(polygon(x, y, s) - 2.0 for s in shapes))

    _glow(c, everything, RED, 10.0, 0.5)
    _glow(c, everything, MAGENTA, 22.0, 0.18)

    for (ax, ay, hw), shape in zip(SPIKES, shapes):
        def cone(x, y, ax=ax, ay=ay, hw=hw, shape=shape):
            d = polygon(x, y, shape) - 2.0
            a = coverage(d)
            if a <= 0.0:
                return None
            t = clamp((y - ay) / (SPIKE_BASE - ay))
            u = clamp((x - ax) / max(hw * t, 1.0), -1.0, 1.0)
            # A cone lit from the left: the side facing the light glows white-hot pink,
            # the far side falls to deep red; hot toward the tip. The bright side and
            # the dark one between them stand out from a red or pink wall as well as
            # from a dark one.
            shade = 0.75 - 0.75 * u
            body = lerp(hex_colour("#3a0314"), hex_colour("#ff4a74"), clamp(shade))
            body = lerp(body, hex_colour("#ffc4d2"), smoothstep(0.7, 1.1, shade))
            streak = math.exp(-((u + 0.42) / 0.16) ** 2)
            body = lerp(body, hex_colour("#fff0f4"), 0.85 * streak)
            body = lerp(body, hex_colour("#fff0f3"), 0.85 * (1.0 - smoothstep(0.0, 0.25, t)))
            body = lerp(body, hex_colour("#2a0412"), 0.7 * smoothstep(-3.0, 0.0, d))
            return tone(body) + (a,)
        c.over(cone, box=(ax - hw - 4, ay - 4, ax + hw + 4, SPIKE_BASE + 4))

    def height(x, y):
        return smoothstep(0.0, 5.0, -plate(x, y)) * 6.0

    def base(x, y):
        d = plate(x, y)
        a = coverage(d)
        if a <= 0.0:
            return None
        n = bevel_normal(height, x, y)
        col = _lit(stripes_colour(x, y, 28.0), n)
        col = lerp(col, hex_colour("#0c0912"), 0.6 * smoothstep(-2.5, 0.0, d))
        return col + (a,)

    c.over(base, box=(14, 198, 242, 238))
    return c


# ---------------------------------------------------------------- bar

def bar():
    c = Canvas(256, 256)
    cy, hh, hw = 128.0, 34.0, 112.0
    cap = 30.0

    def body(x, y):
        return box(x, y, 128.0, cy, hw, hh, 18.0)

    _glow(c, body, ORANGE, 10.0, 0.55)

    def shader(x, y):
        d = body(x, y)
        a = coverage(d)
        if a <= 0.0:
            return None
        # Shaded as a round bar: the normal turns with the height across it.
        v = clamp((y - cy) / hh, -0.999, 0.999)
        n = (0.0, -v, math.sqrt(1.0 - v * v))
        in_cap = 1.0 - coverage(abs(x - 128.0) - (hw - cap))
        groove = 1.0 - 0.6 * (1.0 - smoothstep(0.0, 2.0, abs(abs(x - 128.0) - (hw - cap))))
        metal = lerp(METAL_TOP, METAL_BOTTOM, 0.5 + 0.5 * v)
        base = lerp(stripes_colour(x, y, 48.0), metal, in_cap)
        col = _lit(base, n, shine=0.45, power=30.0)
        col = tuple(v_ * groove for v_ in col)
        col = lerp(col, hex_colour("#0c0912"), 0.5 * smoothstep(-2.5, 0.0, d))
        # A red warning light on each end cap.
        for lx in (128.0 - hw + cap / 2.0 + 1.0, 128.0 + hw - cap / 2.0 - 1.0):
            ld = circle(x, y, lx, cy, 7.0)
            if ld < 14.0:
                light = lerp(RED, (1.0, 0.85, 0.85), 1.0 - smoothstep(-7.0, -2.0, ld))
                col = lerp(col, light, coverage(ld))
                halo = 0.5 * math.exp(-max(ld, 0.0) / 4.0) * (1.0 - coverage(ld))
                col = tuple(min(1.0, v_ + r * halo) for v_, r in zip(col, RED))
        return col + (a,)

    c.over(shader, box=(14, cy - hh - 2, 242, cy + hh + 2))
    return c


# ---------------------------------------------------------------- texture

def stripe_texture():
    """Hazard stripes that tile, with bevelled stripe edges and a little grime."""
    size, period = 256, 64.0
    c = Canvas(size, size, fill=(0.0, 0.0, 0.0, 1.0))
    grime = TilingNoise(size, 4, seed=71, octaves=4)

    def height(x, y):
        return hazard(x, y, period) * 2.5

    def shader(x, y):
        n = bevel_normal(height, x, y, strength=1.0)
        base = stripes_colour(x, y, period)
        k = 0.86 + 0.24 * grime(x, y)
        col = _lit(tuple(v * k for v in base), n, shine=0.2)
        return col + (1.0,)

    c.over(shader)
    return c
