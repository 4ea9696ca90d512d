"""The gold coin with an embossed star, drawn at any size (the pickup sprite and the
small coin icon of the UI)."""

import math

from .canvas import Canvas
from .colour import hex_colour, ramp, SHADOW
from .lighting import relief, specular
from .shapes import bevel_normal, clamp, coverage, polygon, smoothstep, soft_coverage, star_points

GOLD_RAMP = [
    (0.00, hex_colour("#5a2a00")),
    (0.25, hex_colour("#b2650a")),
    (0.50, hex_colour("#f4a81e")),
    (0.62, hex_colour("#ffc83d")),
    (0.80, hex_colour("#ffe37e")),
    (1.00, hex_colour("#fffbe6")),
]


def draw_coin(canvas, cx, cy, radius, shadow=False):
    k = radius / 116.0
    inner = radius * 0.78
    star = star_points(cx, cy - 2.0 * k, 58.0 * k, 25.0 * k)

    def star_distance(x, y):
        return polygon(x, y, star) - 2.5 * k

    def height(x, y):
        r = math.hypot(x - cx, y - cy)
        rim = smoothstep(0.0, 10.0 * k, radius - r)
        # Fine reeding along the rim's outer slope.
        a = math.atan2(y - cy, x - cx)
        rim -= 0.05 * (0.5 + 0.5 * math.cos(a * 72.0)) * smoothstep(inner, radius - 10.0 * k, r)
        face = smoothstep(0.0, 6.0 * k, inner - r)
        raised = smoothstep(0.0, 7.0 * k, -star_distance(x, y))
        return (rim - 0.42 * face + 0.36 * raised) * 11.0 * k

    def shader(x, y):
        r = math.hypot(x - cx, y - cy)
        a = coverage(r - radius)
        if a <= 0.0:
            return None
        n = bevel_normal(height, x, y)
        t = 0.6 + 1.1 * relief(n)
        # A broad diagonal sheen across the face, lighter toward the top left.
        u = ((x - cx) + (y - cy)) / radius
        t += 0.12 * math.exp(-((u + 0.35) / 0.35) ** 2) - 0.1 * (y - cy) / radius
        t -= 0.22 * smoothstep(radius - 3.0 * k, radius, r)
        c = ramp(GOLD_RAMP, clamp(t))
        s = specular(n, 40.0) * 0.55
        return (min(1.0, c[0] + s), min(1.0, c[1] + s), min(1.0, c[2] + s * 0.8), a)

    if shadow:
        blur = 5.0 * k + 1.0
        canvas.over(lambda x, y: SHADOW + (0.45 * soft_coverage(math.hypot(x - cx, y - cy - 4.0 * k) - radius, blur),),
                    box=(cx - radius - 12 * k, cy - radius - 12 * k, cx + radius + 16 * k, cy + radius + 20 * k))
    canvas.over(shader, box=(cx - radius - 1, cy - radius - 1, cx + radius + 1, cy + radius + 1))


def coin_sprite():
    c = Canvas(256, 256)
    draw_coin(c, 128.0, 128.0, 118.0)
    return c
