"""The inside wall of the tube: fourteen 512 x 512 textures that tile in both directions.

The game shows 0 at the start of a run and then cycles through 1..13, so they grow a
little brighter and hotter toward 13. In every one the image's vertical axis runs along
the tube (chevrons and flashes point to the top of the image) and the horizontal axis
around it. Each keeps a dark, calm ground under a few bright lines so that it stays
readable at speed. Everything periodic divides 512, and shapes near an edge are drawn
wrapped, so no seam shows."""

import math
import random

from .canvas import Canvas
from .colour import (hex_colour, lerp, ramp, tone, CYAN, MAGENTA, PINK, VIOLET, SKY, MINT, AMBER,
                     ORANGE, RED, NIGHT, INDIGO, WHITE)
from .noise import TilingNoise, hash01
from .shapes import clamp, coverage, segment, smoothstep

SIZE = 512
COUNT = 14
TAU = 2.0 * math.pi


def line_distance(v, period, offset=0.0):
    """Distance from v to the nearest of the lines offset + k * period."""
    return abs((v - offset + period / 2.0) % period - period / 2.0)


def glow(d, reach):
    return math.exp(-d / reach)


def _mix_add(heat, base, *layers):
    """base plus each (colour, amount) times `heat`, rolled off softly where it gets bright."""
    r, g, b = base
    for colour, k in layers:
        k *= heat
        r += colour[0] * k
        g += colour[1] * k
        b += colour[2] * k
    return tone((r, g, b))


def _canvas(shader):
    c = Canvas(SIZE, SIZE, fill=(0.0, 0.0, 0.0, 1.0))
    c.over(lambda x, y: shader(x, y) + (1.0,))
    return c


# ---------------------------------------------------------------- 0: neon grid

def _grid(heat):
    ground = TilingNoise(SIZE, 4, seed=100)

    def shader(x, y):
        base = lerp(NIGHT, INDIGO, 0.25 + 0.5 * ground(x, y))
        d = min(line_distance(x, 64.0), line_distance(y, 64.0))
        minor = min(line_distance(x, 16.0), line_distance(y, 16.0))
        cross = math.hypot(line_distance(x, 64.0), line_distance(y, 64.0))
        return _mix_add(heat, base,
                        (CYAN, 0.08 * coverage(minor - 0.6)),
                        (CYAN, 0.28 * glow(d, 5.0) + 0.55 * coverage(d - 1.0)),
                        (WHITE, 0.35 * glow(cross, 3.0)))
    return shader


# ---------------------------------------------------------------- 1: soft stripes

def _stripes(heat):
    ground = TilingNoise(SIZE, 2, seed=101, octaves=3)
    deep, light = hex_colour("#10123f"), hex_colour("#3a1f7e")

    def shader(x, y):
        w = 0.5 + 0.5 * math.cos(TAU * x / 128.0)
        base = lerp(deep, light, w * w * (0.8 + 0.3 * ground(x, y)))
        bright = line_distance(x, 128.0)
        dim = line_distance(x, 128.0, 64.0)
        return _mix_add(heat, base,
                        (PINK, 0.3 * glow(bright, 6.0) + 0.6 * coverage(bright - 1.0)),
                        (SKY, 0.12 * glow(dim, 4.0) + 0.2 * coverage(dim - 0.5)))
    return shader


# ---------------------------------------------------------------- 2: hexagons

def _hexagons(heat):
    columns, rows = 7, 4  # hexes across, and pairs of hex rows down
    sx, sy = SIZE / columns, SIZE / rows
    # A regular hex grid would need sy = sqrt(3) * sx; 4 row pairs come within 1 %.
    squash = (math.sqrt(3.0) * sx) / sy
    inner = sx / 2.0
    deep, cell_colour = hex_colour("#03202b"), hex_colour("#0b3a48")
    edge = hex_colour("#2af5cf")

    def shader(x, y):
        best = None
        for ox, oy in ((0.0, 0.0), (0.5, 0.5)):
            i = math.floor(x / sx - ox + 0.5)
            j = math.floor(y / sy - oy + 0.5)
            px, py = x - (i + ox) * sx, (y - (j + oy) * sy) * squash
            if best is None or px * px + py * py < best[0]:
                best = (px * px + py * py, px, py, (i % columns, j % rows, int(ox * 2)))
        _, px, py, cell = best
        edge_distance = inner - max(abs(px), abs(px) * 0.5 + abs(py) * math.sqrt(3.0) / 2.0)
        d = max(edge_distance, 0.0)
        shade = hash01(*cell, 2)
        lit = 1.0 if shade > 0.9 else 0.0
        base = lerp(deep, cell_colour, 0.35 + 0.4 * shade)
        centre = 1.0 - smoothstep(0.0, inner, d)
        return _mix_add(heat, base,
                        (edge, 0.38 * glow(d, 6.0) + 0.5 * coverage(d - 1.2)),
                        (edge, lit * 0.22 * (0.4 + centre)),
                        (WHITE, 0.15 * coverage(d - 0.5)))
    return shader


