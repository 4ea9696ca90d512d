#!/usr/bin/env python3
"""The obstacles and the in-run HUD stand out from every wall of the tube.

    python3 tests/content/contrast_test.py [CONTENT_DIR]      # the checks
    python3 tests/content/contrast_test.py --table [CONTENT_DIR]  # every ratio, as a table

Contrast is the ratio of relative luminance, (L1 + 0.05) / (L2 + 0.05), of the images the
game really draws, decoded from their PNG files. A wall is judged by its typical pixels,
not its mean: its median (the dark ground between the lines) and its 90th percentile
(the bright lines themselves, which an obstacle passes over as often). A shape is judged
by its body, the pixels it covers fully, where its glow and edge do not count: its
darkest quarter, its median and its brightest quarter, whichever stands out most. The HUD's images are drawn over the wall with the
colour and alpha the scene gives them, so their colour is mixed with the wall's before
it is compared."""

import json
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
CONTENT = os.path.join(ROOT, "content")
sys.path.insert(0, os.path.join(CONTENT, "generators"))
from imagegen.png import decode_file as decode_png  # noqa: E402
BACKGROUNDS = 14

# The least contrast a shape keeps with the wall's median (its ground) and with the wall's
# bright lines; a large shape that is clearly brighter than the ground and not lost in
# the lines reads at a glance.
MIN_AGAINST_GROUND = 3.0
MIN_AGAINST_LINES = 2.0


# ---------------------------------------------------------------- images


def _linear(v):
    v /= 255.0
    return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4


LINEAR = [_linear(v) for v in range(256)]


def luminance(rgb):
    """Relative luminance of a colour of linear channels in [0, 1]."""
    r, g, b = rgb
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(l1, l2):
    high, low = max(l1, l2), min(l1, l2)
    return (high + 0.05) / (low + 0.05)


def percentile(sorted_values, p):
    return sorted_values[min(len(sorted_values) - 1, int(p * len(sorted_values)))]


def image_path(name):
    return os.path.join(CONTENT, "resources", name + ".png")


def wall(number):
    """The wall's typical colours: its median and 90th-percentile pixels by luminance
    (linear RGB), from every pixel of the background texture."""
    width, height, channels, rows = decode_png(image_path(f"background/{number}"))
    pixels = []
    for row in rows:
        for i in range(0, width * channels, channels):
            rgb = (LINEAR[row[i]], LINEAR[row[i + 1]], LINEAR[row[i + 2]])
            pixels.append((luminance(rgb), rgb))
    pixels.sort(key=lambda p: p[0])
    return {"ground": percentile(pixels, 0.5)[1], "lines": percentile(pixels, 0.9)[1]}


def body(name, min_alpha=0.9):
    """The linear colours of the pixels a sprite covers fully (alpha at least `min_alpha`),
    with their alpha, sorted by luminance."""
    width, height, channels, rows = decode_png(image_path(name))
    if channels != 4:
        raise ValueError(f"{name} has no alpha: not a sprite")
    pixels = []
    for row in rows:
        for i in range(0, width * 4, 4):
            if row[i + 3] >= min_alpha * 255.0:
                rgb = (LINEAR[row[i]], LINEAR[row[i + 1]], LINEAR[row[i + 2]])
                pixels.append((luminance(rgb), rgb, row[i + 3] / 255.0))
    if not pixels:
        raise ValueError(f"{name} covers no pixel fully")
    pixels.sort(key=lambda p: p[0])
    return pixels


# ---------------------------------------------------------------- the scene


def scene_objects(scene):
    with open(os.path.join(CONTENT, "scenes", scene + ".json"), encoding="utf-8") as f:
        data = json.load(f)
    found = {}

    def walk(obj):
        found.setdefault(obj["name"], obj)
        for child in obj.get("children", []):
            walk(child)

    for root in data["objects"]:
        walk(root)
    return found


def parse_colour(value):
    """A scene colour ("#rrggbb", "#rrggbbaa" or a list of floats) as sRGB floats and alpha."""
    if isinstance(value, str):
        text = value.lstrip("#")
        channels = [int(text[i:i + 2], 16) / 255.0 for i in range(0, len(text), 2)]
    else:
        channels = list(value)
    if len(channels) == 3:
        channels.append(1.0)
    return channels[:3], channels[3]


