"""The program's icon in desktop menus and task bars: the menu's emblem (the tube's
glowing mouth with the ball inside), area-filtered down to each size of a desktop icon
theme. The small sizes leave out most of the outer glow, so that the tube's rim, the
part that still reads at 16 pixels, fills the square."""

import functools

from .canvas import Canvas
from .ui import logo

SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
SMALL = 32  # this size and below are cropped to the rim

# The square of the emblem (512 x 512) that small icons show: the rim's outer edge
# (centre 256, 250, radius 211) with a few pixels of glow round it.
RIM_CROP = (256.0 - 218.0, 250.0 - 218.0, 436.0)


@functools.lru_cache(maxsize=1)
def _emblem():
    return logo()


def _weights(source, target, start, span):
    """For each target pixel, the (source index, weight) pairs of its share of
    source pixels start .. start + span, the weights adding up to 1."""
    k = span / target
    out = []
    for t in range(target):
        lo, hi = start + t * k, start + (t + 1) * k
        pairs = []
        s = int(lo)
        while s < hi and s < source:
            overlap = min(hi, s + 1) - max(lo, s)
            if overlap > 0.0 and s >= 0:
                pairs.append((s, overlap / k))
            s += 1
        out.append(pairs)
    return out


def _resample(canvas, size, box):
    """A size x size copy of the square `box` = (left, top, side) of the canvas. The
    canvas holds premultiplied colour, so plain averages blend edges correctly."""
    left, top, side = box
    columns = _weights(canvas.width, size, left, side)
    rows = _weights(canvas.height, size, top, side)
    out = Canvas(size, size)
    planes = ((canvas.r, out.r), (canvas.g, out.g), (canvas.b, out.b), (canvas.a, out.a))
    w = canvas.width
    for y, row_pairs in enumerate(rows):
        for x, column_pairs in enumerate(columns):
            i = y * size + x
            for source, target in planes:
                total = 0.0
                for sy, wy in row_pairs:
                    base = sy * w
                    for sx, wx in column_pairs:
                        total += source[base + sx] * wx * wy
                target[i] = total
    return out


def icon(size):
    emblem = _emblem()
    box = RIM_CROP if size <= SMALL else (0.0, 0.0, float(emblem.width))
    return _resample(emblem, size, box)
