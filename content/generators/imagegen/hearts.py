"""The life icons: a glossy filled heart and its empty outline."""

from .canvas import Canvas
from .colour import hex_colour, lerp, ramp, SHADOW
from .lighting import relief, specular
from .shapes import bevel_normal, coverage, ellipse, heart, rotate, smoothstep, soft_coverage

CX, CY, SIZE = 64.0, 62.0, 100.0
HEART_RAMP = [  # light enough at the top to stand out from the tube's brightest walls
    (0.0, hex_colour("#ffa3c0")),
    (0.5, hex_colour("#ff3d6e")),
    (1.0, hex_colour("#b00a3c")),
]


def _heart(x, y):
    return heart(x, y, CX, CY, SIZE)


def _shadow(canvas):
    canvas.over(lambda x, y: SHADOW + (0.5 * soft_coverage(heart(x, y - 4.0, CX, CY, SIZE), 5.0),))


def heart_full():
    c = Canvas(128, 128)
    _shadow(c)

    def height(x, y):
        # A dome over the whole heart plus a narrow edge bevel: a bevel alone would
        # crease along the middle of the pointed bottom.
        u, v = (x - CX) / 62.0, (y - CY + 6.0) / 58.0
        dome = max(0.0, 1.0 - u * u - v * v) ** 0.5
        return dome * 16.0 + smoothstep(0.0, 5.0, -_heart(x, y)) * 4.0

    def body(x, y):
        d = _heart(x, y)
        a = coverage(d)
        if a <= 0.0:
            return None
        n = bevel_normal(height, x, y)
        col = ramp(HEART_RAMP, (y - (CY - SIZE / 2)) / SIZE)
        lit = 1.0 + 0.9 * relief(n)
        col = tuple(v * lit for v in col)
        # A thin darker rim gives the shape a crisp edge on light backgrounds too.
        col = lerp(col, hex_colour("#7a0028"), 0.55 * smoothstep(-3.0, 0.0, d))
        s = specular(n, 30.0) * 0.35
        hx, hy = rotate(x, y, 42.0, 38.0, -0.6)
        gloss = 0.6 * (1.0 - smoothstep(-4.0, 3.0, ellipse(hx, hy, 42.0, 38.0, 13.0, 7.0)))
        col = tuple(min(1.0, v + s + gloss * (1.0 - v)) for v in col)
        return col + (a,)

    c.over(body)
    return c


def heart_empty():
    c = Canvas(128, 128)
    stroke = 9.0

    def ring(x, y):
        d = _heart(x, y)
        return abs(d + stroke / 2.0) - stroke / 2.0

    c.over(lambda x, y: SHADOW + (0.45 * soft_coverage(ring(x, y - 4.0), 4.0),))
    c.over(lambda x, y: SHADOW + (0.35 * coverage(_heart(x, y) + stroke - 1.0),))

    def outline(x, y):
        a = coverage(ring(x, y))
        if a <= 0.0:
            return None
        t = (y - (CY - SIZE / 2)) / SIZE
        return lerp(hex_colour("#f3f0ff"), hex_colour("#b8b0e8"), t) + (a * 0.95,)

    c.over(outline)
    return c