def component(obj, type_name):
    for c in obj.get("components", []):
        if c["type"] == type_name:
            return c
    raise AssertionError(f"{obj['name']} has no {type_name}")


def linear_tint(srgb):
    return tuple(_linear(v * 255.0) for v in srgb)


def drawn_over(rgb, alpha, behind):
    """A colour drawn with `alpha` over `behind`, blended in linear light (the nearest
    model of the eye's mixing of fine detail)."""
    return tuple(alpha * f + (1.0 - alpha) * b for f, b in zip(rgb, behind))


# ---------------------------------------------------------------- what is judged


class Shape:
    """A thing drawn over the wall (and over a veil laid on the wall first, where there is
    one): its body's pixels as the scene tints them."""

    def __init__(self, label, sprite, tint=(1.0, 1.0, 1.0), alpha=1.0, veil=None, min_alpha=0.9):
        self.label, self.veil = label, veil
        pixels = body(sprite, min_alpha)
        tint = linear_tint(tint)
        self.pixels = [(tuple(c * t for c, t in zip(rgb, tint)), a * alpha) for _, rgb, a in pixels]

    def levels(self, behind):
        """Luminance of the body's darkest quarter, its median and its brightest quarter,
        drawn over `behind`."""
        levels = sorted(luminance(drawn_over(rgb, a, behind)) for rgb, a in self.pixels)
        return percentile(levels, 0.25), percentile(levels, 0.5), percentile(levels, 0.75)


class Flat:
    """A text of one colour drawn over the wall."""

    def __init__(self, label, srgb, alpha=1.0, veil=None):
        self.label, self.veil = label, veil
        self.rgb, self.alpha = linear_tint(srgb), alpha

    def levels(self, behind):
        return (luminance(drawn_over(self.rgb, self.alpha, behind)),)


def obstacle_sprites():
    """Every sprite the tiles' obstacles are drawn with, from the main scene."""
    with open(os.path.join(CONTENT, "scenes", "Main.json"), encoding="utf-8") as f:
        text = f.read()
    names = sorted(set(part.split('"')[0] for part in text.split('"asset": "sprites/obstacle_')[1:]))
    return [Shape(f"obstacle {name}", f"sprites/obstacle_{name}") for name in names]


def hud_items():
    """The in-run HUD as the main scene draws it, over the veil behind it: the hearts, full
    and empty, with their tint, and the score."""
    objects = scene_objects("Main")
    veil = component(objects["HudShade"], "Image")
    veil_tint, veil_alpha = parse_colour(veil["color"])
    _, _, _, rows = decode_png(image_path(veil["sprite"]["asset"]))
    # The veil is even over its upper part, where the HUD sits: its first row.
    top = rows[0]
    veil = (tuple(LINEAR[v] * t for v, t in zip(top[:3], linear_tint(veil_tint))), veil_alpha * top[3] / 255.0)
    heart = component(objects["Heart1"], "Image")
    slot = component(objects["HeartSlot1"], "Image")
    score = component(objects["Score"], "Text")
    full_tint, full_alpha = parse_colour(heart["color"])
    empty_tint, empty_alpha = parse_colour(slot["color"])
    score_colour, score_alpha = parse_colour(score["color"])
    return [
        Shape("heart", heart["sprite"]["asset"], full_tint, full_alpha, veil),
        Shape("empty heart", slot["sprite"]["asset"], empty_tint, empty_alpha, veil),
        Flat("score", score_colour, score_alpha, veil),
    ], objects, veil


def judge(item, wall_colours):
    """(ratio against the ground, ratio against the lines): each the best of the body's
    dark quarter, median and bright quarter over that part of the wall, as a shape
    reads against bright lines by its shadowed side and against dark ground by its lit
    one."""
    ratios = []
    for part in ("ground", "lines"):
        behind = wall_colours[part]
        if item.veil:
            behind = drawn_over(item.veil[0], item.veil[1], behind)
        ratios.append(max(contrast(level, luminance(behind)) for level in item.levels(behind)))
    return tuple(ratios)


# ---------------------------------------------------------------- the checks


