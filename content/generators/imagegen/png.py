"""A small PNG writer (8-bit RGB or RGBA, no interlace) on zlib alone.

Each row gets the filter that makes its bytes smallest in absolute value, the usual
heuristic; the result is the same for the same pixels every time."""

import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _filtered_rows(raw, width, height, channels):
    stride = width * channels
    previous = bytes(stride)
    out = bytearray()
    for y in range(height):
        row = raw[y * stride:(y + 1) * stride]
        left = bytes(channels) + row[:-channels]
        upper_left = bytes(channels) + previous[:-channels]
        candidates = (
            (0, row),
            (1, bytes((r - a) & 0xFF for r, a in zip(row, left))),
            (2, bytes((r - b) & 0xFF for r, b in zip(row, previous))),
            (3, bytes((r - ((a + b) >> 1)) & 0xFF for r, a, b in zip(row, left, previous))),
            (4, bytes((r - _paeth(a, b, c)) & 0xFF
                      for r, a, b, c in zip(row, left, previous, upper_left))),
        )
        kind, data = min(candidates, key=lambda item: sum(v if v < 128 else 256 - v for v in item[1]))
        out.append(kind)
        out += data
        previous = row
    return bytes(out)


def encode(width, height, channels, raw):
    """PNG bytes of `raw` (rows top to bottom, `channels` 3 or 4 bytes per pixel)."""
    colour_type = {3: 2, 4: 6}[channels]
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    data = zlib.compress(_filtered_rows(raw, width, height, channels), 9)
    return b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"IDAT", data) + _chunk(b"IEND", b"")
