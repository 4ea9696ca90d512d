"""A contact sheet of rendered images, each shrunk into a cell over a checkerboard so
transparency shows, for reviewing the whole set side by side."""

from . import png

CELL = 176
INSET = 8
COLUMNS = 8


def _fit(width, height, pixels, size):
    """Box-filtered copy of an RGBA image scaled to fit `size` x `size`."""
    k = max(width, height) / size
    w, h = max(1, round(width / k)), max(1, round(height / k))
    out = []
    for y in range(h):
        y0, y1 = int(y * k), max(int(y * k) + 1, int((y + 1) * k))
        for x in range(w):
            x0, x1 = int(x * k), max(int(x * k) + 1, int((x + 1) * k))
            acc = [0.0, 0.0, 0.0, 0.0]
            n = 0
            for sy in range(y0, min(y1, height)):
                for sx in range(x0, min(x1, width)):
                    i = (sy * width + sx) * 4
                    a = pixels[i + 3] / 255.0
                    acc[0] += pixels[i] * a
                    acc[1] += pixels[i + 1] * a
                    acc[2] += pixels[i + 2] * a
                    acc[3] += a
                    n += 1
            out.append(tuple(acc) + (n,))
    return w, h, out


def contact_sheet(results, file):
    rows = (len(results) + COLUMNS - 1) // COLUMNS
    width, height = COLUMNS * CELL, rows * CELL
    sheet = bytearray()
    for y in range(height):
        for x in range(width):
            v = 58 if ((x // 12) + (y // 12)) % 2 else 40
            sheet += bytes((v, v, v + 6))
    for index, (_, w, h, pixels) in enumerate(results):
        fw, fh, fitted = _fit(w, h, pixels, CELL - 2 * INSET)
        ox = (index % COLUMNS) * CELL + (CELL - fw) // 2
        oy = (index // COLUMNS) * CELL + (CELL - fh) // 2
        for y in range(fh):
            for x in range(fw):
                r, g, b, a, n = fitted[y * fw + x]
                if a <= 0.0:
                    continue
                i = ((oy + y) * width + ox + x) * 3
                alpha = a / n
                for c, v in enumerate((r / a, g / a, b / a)):
                    sheet[i + c] = int(v * alpha + sheet[i + c] * (1.0 - alpha) + 0.5)
    with open(file, "wb") as f:
        f.write(png.encode(width, height, 3, bytes(sheet)))
