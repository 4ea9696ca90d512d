"""Shared light for every shaded image: one key light from the upper left, in front."""

import math

LIGHT = (-0.45, 0.62, 0.64)
_k = 1.0 / math.sqrt(sum(v * v for v in LIGHT))
LIGHT = tuple(v * _k for v in LIGHT)
# Half vector between the light and a viewer straight in front, for highlights.
_h = (LIGHT[0], LIGHT[1], LIGHT[2] + 1.0)
_k = 1.0 / math.sqrt(sum(v * v for v in _h))
HALF = tuple(v * _k for v in _h)


def diffuse(n):
    return max(0.0, n[0] * LIGHT[0] + n[1] * LIGHT[1] + n[2] * LIGHT[2])


def specular(n, power):
    d = n[0] * HALF[0] + n[1] * HALF[1] + n[2] * HALF[2]
    return d ** power if d > 0.0 else 0.0


def relief(n):
    """How much a tilted surface is lit compared with a flat one: 0 when flat, positive
    toward the light, negative away from it."""
    return n[0] * LIGHT[0] + n[1] * LIGHT[1] + n[2] * LIGHT[2] - LIGHT[2]
