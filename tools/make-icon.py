#!/usr/bin/env python3
"""Draws the game's icon: the character with a column of bills on its back, standing on an
island, in the flat colours of its models. Pure Python (no imaging library): shapes are
painted back to front on a 4x supersampled canvas, then averaged down.

    tools/make-icon.py [OUT.png] [SIZE]   (default app/desktop/stackfort.png, 256)
"""
import math
import struct
import sys
import zlib

SUPERSAMPLE = 4


def rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


SKY_TOP = rgb("#8EDCFA")
SKY_BOTTOM = rgb("#3FA3E0")
SEA = rgb("#2B86C8")
SAND = rgb("#F2D58C")
GRASS = rgb("#6CC24A")
SHIRT = rgb("#2F7FD8")  # the character's torso and arms
SKIN = rgb("#F2C29B")
HAIR = rgb("#1E1E24")
LEATHER = rgb("#5A3A1E")
BILL = rgb("#54AD52")  # the bills' face and edge
BILL_EDGE = rgb("#296B2E")
STEEL = rgb("#C9D1DA")
STEEL_DARK = rgb("#8A96A3")


class Canvas:
    def __init__(self, size):
        self.size = size
        self.pixels = [[None] * size for _ in range(size)]

    def paint(self, box, inside, colour):
        """Paints `colour` (a colour, or a function of y) where inside(x, y) holds, for the
        pixel centres in `box` (x0, y0, x1, y1 in units of the icon, 0 to 1)."""
        n = self.size
        x0, y0, x1, y1 = (max(0, min(n, int(v * n))) for v in box)
        for py in range(y0, min(n, y1 + 1)):
            y = (py + 0.5) / n
            row = self.pixels[py]
            for px in range(x0, min(n, x1 + 1)):
                x = (px + 0.5) / n
                if inside(x, y):
                    row[px] = colour(y) if callable(colour) else colour


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        dx = max(x0 + r - x, 0, x - (x1 - r))
        dy = max(y0 + r - y, 0, y - (y1 - r))
        return dx * dx + dy * dy <= r * r
    return (x0, y0, x1, y1), inside


def ellipse(cx, cy, rx, ry, clip=lambda x, y: True):
    def inside(x, y):
        return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1 and clip(x, y)
    return (cx - rx, cy - ry, cx + rx, cy + ry), inside


def capsule(ax, ay, bx, by, r):
    def inside(x, y):
        vx, vy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
        dx, dy = x - (ax + t * vx), y - (ay + t * vy)
        return dx * dx + dy * dy <= r * r
    return (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r), inside


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def draw(canvas):
    frame = rounded_rect(0.0, 0.0, 1.0, 1.0, 0.2)
    canvas.paint(*frame, lambda y: mix(SKY_TOP, SKY_BOTTOM, y))
    # The sea and the island, clipped to the icon's rounded square.
    canvas.paint(frame[0], lambda x, y: y >= 0.74 and frame[1](x, y), SEA)
    canvas.paint(*ellipse(0.5, 0.82, 0.44, 0.12), SAND)
    canvas.paint(*ellipse(0.5, 0.79, 0.40, 0.09), GRASS)

    # The column of bills on the character's back, behind the body.
    for i in range(6):
        top = 0.68 - i * 0.062
        canvas.paint(*rounded_rect(0.55, top, 0.83, top + 0.058, 0.012), BILL_EDGE)
        canvas.paint(*rounded_rect(0.565, top + 0.008, 0.815, top + 0.044, 0.008), BILL)
    canvas.paint(*rounded_rect(0.55, 0.50, 0.62, 0.72, 0.02), LEATHER)  # the pack's strap

    # The sword in the raised right hand (the viewer's left), behind the arm.
    canvas.paint(*capsule(0.27, 0.50, 0.13, 0.17, 0.032), STEEL_DARK)
    canvas.paint(*capsule(0.27, 0.50, 0.135, 0.18, 0.02), STEEL)
    canvas.paint(*capsule(0.21, 0.53, 0.33, 0.47, 0.02), LEATHER)  # the guard

    # Body: arms, torso, belt.
    canvas.paint(*capsule(0.33, 0.48, 0.27, 0.52, 0.045), SHIRT)
    canvas.paint(*ellipse(0.265, 0.525, 0.04, 0.04), SKIN)
    canvas.paint(*capsule(0.62, 0.52, 0.66, 0.64, 0.045), SHIRT)
    canvas.paint(*ellipse(0.665, 0.655, 0.04, 0.04), SKIN)
    canvas.paint(*rounded_rect(0.33, 0.44, 0.64, 0.76, 0.06), SHIRT)
    canvas.paint(*rounded_rect(0.33, 0.66, 0.64, 0.70, 0.0), LEATHER)
    canvas.paint(*rounded_rect(0.465, 0.655, 0.505, 0.705, 0.005), rgb("#FFD23F"))  # the buckle

    # Head: face, hair over its top, eyes.
    canvas.paint(*ellipse(0.485, 0.32, 0.145, 0.14), SKIN)
    canvas.paint(*ellipse(0.485, 0.31, 0.155, 0.15, clip=lambda x, y: y <= 0.27 or (x < 0.37 and y < 0.33)), HAIR)
    canvas.paint(*rounded_rect(0.43, 0.31, 0.46, 0.36, 0.012), HAIR)
    canvas.paint(*rounded_rect(0.52, 0.31, 0.55, 0.36, 0.012), HAIR)


def downsample(canvas, size):
    out = []
    k = SUPERSAMPLE
    for y in range(size):
        row = bytearray()
        for x in range(size):
            total = [0, 0, 0, 0]
            for sy in range(k):
                src = canvas.pixels[y * k + sy]
                for sx in range(k):
                    p = src[x * k + sx]
                    if p is not None:
                        total[0] += p[0]
                        total[1] += p[1]
                        total[2] += p[2]
                        total[3] += 1
            covered = total[3]
            if covered == 0:
                row += b"\0\0\0\0"
            else:
                row += bytes((total[0] // covered, total[1] // covered, total[2] // covered,
                              round(255 * covered / (k * k))))
        out.append(bytes(row))
    return out


def write_png(path, rows, size):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + row for row in rows)
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "app/desktop/stackfort.png"
    size = int(sys.argv[2]) if len(sys.argv) > 2 else 256
    canvas = Canvas(size * SUPERSAMPLE)
    draw(canvas)
    write_png(out, downsample(canvas, size), size)
    print(f"make-icon: wrote {out} ({size}x{size})")


if __name__ == "__main__":
    main()