class Fixture:
    walls = None
    items = None

    @classmethod
    def load(cls):
        if cls.walls is None:
            cls.walls = [wall(n) for n in range(BACKGROUNDS)]
            hud, cls.objects, cls.veil = hud_items()
            cls.items = obstacle_sprites() + hud
        return cls


class ContrastTest(unittest.TestCase):
    def setUp(self):
        self.fixture = Fixture.load()

    def test_the_judge_tells_clear_from_lost(self):
        # White on black is the largest ratio there is; a colour on itself has none.
        self.assertAlmostEqual(contrast(1.0, 0.0), 21.0)
        self.assertAlmostEqual(contrast(0.3, 0.3), 1.0)
        ground = {"ground": (0.01, 0.01, 0.01), "lines": (0.2, 0.2, 0.2)}
        lost = Flat("grey as the lines", (0.45, 0.45, 0.45))
        clear = Flat("bright", (1.0, 1.0, 1.0))
        half_seen = Flat("white, faint", (1.0, 1.0, 1.0), alpha=0.15)
        self.assertLess(judge(lost, ground)[1], MIN_AGAINST_LINES)
        self.assertGreaterEqual(judge(clear, ground)[0], MIN_AGAINST_GROUND)
        self.assertGreaterEqual(judge(clear, ground)[1], MIN_AGAINST_LINES)
        self.assertLess(judge(half_seen, ground)[1], MIN_AGAINST_LINES)

    def test_every_obstacle_kind_is_judged(self):
        labels = {item.label for item in self.fixture.items}
        for kind in ("block", "spike", "bar"):
            self.assertIn(f"obstacle {kind}", labels)

    def test_obstacles_and_hud_stand_out_from_every_wall(self):
        failures = []
        for item in self.fixture.items:
            for number, colours in enumerate(self.fixture.walls):
                ground, lines = judge(item, colours)
                if ground < MIN_AGAINST_GROUND or lines < MIN_AGAINST_LINES:
                    failures.append(f"{item.label} on background {number}: {ground:.2f} against its ground "
                                    f"(at least {MIN_AGAINST_GROUND}), {lines:.2f} against its lines "
                                    f"(at least {MIN_AGAINST_LINES})")
        self.assertEqual(failures, [], "\n" + "\n".join(failures))

    def test_the_coin_count_stands_out_from_its_pill(self):
        # The run's coin count is drawn on the counter's own see-through pill, under the
        # veil's edge: the pill over the wall is what lies behind the digits.
        objects = self.fixture.objects
        count = component(objects["RunCoinCount"], "Text")
        pill = component(objects["RunCoins"], "Image")
        count_level = luminance(linear_tint(parse_colour(count["color"])[0]))
        pill_tint, pill_alpha = parse_colour(pill["color"])
        pill_shape = Shape("pill", pill["sprite"]["asset"], pill_tint, pill_alpha, min_alpha=0.8)
        for number, colours in enumerate(self.fixture.walls):
            for part in ("ground", "lines"):
                behind = drawn_over(self.fixture.veil[0], self.fixture.veil[1], colours[part])
                under = sorted(luminance(drawn_over(rgb, a, behind)) for rgb, a in pill_shape.pixels)
                ratio = contrast(count_level, percentile(under, 0.5))
                self.assertGreaterEqual(ratio, MIN_AGAINST_GROUND, f"the coin count on background {number}'s {part}")


def table():
    fixture = Fixture.load()
    print("against ground/lines".ljust(22) + "".join(f"{n:>12}" for n in range(BACKGROUNDS)))
    for item in fixture.items:
        cells = "".join("{:>7.1f}/{:<4.1f}".format(*judge(item, w)) for w in fixture.walls)
        print(item.label.ljust(22) + cells)
    print("wall luminance".ljust(22) + "".join(
        " {:.3f}/{:.3f}".format(luminance(w["ground"]), luminance(w["lines"])) for w in fixture.walls))


if __name__ == "__main__":
    arguments = sys.argv[1:]
    show_table = "--table" in arguments
    arguments = [a for a in arguments if a != "--table"]
    if arguments:
        CONTENT = os.path.abspath(arguments[0])
    if show_table:
        table()
    else:
        unittest.main(argv=[sys.argv[0]])
