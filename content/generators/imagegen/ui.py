"""The UI images: buttons, the panel, the progress bar, shop tile frames, the menu's
emblem, and the list of every UI image with its drawing function."""

import math

from . import icons
from .canvas import Canvas
from .colour import hex_colour, lerp, ramp, tone, CYAN, MAGENTA, VIOLET, WHITE, SHADOW
from .shapes import box, circle, clamp, coverage, smoothstep, soft_coverage
from .skins import draw_ball


# ---------------------------------------------------------------- buttons

BUTTONS = {  # top of the face, bottom of the face, the lip below it
    "button": ("#ffffff", "#c9ccda", "#8e93a8"),
    "button_green": ("#5cf07e", "#16a84a", "#0b6e30"),
    "button_orange": ("#ffb54a", "#f26a0a", "#a84200"),
}


def _raised(c, colours, shape, top, height, depth, blur, gloss_shape, gloss):
    """Draws a raised, glossy face onto `c`: its soft shadow, the lip below it and the
    face, with a gloss over its upper half. `shape(x, y, drop, inset)` is the face's
    distance field moved down by `drop` and narrowed by `inset`; the face spans `height`
    from `top` down."""
    face_top, face_bottom, lip = (hex_colour(v) for v in colours)
    c.over(lambda x, y: SHADOW + (0.45 * soft_coverage(shape(x, y, depth + blur, 4.0), blur),))
    c.over(lambda x, y: lip + (coverage(shape(x, y, depth, 0.0)),))

    def shader(x, y):
        d = shape(x, y, 0.0, 0.0)
        a = coverage(d)
        if a <= 0.0:
            return None
        t = clamp((y - top) / height)
        col = lerp(face_top, face_bottom, t)
        # Gloss over the upper half, fading toward its lower edge.
        col = lerp(col, WHITE, gloss * (1.0 - smoothstep(0.05, 0.5, t)) * coverage(gloss_shape(x, y) + 2.0))
        # A light inner edge on top, a darker one at the bottom.
        edge = 1.0 - smoothstep(1.0, 4.0, -d)
        col = lerp(col, WHITE if t < 0.5 else lip, 0.45 * edge * abs(1.0 - 2.0 * t))
        return col + (a,)

    c.over(shader)
    return c


def button(name):
    """A raised, glossy pill-cornered button, 512 x 160 with room for its shadow; the
    neutral one is light grey so that a tint colours it."""
    cx, cy, hw, hh, r = 256.0, 70.0, 244.0, 60.0, 56.0
    return _raised(Canvas(512, 160), BUTTONS[name], lambda x, y, drop, inset: box(x, y, cx, cy + drop, hw - inset, hh, r),
                   cy - hh, 2.0 * hh, 9.0, 7.0,
                   lambda x, y: box(x, y, cx, cy - hh * 0.45, hw - 14.0, hh * 0.45, r - 14.0), 0.38)


def button_round():
    """A raised, glossy round button, 256 x 256 with room for its shadow, light grey so
    that a tint colours it; for icon buttons."""
    cx, cy, r = 128.0, 118.0, 104.0
    return _raised(Canvas(256, 256), BUTTONS["button"], lambda x, y, drop, inset: circle(x, y, cx, cy + drop, r - inset),
                   cy - r, 2.0 * r, 12.0, 8.0, lambda x, y: circle(x, y, cx, cy - r * 0.38, r * 0.62), 0.42)


def pill():
    """A dark, see-through pill with a glowing rim, 256 x 112: the backing of counters."""
    c = Canvas(256, 112)

    def shape(x, y):
        return box(x, y, 128.0, 56.0, 120.0, 48.0, 48.0)

    def shader(x, y):
        d = shape(x, y)
        a = coverage(d)
        if a <= 0.0:
            return None
        t = (y - 8.0) / 96.0
        col = lerp(hex_colour("#241a5c"), hex_colour("#0e0a2c"), t)
        col = lerp(col, hex_colour("#8a76ff"), 0.9 * (1.0 - smoothstep(2.0, 4.0, -d)))
        return col + (a * (0.85 if -d > 4.0 else 1.0),)

    c.over(shader)
    return c


def hud_shade():
    """A dark veil, 8 x 256, even over its upper 60 % and fading out below: laid behind the
    in-run HUD, it keeps hearts and score clear of the brightest walls of the tube."""
    c = Canvas(8, 256)
    c.over(lambda x, y: hex_colour("#0b0620") + (1.0 - smoothstep(150.0, 256.0, y),))
    return c


# ---------------------------------------------------------------- panel and bar

