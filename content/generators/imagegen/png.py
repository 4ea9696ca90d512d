"""A small PNG writer and reader (8-bit RGB or RGBA, no interlace) on zlib alone.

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


def decode_file(path):
    """(width, height, channels, rows of bytes) of an 8-bit RGB or RGBA PNG file without
    interlace, as the game's generators write them."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG file")
    pos, idat, header = 8, bytearray(), None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour_type, _, _, interlace = header
    if depth != 8 or colour_type not in (2, 6) or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA without interlace is read here")
    channels = 3 if colour_type == 2 else 4
    stride = width * channels
    raw = zlib.decompress(bytes(idat))
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(channels, stride):
                row[i] = (row[i] + row[i - channels]) & 0xFF
        elif kind == 2:
            row = bytearray((a + b) & 0xFF for a, b in zip(row, previous))
        elif kind == 3:
            for i in range(stride):
                left = row[i - channels] if i >= channels else 0
                row[i] = (row[i] + ((left + previous[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                left = row[i - channels] if i >= channels else 0
                upper_left = previous[i - channels] if i >= channels else 0
                row[i] = (row[i] + _paeth(left, previous[i], upper_left)) & 0xFF
        rows.append(row)
        previous = row
    return width, height, channels, rows
