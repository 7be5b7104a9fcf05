#!/usr/bin/env python3
"""Makes every form of the program's icon from ulvo-md5.svg.

Usage: make_icons.py   (needs rsvg-convert, from Debian's librsvg2-bin)

Writes, next to this script:
- hicolor/<N>x<N>/apps/ulvo-md5.png for the Linux icon theme (16 to 256);
- ulvo-md5.ico, the six-image icon file: 32, 24 and 16 pixels at 8 bits with
  a 256-colour palette, then the same sizes at 32 bits with alpha; each image
  a device-independent bitmap with a 40-byte header and a 1-bit mask.
"""
import os
import struct
import subprocess
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "ulvo-md5.svg")
THEME_SIZES = [16, 24, 32, 48, 64, 128, 256]
ICO_IMAGES = [(32, 8), (24, 8), (16, 8), (32, 32), (24, 32), (16, 32)]


def render_png(size):
    return subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), SOURCE],
                          check=True, capture_output=True).stdout


def decode_rgba(png):
    """Pixels of an 8-bit RGBA, non-interlaced PNG as rows of (r, g, b, a)."""
    assert png[:8] == b"\x89PNG\r\n\x1a\n"
    at, idat = 8, b""
    while at < len(png):
        length, kind = struct.unpack(">I4s", png[at:at + 8])
        data = png[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", data)
            assert (depth, colour, interlace) == (8, 6, 0), "expected 8-bit RGBA"
        elif kind == b"IDAT":
            idat += data
        at += 12 + length
    raw, stride, rows, previous = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = previous[i]
            c = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * 4:x * 4 + 4]) for x in range(width)])
        previous = line
    return rows


def median_cut(colours, count):
    """A palette of at most `count` colours for the given (r, g, b) list."""
    boxes = [sorted(set(colours))]
    while len(boxes) < count:
        box = max(boxes, key=lambda b: (len(b) > 1) * max(max(c[i] for c in b) - min(c[i] for c in b) for i in range(3)))
        if len(box) < 2:
            break
        channel = max(range(3), key=lambda i: max(c[i] for c in box) - min(c[i] for c in box))
        box.sort(key=lambda c: c[channel])
        boxes.remove(box)
        boxes += [box[:len(box) // 2], box[len(box) // 2:]]
    return [tuple(sum(c[i] for c in b) // len(b) for i in range(3)) for b in boxes]


def mask_rows(rows):
    """The 1-bit transparency mask, bottom row first, each row padded to 32 bits."""
    out = b""
    for row in reversed(rows):
        bits = "".join("1" if a < 128 else "0" for _, _, _, a in row)
        bits += "0" * (-len(bits) % 32)
        out += int(bits, 2).to_bytes(len(bits) // 8, "big")
    return out


def dib(rows, depth):
    size = len(rows)
    if depth == 32:
        pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for r, g, b, a in row)
        palette = b""
    else:
        opaque = [(r, g, b) for row in rows for r, g, b, a in row if a >= 128]
        colours = [(0, 0, 0)] + median_cut(opaque, 255)  # index 0: behind the mask
        colours += [(0, 0, 0)] * (256 - len(colours))
        nearest = {}

        def index(pixel):
            r, g, b, a = pixel
            if a < 128:
                return 0
            if (r, g, b) not in nearest:
                nearest[(r, g, b)] = min(range(1, 256), key=lambda i: sum((x - y) ** 2 for x, y in zip(colours[i], (r, g, b))))
            return nearest[(r, g, b)]

        pixels = b""
        for row in reversed(rows):
            line = bytes(index(p) for p in row)
            pixels += line + b"\0" * (-len(line) % 4)
        palette = b"".join(bytes((b, g, r, 0)) for r, g, b in colours)
    mask = mask_rows(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, depth, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    return header + palette + pixels + mask


def write_ico(path):
    images = [(size, depth, dib(decode_rgba(render_png(size)), depth)) for size, depth in ICO_IMAGES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, depth, data in images:
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, depth, len(data), offset)
        offset += len(data)
    out += b"".join(data for _, _, data in images)
    with open(path, "wb") as f:
        f.write(out)


def main():
    for size in THEME_SIZES:
        folder = os.path.join(HERE, "hicolor", "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "ulvo-md5.png"), "wb") as f:
            f.write(render_png(size))
    write_ico(os.path.join(HERE, "ulvo-md5.ico"))


if __name__ == "__main__":
    main()