def panel():
    """A rounded panel with a thin glowing border, 512 x 512; stretched to any size."""
    c = Canvas(512, 512)
    border = hex_colour("#8a76ff")

    def shape(x, y):
        return box(x, y, 256.0, 256.0, 244.0, 244.0, 44.0)

    def glow(x, y):
        d = shape(x, y)
        return VIOLET + (0.35 * math.exp(-max(d, 0.0) / 4.0) * (1.0 - smoothstep(6.0, 11.0, d)) if d > 0.0 else 0.0,)

    c.add(glow)

    def shader(x, y):
        d = shape(x, y)
        a = coverage(d)
        if a <= 0.0:
            return None
        col = lerp(hex_colour("#1f1854"), hex_colour("#0e0a2c"), (y - 12.0) / 488.0)
        inside = -d
        col = lerp(col, border, 0.9 * (1.0 - smoothstep(2.0, 3.5, inside)))
        col = lerp(col, hex_colour("#b3a6ff"), 0.12 * (1.0 - smoothstep(3.5, 18.0, inside)) * (1.0 - (y - 12.0) / 488.0))
        return col + (a * (0.95 if inside > 3.5 else 1.0),)

    c.over(shader)
    return c


def bar_back():
    """The progress bar's track: a dark pill, sunk in, with a faint rim."""
    c = Canvas(512, 64)

    def shape(x, y):
        return box(x, y, 256.0, 32.0, 250.0, 26.0, 26.0)

    def shader(x, y):
        d = shape(x, y)
        a = coverage(d)
        if a <= 0.0:
            return None
        t = (y - 6.0) / 52.0
        # Shadowed under the top edge, as a groove is.
        col = lerp(hex_colour("#04030f"), hex_colour("#15113a"), smoothstep(0.0, 0.6, t))
        col = lerp(col, hex_colour("#4d44a0"), 0.85 * (1.0 - smoothstep(1.5, 3.0, -d)))
        return col + (a * 0.9,)

    c.over(shader)
    return c


def bar_fill():
    """The progress bar's fill, a bright glossy pill from cyan to magenta that sits
    inside the track (cut by the fill amount from the right)."""
    c = Canvas(512, 64)

    def shape(x, y):
        return box(x, y, 256.0, 32.0, 245.0, 21.0, 21.0)

    def shader(x, y):
        d = shape(x, y)
        a = coverage(d)
        if a <= 0.0:
            return None
        u, t = (x - 11.0) / 490.0, (y - 11.0) / 42.0
        col = ramp([(0.0, CYAN), (0.55, hex_colour("#8f6bff")), (1.0, MAGENTA)], u)
        col = tuple(v * (1.08 - 0.4 * t) for v in col)
        gloss = 0.45 * (1.0 - smoothstep(0.1, 0.45, t)) * coverage(box(x, y, 256.0, 22.0, 236.0, 7.0, 7.0))
        col = lerp(col, WHITE, gloss)
        col = lerp(col, hex_colour("#3a1a7a"), 0.35 * (1.0 - smoothstep(0.5, 2.0, -d)))
        return tone(col) + (a,)

    c.over(shader)
    return c


# ---------------------------------------------------------------- shop tiles

def _tile_shape(x, y):
    # A little larger than the card of a skin icon, so the frame goes round it.
    return box(x, y, 128.0, 128.0, 122.0, 122.0, 42.0)


def tile_frame():
    c = Canvas(256, 256)

    def shader(x, y):
        d = _tile_shape(x, y)
        a = coverage(d)
        if a <= 0.0:
            return None
        ring = 1.0 - smoothstep(3.0, 4.5, -d)
        col = lerp(hex_colour("#6e64c8"), hex_colour("#3c3480"), (y - 6.0) / 244.0)
        return col + (a * (0.9 * ring + 0.12 * (1.0 - ring)),)

    c.over(shader)
    return c


def tile_selected():
    c = Canvas(256, 256)
    cyan_white = hex_colour("#b8f8ff")

    def glow(x, y):
        d = abs(_tile_shape(x, y) + 3.0)
        return CYAN + (0.6 * math.exp(-d / 5.0) * (1.0 - smoothstep(10.0, 14.0, d)),)

    c.add(glow)

    def ring(x, y):
        d = _tile_shape(x, y)
        a = coverage(abs(d + 3.5) - 3.0)
        if a <= 0.0:
            return None
        return cyan_white + (a,)

    c.over(ring)
    return c


def focus_ring():
    """The frame round the button that keys and a controller have reached: a bright white
    rim with a soft glow, hollow, 256 x 256 with a 64-pixel sliced border."""
    c = Canvas(256, 256)
    white = hex_colour("#ffffff")

    def shape(x, y):
        return box(x, y, 128.0, 128.0, 116.0, 116.0, 52.0)

    def glow(x, y):
        d = abs(shape(x, y) + 4.0)
        return white + (0.55 * math.exp(-d / 4.0) * (1.0 - smoothstep(9.0, 12.0, d)),)

    c.add(glow)

    def ring(x, y):
        a = coverage(abs(shape(x, y) + 4.5) - 3.5)
        if a <= 0.0:
            return None
        return white + (a,)

    c.over(ring)
    return c