# ---------------------------------------------------------------- 3: chevrons

def _chevrons(heat):
    deep, mid = hex_colour("#140629"), hex_colour("#2c0b4d")
    slope = 0.75
    norm = 1.0 / math.sqrt(1.0 + slope * slope)

    def shader(x, y):
        across = line_distance(x, 256.0, 128.0)  # 0 down the middle of a chevron
        s = y - slope * across  # constant along one chevron, which points up
        phase = s % 64.0
        d = min(phase, 64.0 - phase) * norm
        # Each chevron has a bright leading edge and a tail that fades behind it.
        tail = math.exp(-phase / 26.0)
        base = lerp(deep, mid, 0.5 + 0.5 * math.cos(TAU * x / 256.0))
        return _mix_add(heat, base,
                        (MAGENTA, 0.22 * tail),
                        (MAGENTA, 0.3 * glow(d, 5.0) + 0.5 * coverage(d - 2.0)),
                        (WHITE, 0.25 * coverage(d - 0.8)))
    return shader


# ---------------------------------------------------------------- 4: circuit traces

class _DistanceField:
    """Nearest distance to a set of shapes, each written only over its own box (with
    wrap round), so hundreds of small shapes stay cheap."""

    def __init__(self, size):
        self.size = size
        self.d = [1e9] * (size * size)

    def add(self, distance, box):
        n = self.size
        x0, y0, x1, y1 = (int(math.floor(v)) for v in box)
        for y in range(y0, y1 + 1):
            row = (y % n) * n
            for x in range(x0, x1 + 1):
                v = distance(x + 0.5, y + 0.5)
                i = row + x % n
                if v < self.d[i]:
                    self.d[i] = v

    def at(self, x, y):
        return self.d[(int(y) % self.size) * self.size + int(x) % self.size]


def _circuit(heat):
    cells, step, reach = 16, 32.0, 26.0
    rng = random.Random(4)
    traces = _DistanceField(SIZE)
    pads = _DistanceField(SIZE)
    used = set()
    crossed = set()  # lattice squares already crossed by a diagonal run
    # Eight headings in turning order: traces run along an axis and bend by 45 degrees.
    directions = [(1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1), (0, -1), (1, -1)]
    for _ in range(56):
        i, j = int(rng.random() * cells), int(rng.random() * cells)
        if (i, j) in used:
            continue
        heading = 2 * int(rng.random() * 4)
        path = [(i, j)]
        for _ in range(2 + int(rng.random() * 6)):
            if rng.random() < 0.35:
                heading = (heading + (1 if rng.random() < 0.5 else -1)) % 8
            dx, dy = directions[heading]
            ni, nj = path[-1][0] + dx, path[-1][1] + dy
            square = (min(ni, path[-1][0]) % cells, min(nj, path[-1][1]) % cells)
            if (ni % cells, nj % cells) in used or (ni, nj) in path or (dx and dy and square in crossed):
                break
            if dx and dy:
                crossed.add(square)
            path.append((ni, nj))
        if len(path) < 2:
            continue
        for p in path:
            used.add((p[0] % cells, p[1] % cells))
        points = [((a + 0.5) * step, (b + 0.5) * step) for a, b in path]
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            traces.add(lambda x, y, ax=ax, ay=ay, bx=bx, by=by: segment(x, y, ax, ay, bx, by) - 1.6,
                       (min(ax, bx) - reach, min(ay, by) - reach, max(ax, bx) + reach, max(ay, by) + reach))
        for px, py in (points[0], points[-1]):
            pads.add(lambda x, y, px=px, py=py: abs(math.hypot(x - px, y - py) - 4.5) - 1.8,
                     (px - reach, py - reach, px + reach, py + reach))
    deep = hex_colour("#041721")
    dot_colour = hex_colour("#1b6f6a")

    def shader(x, y):
        t, p = traces.at(x, y), pads.at(x, y)
        dot = math.hypot(line_distance(x, step, step / 2), line_distance(y, step, step / 2)) - 1.2
        d = max(min(t, p), 0.0)
        halo = glow(d, 5.0) * (1.0 - smoothstep(16.0, 24.0, d))  # nothing left at the box edge
        return _mix_add(heat, deep,
                        (dot_colour, 0.5 * coverage(dot)),
                        (MINT, 0.36 * halo + 0.55 * coverage(t)),
                        (WHITE, 0.55 * coverage(p) + 0.15 * coverage(t + 0.8)))
    return shader


