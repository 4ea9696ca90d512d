"""A float RGBA canvas (premultiplied, rows top to bottom) that shaders paint into.

A shader is a function of the pixel centre (x, y) that returns (r, g, b, a) with
straight colour in 0..1, or None where it leaves the pixel alone. `over` composites it
on top; `add` adds light (glows), which also raises the alpha of a transparent canvas.
With wrap=True a box may reach past the edges and wraps round, which is how shapes are
drawn across the seams of tiling textures."""

import math

from . import png


class Canvas:
    def __init__(self, width, height, fill=None):
        self.width = width
        self.height = height
        n = width * height
        if fill is None:
            self.r, self.g, self.b, self.a = [0.0] * n, [0.0] * n, [0.0] * n, [0.0] * n
        else:
            r, g, b, *rest = fill
            a = rest[0] if rest else 1.0
            self.r, self.g, self.b, self.a = [r * a] * n, [g * a] * n, [b * a] * n, [a] * n

    # ------------------------------------------------------------ painting

    def _pixels(self, box, wrap):
        w, h = self.width, self.height
        if box is None:
            x0, y0, x1, y1 = 0, 0, w, h
        else:
            x0, y0, x1, y1 = (int(math.floor(box[0])), int(math.floor(box[1])),
                              int(math.ceil(box[2])), int(math.ceil(box[3])))
            if not wrap:
                x0, y0, x1, y1 = max(x0, 0), max(y0, 0), min(x1, w), min(y1, h)
        for y in range(y0, y1):
            row = (y % h) * w
            for x in range(x0, x1):
                yield row + x % w, x + 0.5, y + 0.5

    def over(self, shader, box=None, wrap=False, samples=1):
        """Composites the shader over the canvas; samples=n averages n x n points per pixel."""
        R, G, B, A = self.r, self.g, self.b, self.a
        offsets = [((i + 0.5) / samples - 0.5) for i in range(samples)]
        count = samples * samples
        for i, px, py in self._pixels(box, wrap):
            if samples == 1:
                c = shader(px, py)
                if c is None:
                    continue
                a = c[3]
                if a <= 0.0:
                    continue
                sr, sg, sb = c[0] * a, c[1] * a, c[2] * a
            else:
                sr = sg = sb = a = 0.0
                for oy in offsets:
                    for ox in offsets:
                        c = shader(px + ox, py + oy)
                        if c is None or c[3] <= 0.0:
                            continue
                        sr += c[0] * c[3]
                        sg += c[1] * c[3]
                        sb += c[2] * c[3]
                        a += c[3]
                if a <= 0.0:
                    continue
                sr, sg, sb, a = sr / count, sg / count, sb / count, a / count
            keep = 1.0 - a
            R[i] = sr + R[i] * keep
            G[i] = sg + G[i] * keep
            B[i] = sb + B[i] * keep
            A[i] = a + A[i] * keep

    def add(self, shader, box=None, wrap=False):
        """Adds the shader's colour times its strength (the fourth value) as light."""
        R, G, B, A = self.r, self.g, self.b, self.a
        for i, px, py in self._pixels(box, wrap):
            c = shader(px, py)
            if c is None:
                continue
            k = c[3]
            if k <= 0.0:
                continue
            R[i] += c[0] * k
            G[i] += c[1] * k
            B[i] += c[2] * k
            A[i] = min(1.0, A[i] + k)

    def erase(self, shader, box=None, wrap=False):
        """Removes what is under the shader in proportion to its alpha (cut-outs)."""
        R, G, B, A = self.r, self.g, self.b, self.a
        for i, px, py in self._pixels(box, wrap):
            c = shader(px, py)
            if c is None:
                continue
            keep = 1.0 - c[3]
            R[i] *= keep
            G[i] *= keep
            B[i] *= keep
            A[i] *= keep

    def draw(self, other, ox=0, oy=0):
        """Composites another canvas over this one with its top-left corner at (ox, oy)."""
        for y in range(other.height):
            ty = y + oy
            if not 0 <= ty < self.height:
                continue
            for x in range(other.width):
                tx = x + ox
                if not 0 <= tx < self.width:
                    continue
                j = y * other.width + x
                a = other.a[j]
                if a <= 0.0:
                    continue
                i = ty * self.width + tx
                keep = 1.0 - a
                self.r[i] = other.r[j] + self.r[i] * keep
                self.g[i] = other.g[j] + self.g[i] * keep
                self.b[i] = other.b[j] + self.b[i] * keep
                self.a[i] = a + self.a[i] * keep

    # ------------------------------------------------------------ output

    def straight(self, i):
        """Straight (not premultiplied) colour of pixel i, clamped to 0..1."""
        a = self.a[i]
        if a <= 1e-6:
            return 0.0, 0.0, 0.0, 0.0
        k = 1.0 / a
        return (min(1.0, self.r[i] * k), min(1.0, self.g[i] * k), min(1.0, self.b[i] * k), min(1.0, a))

    def rgba_bytes(self, opaque=False):
        out = bytearray()
        for i in range(self.width * self.height):
            r, g, b, a = self.straight(i)
            if a <= 0.0 and not opaque:
                out += b"\0\0\0\0"
                continue
            out.append(int(r * 255.0 + 0.5))
            out.append(int(g * 255.0 + 0.5))
            out.append(int(b * 255.0 + 0.5))
            if not opaque:
                out.append(int(a * 255.0 + 0.5))
        return bytes(out)

    def encode_png(self, opaque=False):
        """PNG bytes; opaque images (tiling backgrounds) are written without alpha."""
        return png.encode(self.width, self.height, 3 if opaque else 4, self.rgba_bytes(opaque))
