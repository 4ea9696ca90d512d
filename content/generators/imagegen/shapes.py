"""Signed distance functions in pixels (negative inside) and the functions that turn
them into anti-aliased coverage, bevels and soft shadows.

Coordinates are image pixels with y down; a pixel's centre is (x + 0.5, y + 0.5)."""

import math


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def smoothstep(e0, e1, v):
    t = clamp((v - e0) / (e1 - e0))
    return t * t * (3.0 - 2.0 * t)


def coverage(d):
    """Fraction of a pixel covered by a shape whose edge is `d` pixels away (a one
    pixel box filter across the edge)."""
    return clamp(0.5 - d)


def soft_coverage(d, blur):
    """Coverage of a shape blurred over about `blur` pixels: for shadows and glows."""
    return 1.0 - smoothstep(-blur, blur, d)


# ---------------------------------------------------------------- primitives

def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def ellipse(x, y, cx, cy, rx, ry):
    # Not exact, but its zero line is the ellipse and it is close to a distance near it.
    dx, dy = (x - cx) / rx, (y - cy) / ry
    k = math.hypot(dx, dy)
    if k == 0.0:
        return -min(rx, ry)
    g = math.hypot(dx / rx, dy / ry)
    return k * (k - 1.0) / max(g, 1e-9)


def box(x, y, cx, cy, hw, hh, r=0.0):
    """Rounded rectangle centred at (cx, cy) with half sizes hw, hh and corner radius r."""
    qx = abs(x - cx) - hw + r
    qy = abs(y - cy) - hh + r
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def segment(x, y, ax, ay, bx, by):
    """Distance to the segment from a to b (subtract a half width for a capsule)."""
    px, py = x - ax, y - ay
    ex, ey = bx - ax, by - ay
    length2 = ex * ex + ey * ey
    h = clamp((px * ex + py * ey) / length2) if length2 > 0.0 else 0.0
    return math.hypot(px - ex * h, py - ey * h)


def polyline(x, y, points):
    return min(segment(x, y, *points[i], *points[i + 1]) for i in range(len(points) - 1))


def polygon(x, y, points):
    """Signed distance to a simple polygon (list of (x, y) corners)."""
    d = float("inf")
    inside = False
    n = len(points)
    jx, jy = points[-1]
    for i in range(n):
        ix, iy = points[i]
        ex, ey = jx - ix, jy - iy
        wx, wy = x - ix, y - iy
        length2 = ex * ex + ey * ey
        h = clamp((wx * ex + wy * ey) / length2) if length2 > 0.0 else 0.0
        dx, dy = wx - ex * h, wy - ey * h
        d = min(d, dx * dx + dy * dy)
        if (iy > y) != (jy > y) and x < (jx - ix) * (y - iy) / (jy - iy) + ix:
            inside = not inside
        jx, jy = ix, iy
    d = math.sqrt(d)
    return -d if inside else d


def arc(x, y, cx, cy, r, start, end):
    """Distance to the arc of radius r from angle `start` to `end` (radians, measured
    from +x toward +y, so clockwise on screen), with round ends."""
    a = math.atan2(y - cy, x - cx)
    span = (end - start) % (2.0 * math.pi)
    if (a - start) % (2.0 * math.pi) <= span:
        return abs(math.hypot(x - cx, y - cy) - r)
    sx, sy = cx + r * math.cos(start), cy + r * math.sin(start)
    ex, ey = cx + r * math.cos(end), cy + r * math.sin(end)
    return min(math.hypot(x - sx, y - sy), math.hypot(x - ex, y - ey))


def star_points(cx, cy, outer, inner, points=5, rotation=-math.pi / 2):
    corners = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = rotation + i * math.pi / points
        corners.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return corners


def heart(x, y, cx, cy, size):
    """A heart `size` pixels tall whose middle is (cx, cy)."""
    # Built in a unit frame with the tip at the origin and y up: two lobes of radius
    # sqrt(2)/4 at (+-0.25, 0.75) over a square corner, 1.1036 units tall.
    tall = 0.25 * math.sqrt(2.0) + 0.75
    s = size / tall
    px = abs(x - cx) / s
    py = (cy - y) / s + tall / 2.0
    if py + px > 1.0:
        d = math.hypot(px - 0.25, py - 0.75) - math.sqrt(2.0) / 4.0
    else:
        d1 = px * px + (py - 1.0) ** 2
        t = 0.5 * max(px + py, 0.0)
        d2 = (px - t) ** 2 + (py - t) ** 2
        d = math.sqrt(min(d1, d2)) * (1.0 if px > py else -1.0)
    return d * s


# ---------------------------------------------------------------- combinations

def union(*ds):
    return min(ds)


def subtract(d, cut):
    return max(d, -cut)


def rotate(x, y, cx, cy, angle):
    """The point (x, y) turned by -angle about (cx, cy): evaluate a shape at the result
    to draw it turned by +angle."""
    c, s = math.cos(angle), math.sin(angle)
    dx, dy = x - cx, y - cy
    return cx + dx * c + dy * s, cy - dx * s + dy * c


def gradient(fn, x, y, h=0.5):
    """Central-difference gradient of a scalar function of the pixel position."""
    gx = (fn(x + h, y) - fn(x - h, y)) / (2.0 * h)
    gy = (fn(x, y + h) - fn(x, y - h)) / (2.0 * h)
    return gx, gy


def bevel_normal(height_fn, x, y, strength=1.0):
    """Unit surface normal (x right, y up, z toward the viewer) of a height field given
    in pixels; `strength` scales how steep its slopes look."""
    gx, gy = gradient(height_fn, x, y)
    nx, ny, nz = -gx * strength, gy * strength, 1.0
    k = 1.0 / math.sqrt(nx * nx + ny * ny + nz * nz)
    return nx * k, ny * k, nz * k