# ---------------------------------------------------------------- 5: stars

def _stars(heat):
    nebula = TilingNoise(SIZE, 2, seed=105, octaves=5)
    wisps = TilingNoise(SIZE, 4, seed=205, octaves=3)
    stops = [(0.0, hex_colour("#04051a")), (0.45, hex_colour("#0d0b36")),
             (0.7, hex_colour("#2a1460")), (1.0, hex_colour("#1c4c8c"))]
    c = Canvas(SIZE, SIZE, fill=(0.0, 0.0, 0.0, 1.0))
    c.over(lambda x, y: ramp(stops, clamp(nebula(x, y) * 1.3 - 0.15 + 0.25 * (wisps(x, y) - 0.5))) + (1.0,))
    rng = random.Random(5)
    tints = [WHITE, hex_colour("#bcd6ff"), hex_colour("#ffd0f4"), hex_colour("#c8fff6")]
    for k in range(300):
        x, y = rng.random() * SIZE, rng.random() * SIZE
        big = k < 16
        radius = 1.6 + rng.random() * 1.2 if big else 0.5 + rng.random() * 0.9
        bright = (0.9 if big else 0.25 + rng.random() * 0.6) * heat
        tint = tints[int(rng.random() * len(tints))]
        reach = 18.0 if big else 4.0

        def star(px, py, x=x, y=y, radius=radius, bright=bright, tint=tint, big=big):
            dx, dy = px - x, py - y
            r = math.hypot(dx, dy)
            k = bright * (coverage(r - radius) + 0.35 * math.exp(-r / (radius * 1.6)))
            if big:
                k += bright * 0.5 * (math.exp(-abs(dx) / 0.9) * math.exp(-abs(dy) / 7.0) +
                                     math.exp(-abs(dy) / 0.9) * math.exp(-abs(dx) / 7.0))
            return tint + (k,)
        c.add(star, box=(x - reach, y - reach, x + reach + 1, y + reach + 1), wrap=True)
    return c


# ---------------------------------------------------------------- 6: diamonds

def _diamonds(heat):
    light, dark = hex_colour("#3d1042"), hex_colour("#220a31")
    line = hex_colour("#ff9a3a")

    def shader(x, y):
        a, b = x + y, x - y
        parity = (math.floor(a / 128.0) + math.floor(b / 128.0)) % 2
        d = min(line_distance(a, 128.0), line_distance(b, 128.0)) / math.sqrt(2.0)
        half = min(line_distance(a, 128.0, 64.0), line_distance(b, 128.0, 64.0)) / math.sqrt(2.0)
        # Lighter toward each diamond's middle, as if lit from inside.
        middle = 1.0 - clamp(d / 45.0)
        base = lerp(dark, light, parity * (0.55 + 0.45 * middle))
        return _mix_add(heat, base,
                        (line, 0.4 * glow(d, 6.0) + 0.6 * coverage(d - 1.3)),
                        (AMBER, 0.1 * coverage(half - 0.5)),
                        (WHITE, 0.2 * coverage(d - 0.6)))
    return shader


# ---------------------------------------------------------------- 7: waves

def _waves(heat):
    spacing, amplitude = 32.0, 11.0
    deep, mid = hex_colour("#070d33"), hex_colour("#12205a")

    def wave(j, x):
        phase = j * math.pi / 4.0
        k = TAU / 256.0
        return j * spacing + amplitude * math.sin(k * x + phase), amplitude * k * math.cos(k * x + phase)

    def shader(x, y):
        j0 = math.floor(y / spacing)
        best, best_j = 1e9, 0
        for j in (j0 - 1, j0, j0 + 1, j0 + 2):
            wy, slope = wave(j, x)
            d = abs(y - wy) / math.sqrt(1.0 + slope * slope)
            if d < best:
                best, best_j = d, j
        colour = CYAN if best_j % 2 == 0 else MAGENTA
        base = lerp(deep, mid, 0.5 + 0.5 * math.sin(TAU * y / 256.0))
        return _mix_add(heat, base,
                        (colour, 0.4 * glow(best, 5.0) + 0.6 * coverage(best - 1.2)),
                        (WHITE, 0.25 * coverage(best - 0.5)))
    return shader


