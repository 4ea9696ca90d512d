"""Particle textures: the soft glow of a collected coin and the spark of the death effect.
Both fade to nothing well inside their edges so no square shows."""

import math

from .canvas import Canvas
from .colour import hex_colour, lerp
from .shapes import smoothstep


def coin_glow():
    size = 128
    c = Canvas(size, size)
    core, warm = (1.0, 0.98, 0.88), hex_colour("#ffc23d")

    def shader(x, y):
        r = math.hypot(x - 64.0, y - 64.0) / 60.0
        if r >= 1.0:
            return None
        a = math.exp(-r * r * 4.5) * (1.0 - smoothstep(0.7, 1.0, r))
        return lerp(core, warm, smoothstep(0.0, 0.6, r)) + (a,)

    c.over(shader)
    return c


def spark():
    size = 64
    c = Canvas(size, size)
    warm = hex_colour("#ffcf7a")

    def shader(x, y):
        dx, dy = (x - 32.0) / 30.0, (y - 32.0) / 30.0
        r = math.hypot(dx, dy)
        if r >= 1.0:
            return None
        fade = 1.0 - smoothstep(0.6, 1.0, r)
        core = math.exp(-(r / 0.09) ** 2)
        halo = 0.55 * math.exp(-(r / 0.32) ** 2)
        # Four long rays and four short diagonal ones, thin and tapering.
        rays = (math.exp(-abs(dy) / 0.025) + math.exp(-abs(dx) / 0.025)) * math.exp(-r / 0.35) * 0.8
        ex, ey = (dx + dy) * 0.7071, (dx - dy) * 0.7071
        rays += (math.exp(-abs(ey) / 0.02) + math.exp(-abs(ex) / 0.02)) * math.exp(-r / 0.18) * 0.4
        a = min(1.0, core + halo + rays) * fade
        return lerp((1.0, 1.0, 1.0), warm, smoothstep(0.05, 0.5, r)) + (a,)

    c.over(shader)
    return c
