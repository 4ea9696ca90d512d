"""The UI's 128 x 128 icons: light glyphs with one stroke width and a soft drop shadow
on a transparent ground, so they sit on any panel or button.

Each glyph is a signed distance function of the pixel position; `icon` fills it with a
faint top-to-bottom shading and puts the shadow under it."""

import math

from .canvas import Canvas
from .coin import draw_coin
from .colour import hex_colour, lerp, SHADOW
from .shapes import (arc, box, circle, coverage, ellipse, polygon, polyline, rotate, segment,
                     soft_coverage, star_points, subtract, union)

STROKE = 11.0  # the width of every line of every glyph
HALF = STROKE / 2.0
TOP, BOTTOM = (1.0, 1.0, 1.0), hex_colour("#dcdcff")


def icon(glyph):
    c = Canvas(128, 128)
    c.over(lambda x, y: SHADOW + (0.5 * soft_coverage(glyph(x, y - 3.5), 4.5),))

    def fill(x, y):
        a = coverage(glyph(x, y))
        if a <= 0.0:
            return None
        return lerp(TOP, BOTTOM, (y - 20.0) / 88.0) + (a,)

    c.over(fill)
    return c


# ---------------------------------------------------------------- glyphs

def pause(x, y):
    return union(box(x, y, 47.0, 64.0, 10.0, 33.0, 5.0), box(x, y, 81.0, 64.0, 10.0, 33.0, 5.0))


def play(x, y):
    return polygon(x, y, [(46.0, 35.0), (46.0, 93.0), (94.0, 64.0)]) - 6.0


def close(x, y):
    return min(segment(x, y, 38.0, 38.0, 90.0, 90.0), segment(x, y, 90.0, 38.0, 38.0, 90.0)) - HALF


def home(x, y):
    roof = polyline(x, y, [(22.0, 62.0), (64.0, 25.0), (106.0, 62.0)]) - HALF
    walls = polyline(x, y, [(36.0, 60.0), (36.0, 102.0), (92.0, 102.0), (92.0, 60.0)]) - HALF
    door = box(x, y, 64.0, 87.0, 9.0, 16.0, 3.0)
    return union(roof, walls, door)


def restart(x, y):
    cx, cy, r = 64.0, 66.0, 32.0
    start, end = math.radians(-55.0), math.radians(235.0)
    ring = arc(x, y, cx, cy, r, start, end) - HALF
    # The arrowhead at the arc's end, pointing on round the circle.
    px, py = cx + r * math.cos(end), cy + r * math.sin(end)
    tx, ty = -math.sin(end), math.cos(end)  # direction of travel at the end
    nx, ny = -ty, tx
    tip = (px + tx * 15.0, py + ty * 15.0)
    head = polygon(x, y, [tip, (px + nx * 14.0 - tx * 2.0, py + ny * 14.0 - ty * 2.0),
                          (px - nx * 14.0 - tx * 2.0, py - ny * 14.0 - ty * 2.0)]) - 2.0
    return union(ring, head)


def shop(x, y):
    """A shopping cart: handle and frame in one stroke, a filled basket, two wheels."""
    x -= 3.0  # the handle reaches further left than the basket does right
    frame = polyline(x, y, [(14.0, 28.0), (28.0, 28.0), (40.0, 82.0), (98.0, 82.0)]) - HALF
    basket = polygon(x, y, [(33.0, 42.0), (108.0, 42.0), (99.0, 72.0), (39.0, 72.0)]) - 3.0
    wheels = union(circle(x, y, 48.0, 100.0, 9.0), circle(x, y, 90.0, 100.0, 9.0))
    return union(frame, basket, wheels)


def settings(x, y):
    cx, cy = 64.0, 64.0
    teeth = 8
    a = math.atan2(y - cy, x - cx)
    sector = 2.0 * math.pi / teeth
    k = round(a / sector)
    rx, ry = rotate(x, y, cx, cy, k * sector)
    tooth = box(rx, ry, cx + 34.0, cy, 9.0, 8.5, 3.0)
    wheel = circle(x, y, cx, cy, 31.0)
    return subtract(union(wheel, tooth), circle(x, y, cx, cy, 13.0))


def lock(x, y):
    shackle = union(arc(x, y, 64.0, 50.0, 19.0, math.pi, 2.0 * math.pi),
                    segment(x, y, 45.0, 50.0, 45.0, 66.0), segment(x, y, 83.0, 50.0, 83.0, 66.0)) - HALF
    body = box(x, y, 64.0, 84.0, 32.0, 24.0, 8.0)
    keyhole = union(circle(x, y, 64.0, 80.0, 7.0), box(x, y, 64.0, 90.0, 3.0, 9.0, 1.5))
    return union(shackle, subtract(body, keyhole))


