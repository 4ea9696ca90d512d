"""The palette (a neon night: deep blues and purples with bright accents) and colour functions."""

import math


def hex_colour(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


NIGHT = hex_colour("#070a22")
INDIGO = hex_colour("#151a4c")
VIOLET = hex_colour("#7a4dff")
CYAN = hex_colour("#25e4ff")
SKY = hex_colour("#4aa8ff")
MAGENTA = hex_colour("#ff34d2")
PINK = hex_colour("#ff4f9a")
LIME = hex_colour("#9dff4a")
MINT = hex_colour("#2cffb0")
AMBER = hex_colour("#ffb21f")
ORANGE = hex_colour("#ff6a1a")
RED = hex_colour("#ff2d4f")
GOLD = hex_colour("#ffc83d")
WHITE = (1.0, 1.0, 1.0)
SHADOW = hex_colour("#07031a")


def lerp(c0, c1, t):
    return tuple(a + (b - a) * t for a, b in zip(c0, c1))


def ramp(stops, t):
    """Colour at t along a list of (position, colour) stops sorted by position."""
    if t <= stops[0][0]:
        return stops[0][1]
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        if t <= p1:
            return lerp(c0, c1, (t - p0) / (p1 - p0) if p1 > p0 else 1.0)
    return stops[-1][1]


def soft_clip(v):
    """Keeps values below 0.8 as they are and rolls brighter ones smoothly toward 1, so
    stacked glows saturate instead of clipping hard."""
    if v <= 0.8:
        return max(v, 0.0)
    return 0.8 + 0.2 * (1.0 - math.exp(-(v - 0.8) / 0.2))


def tone(c):
    return tuple(soft_clip(v) for v in c)