# ---------------------------------------------------------------- 8: halftone dots

def _dots(heat):
    step = 32.0
    deep = hex_colour("#0a0a2e")

    def weight(cx, cy):
        # Wavy bands of big dots across the tube.
        return 0.5 + 0.5 * math.cos(TAU * cy / 256.0 + 2.0 * math.sin(TAU * cx / 256.0))

    def shader(x, y):
        i0, j0 = math.floor(x / step), math.floor(y / step)
        fill, halo, colour, shine = 0.0, 0.0, VIOLET, 0.0
        # Neighbouring cells too, so a big dot's halo does not stop at its cell's edge.
        for j in (j0 - 1, j0, j0 + 1):
            for i in (i0 - 1, i0, i0 + 1):
                cx, cy = (i + 0.5) * step, (j + 0.5) * step
                w = weight(cx, cy)
                d = math.hypot(x - cx, y - cy) - (2.0 + 10.0 * w)
                halo += 0.25 * glow(max(d, 0.0), 3.5)
                if i == i0 and j == j0:
                    fill, colour, shine = coverage(d), lerp(VIOLET, CYAN, w), 0.2 * w * coverage(d + 2.0)
        # The dots stay well below full brightness: the hearts and obstacles over them
        # must stand out, and big bright dots in rows shimmer in the distance.
        return _mix_add(heat, deep, (colour, halo + 0.4 * fill), (WHITE, shine))
    return shader


# ---------------------------------------------------------------- 9: speed bands

def _bands(heat):
    deep = hex_colour("#0d0726")
    band = hex_colour("#b431ff")

    def shader(x, y):
        phase = y % 128.0  # 0 at each band's bright leading edge, toward the top
        lead = min(phase, 128.0 - phase)
        second = line_distance(y, 128.0, 64.0)
        trail = math.exp(-phase / 40.0) * (1.0 - smoothstep(100.0, 128.0, phase))
        # Dashes down the lanes, as capsules so their glow is round at the ends.
        lane = line_distance(x, 128.0, 64.0)
        along = max(abs((y % 64.0) - 32.0) - 14.0, 0.0)
        dash = math.hypot(lane, along)
        return _mix_add(heat, deep,
                        (band, 0.55 * trail),
                        (MAGENTA, 0.6 * glow(lead, 4.5) + 0.6 * coverage(lead - 1.5)),
                        (VIOLET, 0.15 * glow(second, 3.0) + 0.25 * coverage(second - 0.7)),
                        (CYAN, 0.4 * glow(dash, 4.5) + 0.6 * coverage(dash - 1.4)),
                        (WHITE, 0.25 * coverage(lead - 0.6) + 0.2 * coverage(dash - 0.6)))
    return shader


# ---------------------------------------------------------------- 10: bevelled tiles

def _tiles(heat):
    step, gap, corner = 64.0, 5.0, 9.0
    face = hex_colour("#2a0f33")
    half = step / 2.0 - gap / 2.0

    def tile(px, py):
        qx, qy = abs(px) - half + corner, abs(py) - half + corner
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - corner

    def shader(x, y):
        i, j = math.floor(x / step), math.floor(y / step)
        px, py = x - (i + 0.5) * step, y - (j + 0.5) * step
        d = tile(px, py)
        shade = hash01(i % 8, j % 8, 10)
        lit = 1.0 if shade > 0.85 else 0.0
        inside = coverage(d)
        # A bevelled rim: lit on the upper left, dark on the lower right.
        gx = (tile(px + 0.5, py) - tile(px - 0.5, py))
        gy = (tile(px, py + 0.5) - tile(px, py - 0.5))
        rim = smoothstep(-9.0, -3.0, d) * inside
        bevel = rim * clamp(-(gx + gy) * 0.7, -1.0, 1.0)
        base = tuple(v * (0.7 + 0.5 * shade) * (1.0 + 0.55 * bevel) for v in face)
        base = lerp(hex_colour("#0b0410"), base, inside)
        seam = min(line_distance(x, step), line_distance(y, step))  # the middle of the gaps
        middle = 1.0 - smoothstep(0.0, half * 1.2, math.hypot(px, py))
        return _mix_add(heat, base,
                        (RED, 0.7 * glow(seam, 4.5) + 0.75 * coverage(seam - 1.0)),
                        (PINK, lit * inside * (0.12 + 0.3 * middle)),
                        (WHITE, 0.12 * max(bevel, 0.0)))
    return shader


