"""Deterministic noise: a 32-bit integer hash, value noise that tiles over a chosen
period (for seamless textures) and 3D value noise (for patterns on spheres)."""

import math
import random


def hash32(*values):
    h = 0x9E3779B9
    for v in values:
        h ^= (v & 0xFFFFFFFF) + 0x7F4A7C15 + ((h << 6) & 0xFFFFFFFF) + (h >> 2)
        h &= 0xFFFFFFFF
        h = ((h ^ (h >> 16)) * 0x85EBCA6B) & 0xFFFFFFFF
        h = ((h ^ (h >> 13)) * 0xC2B2AE35) & 0xFFFFFFFF
        h ^= h >> 16
    return h


def hash01(*values):
    return hash32(*values) / 4294967296.0


def _fade(t):
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0)


class TilingNoise:
    """Gradient noise over a `size` x `size` pixel square that tiles in both directions;
    octave k has (cells << k) lattice cells across. Gradient rather than value noise,
    because value noise shows its lattice as faint squares on smooth grounds."""

    def __init__(self, size, cells, seed, octaves=4, gain=0.5):
        self.size = size
        self.octaves = []
        amplitude = 1.0
        total = 0.0
        for k in range(octaves):
            n = cells << k
            rng = random.Random(seed * 1000 + k)
            angles = [rng.random() * 2.0 * math.pi for _ in range(n * n)]
            self.octaves.append((n, [(math.cos(a), math.sin(a)) for a in angles], amplitude))
            total += amplitude
            amplitude *= gain
        self.total = total

    def __call__(self, x, y):
        """Noise in 0..1 (mostly 0.2..0.8) at pixel position (x, y)."""
        v = 0.0
        for n, lattice, amplitude in self.octaves:
            u = x / self.size * n
            w = y / self.size * n
            iu, iw = math.floor(u), math.floor(w)
            tu, tw = u - iu, w - iw
            i0, i1 = iu % n, (iu + 1) % n
            j0, j1 = (iw % n) * n, ((iw + 1) % n) * n
            g00, g10, g01, g11 = lattice[j0 + i0], lattice[j0 + i1], lattice[j1 + i0], lattice[j1 + i1]
            d00 = g00[0] * tu + g00[1] * tw
            d10 = g10[0] * (tu - 1.0) + g10[1] * tw
            d01 = g01[0] * tu + g01[1] * (tw - 1.0)
            d11 = g11[0] * (tu - 1.0) + g11[1] * (tw - 1.0)
            fu, fw = _fade(tu), _fade(tw)
            top = d00 + (d10 - d00) * fu
            bottom = d01 + (d11 - d01) * fu
            v += (top + (bottom - top) * fw) * amplitude
        return 0.5 + 0.75 * v / self.total


_lattice = {}


def _lattice_value(ix, iy, iz, seed):
    key = (ix, iy, iz, seed)
    v = _lattice.get(key)
    if v is None:
        v = _lattice[key] = hash01(ix, iy, iz, seed)
    return v


def value3(x, y, z, seed=0):
    """3D value noise in 0..1 with unit lattice cells."""
    ix, iy, iz = math.floor(x), math.floor(y), math.floor(z)
    fx, fy, fz = _fade(x - ix), _fade(y - iy), _fade(z - iz)

    def corner(dx, dy, dz):
        return _lattice_value(ix + dx, iy + dy, iz + dz, seed)

    x00 = corner(0, 0, 0) + (corner(1, 0, 0) - corner(0, 0, 0)) * fx
    x10 = corner(0, 1, 0) + (corner(1, 1, 0) - corner(0, 1, 0)) * fx
    x01 = corner(0, 0, 1) + (corner(1, 0, 1) - corner(0, 0, 1)) * fx
    x11 = corner(0, 1, 1) + (corner(1, 1, 1) - corner(0, 1, 1)) * fx
    y0 = x00 + (x10 - x00) * fy
    y1 = x01 + (x11 - x01) * fy
    return y0 + (y1 - y0) * fz


def fbm3(x, y, z, octaves=4, seed=0):
    v, amplitude, total = 0.0, 1.0, 0.0
    for k in range(octaves):
        v += value3(x, y, z, seed + k) * amplitude
        total += amplitude
        x, y, z = x * 2.03, y * 2.03, z * 2.03
        amplitude *= 0.5
    return v / total