# ---------------------------------------------------------------- emblem

def logo():
    """The menu's emblem: the mouth of a glowing tube with rings running away into it,
    and the ball rolling along its floor."""
    c = Canvas(512, 512)
    mouth = (256.0, 250.0, 196.0)  # centre and radius of the tube's mouth
    far = (256.0, 214.0)  # where the tube vanishes
    rings = 7
    ring_list = []
    for k in range(rings):
        f = 0.66 ** (k + 1)
        centre = (far[0] + (mouth[0] - far[0]) * f, far[1] + (mouth[1] - far[1]) * f)
        ring_list.append((centre, mouth[2] * f, 2.0 + 7.0 * f, k / (rings - 1)))

    def inside_mouth(x, y):
        return circle(x, y, mouth[0], mouth[1], mouth[2])

    # Outer glow of the whole emblem.
    c.add(lambda x, y: MAGENTA + (0.5 * math.exp(-max(inside_mouth(x, y) - 14.0, 0.0) / 14.0)
                                  * (1.0 - smoothstep(40.0, 56.0, inside_mouth(x, y))),))

    def tunnel(x, y):
        d = inside_mouth(x, y)
        a = coverage(d)
        if a <= 0.0:
            return None
        depth = math.hypot(x - far[0], y - far[1]) / mouth[2]
        col = lerp(hex_colour("#1b0f4a"), hex_colour("#05031a"), clamp(depth))
        light = math.exp(-(depth / 0.12) ** 2)  # the light at the end of the tube
        col = lerp(col, hex_colour("#d9ccff"), light)
        # Lines along the tube's wall, converging on the far end.
        angle = math.atan2(y - far[1], x - far[0])
        spoke = abs(((angle / (2.0 * math.pi) * 16.0) % 1.0) - 0.5) * 2.0 * math.pi / 16.0 * depth * mouth[2]
        col = lerp(col, CYAN, 0.35 * coverage(spoke - 0.8) * smoothstep(0.08, 0.5, depth))
        for (rx, ry), radius, width, t in ring_list:
            rd = abs(math.hypot(x - rx, y - ry) - radius)
            colour = lerp(CYAN, MAGENTA, t)
            col = lerp(col, colour, 0.85 * coverage(rd - width / 2.0))
            col = tuple(v + o * 0.4 * math.exp(-rd / (width * 1.2)) for v, o in zip(col, colour))
        return tone(col) + (a,)

    c.over(tunnel)

    # The mouth: a thick neon tube, lit as a round bar, cyan at the top to magenta below.
    def rim(x, y):
        r = math.hypot(x - mouth[0], y - mouth[1])
        across = (r - mouth[2]) / 15.0
        a = coverage(abs(r - mouth[2]) - 15.0)
        if a <= 0.0:
            return None
        t = 0.5 + 0.5 * (y - mouth[1]) / mouth[2]
        base = lerp(CYAN, MAGENTA, smoothstep(0.15, 0.85, t))
        v = clamp(across, -1.0, 1.0)
        shade = 0.55 + 0.45 * math.sqrt(1.0 - v * v)
        core = math.exp(-((across + 0.25) / 0.3) ** 2)
        col = tuple(b * shade + core * 0.75 for b in base)
        return tone(col) + (a,)

    c.over(rim)

    # The ball on the tube's floor just inside the mouth.
    bx, by, br = 256.0, 374.0, 40.0
    c.over(lambda x, y: SHADOW + (0.6 * soft_coverage(box(x, y, bx, by + br + 2.0, br * 0.8, 5.0, 5.0), 6.0),),
           box=(bx - 60, by + br - 14, bx + 60, by + br + 18))
    draw_ball(c, bx, by, br, "classic")
    return c


IMAGES = (
    [(name, button, (name,)) for name in BUTTONS]
    + [("button_round", button_round, ()), ("pill", pill, ()), ("hud_shade", hud_shade, ())]
    + [("panel", panel, ()), ("bar_back", bar_back, ()), ("bar_fill", bar_fill, ()),
       ("tile_frame", tile_frame, ()), ("tile_selected", tile_selected, ()), ("logo", logo, ()),
       ("focus_ring", focus_ring, ())]
    + [(name, icons.icon, (glyph,)) for name, glyph in icons.GLYPHS.items()]
    + [("icon_coin_small", icons.coin_small, ())]
)