# ---------------------------------------------------------------- 11: lightning

def _zigzag_distance(x, y, offset, amplitude, period):
    """Distance to zigzag lines running down the image every 128 pixels across; each
    turns every half period, swinging `amplitude` pixels to each side."""
    lx = (x - offset + 64.0) % 128.0 - 64.0
    h = period / 2.0
    k = math.floor(y / h)
    best = 1e9
    for m in (k - 1, k, k + 1):
        ax = amplitude * (1 if m % 2 else -1)
        best = min(best, segment(lx, y, ax, m * h, -ax, (m + 1) * h))
    return best


def _lightning(heat):
    ground = TilingNoise(SIZE, 4, seed=111, octaves=3)
    deep = hex_colour("#050a28")

    def shader(x, y):
        main = _zigzag_distance(x, y, 64.0, 14.0, 64.0)
        thin = _zigzag_distance(x, y, 0.0, 7.0, 32.0)
        base = lerp(deep, hex_colour("#0c1846"), ground(x, y))
        return _mix_add(heat, base,
                        (SKY, 0.55 * glow(main, 7.0) + 0.5 * coverage(main - 2.0)),
                        (WHITE, 0.7 * coverage(main - 0.9)),
                        (VIOLET, 0.3 * glow(thin, 4.0) + 0.4 * coverage(thin - 0.8)))
    return shader


# ---------------------------------------------------------------- 12: plasma

def _plasma(heat):
    stops = [(0.0, hex_colour("#12042a")), (0.45, hex_colour("#3a0b5c")),
             (0.75, hex_colour("#8a1466")), (1.0, hex_colour("#d0345a"))]

    def field(x, y):
        u, v = TAU * x / SIZE, TAU * y / SIZE
        return (math.sin(2.0 * u) + math.sin(3.0 * v + 1.3) +
                math.sin(2.0 * (u + v) + 0.7) + math.sin(u - 2.0 * v + 2.1)) / 4.0

    def shader(x, y):
        f = field(x, y)
        gx = (field(x + 0.5, y) - field(x - 0.5, y))
        gy = (field(x, y + 0.5) - field(x, y - 0.5))
        # Near saddles the slope vanishes; a floor keeps lines from smearing there.
        g = max(math.hypot(gx, gy), 0.004)
        d = line_distance(f, 0.3) / g  # pixels to the nearest contour line
        base = ramp(stops, clamp(0.5 + 0.5 * f))
        hot = clamp(0.5 + 0.5 * f)
        return _mix_add(heat, base,
                        (lerp(PINK, ORANGE, hot), 0.45 * glow(d, 5.0) + 0.55 * coverage(d - 1.2)),
                        (WHITE, 0.2 * coverage(d - 0.5)))
    return shader


# ---------------------------------------------------------------- 13: synthwave finale

def _finale(heat):
    deep, mid = hex_colour("#1a0526"), hex_colour("#48084e")
    slope = 0.5
    norm = 1.0 / math.sqrt(1.0 + slope * slope)

    def shader(x, y):
        base = lerp(deep, mid, 0.5 + 0.5 * math.cos(TAU * y / 128.0))
        grid = min(line_distance(x, 64.0), line_distance(y, 64.0))
        across = line_distance(x, 256.0, 128.0)
        s = y + slope * (128.0 - across)
        phase = s % 128.0
        chevron = min(phase, 128.0 - phase) * norm
        tail = math.exp(-phase / 34.0)
        return _mix_add(heat, base,
                        (MAGENTA, 0.4 * glow(grid, 5.0) + 0.55 * coverage(grid - 1.2)),
                        (ORANGE, 0.3 * tail),
                        (AMBER, 0.5 * glow(chevron, 7.0) + 0.6 * coverage(chevron - 3.0)),
                        (WHITE, 0.4 * coverage(chevron - 1.2)))
    return shader


DESIGNS = [_grid, _stripes, _hexagons, _chevrons, _circuit, _stars, _diamonds,
           _waves, _dots, _bands, _tiles, _lightning, _plasma, _finale]


def heat(index):
    """How strongly the lines and glows of texture `index` shine: a little more each time."""
    return 0.85 + 0.35 * index / (COUNT - 1)


def background(index):
    design = DESIGNS[index](heat(index))
    return design if isinstance(design, Canvas) else _canvas(design)