def _speaker(x, y, dx=0.0):
    return polygon(x - dx, y, [(22.0, 50.0), (38.0, 50.0), (58.0, 31.0), (58.0, 97.0), (38.0, 78.0), (22.0, 78.0)]) - 3.0


def sound_on(x, y):
    waves = min(arc(x, y, 62.0, 64.0, 18.0, math.radians(-48.0), math.radians(48.0)),
                arc(x, y, 62.0, 64.0, 36.0, math.radians(-50.0), math.radians(50.0))) - HALF
    return union(_speaker(x, y, 2.0), waves)


def sound_off(x, y):
    cross = min(segment(x, y, 78.0, 52.0, 102.0, 76.0), segment(x, y, 102.0, 52.0, 78.0, 76.0)) - HALF
    return union(_speaker(x, y, 2.0), cross)


def _notes(x, y):
    x, y = x + 2.0, y - 6.0
    heads = []
    for hx, hy in ((42.0, 88.0), (88.0, 78.0)):
        rx, ry = rotate(x, y, hx, hy, math.radians(-22.0))
        heads.append(ellipse(rx, ry, hx, hy, 14.5, 10.5))
    stems = min(segment(x, y, 54.0, 84.0, 54.0, 34.0), segment(x, y, 100.0, 74.0, 100.0, 24.0)) - HALF * 0.8
    beam = polygon(x, y, [(50.0, 24.0), (104.0, 13.0), (104.0, 29.0), (50.0, 40.0)]) - 1.5
    return union(*heads, stems, beam)


def music_on(x, y):
    return _notes(x, y)


def music_off(x, y):
    line = segment(x, y, 24.0, 24.0, 104.0, 104.0)
    # The slash cuts a clear gap through the notes before it is drawn over them.
    return union(subtract(_notes(x, y), line - HALF - 5.0), line - HALF)


def _phone(x, y):
    body = box(x, y, 64.0, 64.0, 20.0, 34.0, 8.0)
    return max(body, -(body + STROKE * 0.8))  # an outline as thick as the other glyphs' lines


def vibration_on(x, y):
    buzz = []
    for side in (-1.0, 1.0):
        for offset in (32.0, 46.0):
            cx = 64.0 + side * offset
            buzz.append(polyline(x, y, [(cx, 44.0), (cx + side * 5.0, 56.0), (cx - side * 5.0, 72.0),
                                        (cx, 84.0)]))
    return union(_phone(x, y), min(buzz) - HALF * 0.7)


def vibration_off(x, y):
    line = segment(x, y, 24.0, 24.0, 104.0, 104.0)
    return union(subtract(_phone(x, y), line - HALF - 5.0), line - HALF)


def play_video(x, y):
    film = box(x, y, 64.0, 64.0, 47.0, 36.0, 10.0)
    holes = min(min(box(x, y, hx, 36.0, 3.5, 3.0, 1.0), box(x, y, hx, 92.0, 3.5, 3.0, 1.0))
                for hx in (29.0, 43.0, 57.0, 71.0, 85.0, 99.0))
    triangle = polygon(x, y, [(55.0, 51.0), (55.0, 77.0), (77.0, 64.0)]) - 2.5
    return subtract(subtract(film, holes), triangle)


def star(x, y):
    return polygon(x, y, star_points(64.0, 67.0, 46.0, 20.0)) - 3.5


def gift(x, y):
    lid = box(x, y, 64.0, 53.0, 42.0, 9.0, 3.0)
    body = box(x, y, 64.0, 85.0, 36.0, 21.0, 4.0)
    ribbon = box(x, y, 64.0, 76.0, 4.5, 40.0)
    loops = []
    for bx, turn in ((49.0, 0.45), (79.0, -0.45)):
        rx, ry = rotate(x, y, bx, 33.0, turn)
        loops.append(abs(ellipse(rx, ry, bx, 33.0, 14.0, 8.5)) - HALF * 0.75)
    knot = circle(x, y, 64.0, 38.0, 6.0)
    return union(subtract(union(lid, body), ribbon), *loops, knot)


def coin_small():
    c = Canvas(128, 128)
    draw_coin(c, 64.0, 61.0, 47.0, shadow=True)
    return c


GLYPHS = {
    "icon_music_on": music_on,
    "icon_music_off": music_off,
    "icon_sound_on": sound_on,
    "icon_sound_off": sound_off,
    "icon_vibration_on": vibration_on,
    "icon_vibration_off": vibration_off,
    "icon_pause": pause,
    "icon_play": play,
    "icon_home": home,
    "icon_restart": restart,
    "icon_shop": shop,
    "icon_settings": settings,
    "icon_close": close,
    "icon_lock": lock,
    "icon_play_video": play_video,
    "icon_star": star,
    "icon_gift": gift,
}
