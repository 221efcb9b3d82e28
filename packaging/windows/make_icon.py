#!/usr/bin/env python3
"""Draws the Windows icon, avr-pagora.ico, from the same picture as packaging/avr-pagora.svg:
a chip whose face is a page map. The SVG holds only rectangles (some rounded, some stroked)
and a half circle, which are drawn here directly, 16 samples a pixel, at 16, 24, 32, 48 and
256 pixels; each size goes into the icon as a PNG. Standard library only.

    python3 make_icon.py            # writes avr-pagora.ico next to this script
"""

import os
import struct
import zlib

PINS = [(2, y) for y in (13, 21, 29, 37, 45)] + [(55, y) for y in (13, 21, 29, 37, 45)]
SQUARES = [
    (13.5, 13.5, "000000"), (26.5, 13.5, "000000"), (39.5, 13.5, "808080"),
    (13.5, 26.5, "808080"), (26.5, 26.5, "c0c0c0"), (39.5, 26.5, "c0c0c0"),
    (13.5, 39.5, "ffff00"), (26.5, 39.5, "ffffff"), (39.5, 39.5, "ffffff"),
]


def rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def in_rounded(x, y, left, top, width, height, radius):
    if not (left <= x < left + width and top <= y < top + height):
        return False
    cx = min(max(x, left + radius), left + width - radius)
    cy = min(max(y, top + radius), top + height - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def colour_at(x, y):
    """The colour of the 64 x 64 picture at (x, y), or None where it is transparent."""
    colour = None
    for left, top in PINS:
        if in_rounded(x, y, left, top, 7, 4, 1):
            colour = rgb("9ba5b0")
    if in_rounded(x, y, 8, 5, 48, 54, 5):
        colour = rgb("1f3a68")
        if (x - 32) ** 2 + (y - 5) ** 2 <= 25 and y >= 5:
            colour = rgb("0f1f3a")
    for left, top, fill in SQUARES:
        # An 11-pixel square with a 1-pixel stroke centred on its edge.
        if left - 0.5 <= x < left + 11.5 and top - 0.5 <= y < top + 11.5:
            inside = left + 0.5 <= x < left + 10.5 and top + 0.5 <= y < top + 10.5
            colour = rgb(fill) if inside else rgb("dfe6ef")
    return colour


def render(size, samples=4):
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = a = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * 64 / size
                    y = (py + (sy + 0.5) / samples) * 64 / size
                    c = colour_at(x, y)
                    if c is not None:
                        r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1
            n = samples * samples
            row += bytes((r // a, g // a, b // a, 255 * a // n)) if a else bytes(4)
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def ico(images):
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, data = b"", b""
    for size, image in images:
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image),
                               offset + len(data))
        data += image
    return header + entries + data


def main():
    images = [(size, png(size, render(size))) for size in (16, 24, 32, 48, 256)]
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "avr-pagora.ico")
    with open(path, "wb") as out:
        out.write(ico(images))


if __name__ == "__main__":
    main()
