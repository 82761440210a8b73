#!/usr/bin/env python3
"""Draws the game's UI sprites into assets/Other/*.png (RGBA, anti-aliased).

The sprites are committed; run this again after changing a recipe. Shapes are signed distance
functions sampled 4x4 per pixel, so the edges are smooth at any size the UI scales them to.
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Other")

GREEN = (0x3D, 0xA3, 0x5D)
GREY = (0x9A, 0xA5, 0xAE)
WHITE = (0xFF, 0xFF, 0xFF)
NAVY = (0x12, 0x4A, 0x66)


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, 0-255."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", header))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


def render(width, height, layers, samples=4):
    """layers: (distance(x, y) -> float, (r, g, b)) painted in order; inside where distance < 0.
    Coordinates are pixels with the origin at the top left."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            r = g = b = a = 0.0
            for sy in range(samples):
                for sx in range(samples):
                    x = px + (sx + 0.5) / samples
                    y = py + (sy + 0.5) / samples
                    cr = cg = cb = ca = 0.0
                    for distance, colour in layers:
                        if distance(x, y) < 0:
                            cr, cg, cb = colour
                            ca = 1.0
                    r += cr * ca
                    g += cg * ca
                    b += cb * ca
                    a += ca
            n = samples * samples
            if a > 0:
                row.append((round(r / a), round(g / a), round(b / a), round(255 * a / n)))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def circle(cx, cy, radius):
    return lambda x, y: math.hypot(x - cx, y - cy) - radius


def rounded_box(cx, cy, half_w, half_h, radius):
    def distance(x, y):
        qx = abs(x - cx) - half_w + radius
        qy = abs(y - cy) - half_h + radius
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius

    return distance


def ring(cx, cy, radius, thickness, start, end):
    """An arc of the ring between the angles start and end (degrees, 0 to the right, y down)."""

    def distance(x, y):
        angle = math.degrees(math.atan2(y - cy, x - cx))
        if not start <= angle <= end:
            return 1.0
        return abs(math.hypot(x - cx, y - cy) - radius) - thickness / 2

    return distance


def polygon(points):
    """Convex polygon, points in either order; negative inside."""
    n = len(points)
    area = sum(points[i][0] * points[(i + 1) % n][1] - points[(i + 1) % n][0] * points[i][1] for i in range(n))
    turn = 1.0 if area > 0 else -1.0

    def distance(x, y):
        worst = -1e9
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            length = math.hypot(ex, ey)
            # The outward normal, whichever way the points turn.
            nx, ny = turn * ey / length, -turn * ex / length
            worst = max(worst, (x - ax) * nx + (y - ay) * ny)
        return worst

    return distance


def switch(track, knob_left):
    w, h = 192, 96
    knob_x = 48 if knob_left else w - 48
    return w, h, render(
        w,
        h,
        [
            (rounded_box(w / 2, h / 2, w / 2 - 2, h / 2 - 2, h / 2 - 2), NAVY),
            (rounded_box(w / 2, h / 2, w / 2 - 8, h / 2 - 8, h / 2 - 8), track),
            (circle(knob_x, h / 2, 34), WHITE),
        ],
    )


def gear():
    size = 128
    c = size / 2
    teeth = []
    for k in range(8):
        angle = math.radians(k * 45)
        ux, uy = math.cos(angle), math.sin(angle)
        vx, vy = -uy, ux
        inner, outer, half = 36, 58, 11
        teeth.append(
            polygon(
                [
                    (c + ux * inner - vx * half, c + uy * inner - vy * half),
                    (c + ux * inner + vx * half, c + uy * inner + vy * half),
                    (c + ux * outer + vx * half * 0.8, c + uy * outer + vy * half * 0.8),
                    (c + ux * outer - vx * half * 0.8, c + uy * outer - vy * half * 0.8),
                ]
            )
        )

    def body(x, y):
        d = circle(c, c, 44)(x, y)
        for tooth in teeth:
            d = min(d, tooth(x, y))
        return max(d, -circle(c, c, 18)(x, y))

    return size, size, render(size, size, [(body, WHITE)])


def speaker():
    size = 128
    return size, size, render(
        size,
        size,
        [
            (rounded_box(34, 64, 14, 18, 4), WHITE),
            (polygon([(28, 64), (70, 24), (70, 104)]), WHITE),
            (ring(70, 64, 22, 9, -50, 50), WHITE),
            (ring(70, 64, 42, 9, -50, 50), WHITE),
        ],
    )


def vibration():
    size = 128

    def phone(x, y):
        outline = rounded_box(64, 64, 24, 44, 8)(x, y)
        screen = rounded_box(64, 60, 15, 30, 3)(x, y)
        return max(outline, -screen)

    layers = [(phone, WHITE)]
    for side in (-1, 1):
        for k, offset in enumerate((36, 48)):
            x = 64 + side * offset
            length = 20 - 6 * k
            layers.append((rounded_box(x, 64, 3, length, 3), WHITE))
    return size, size, render(size, size, layers)


def arrow():
    w, h = 64, 72
    return w, h, render(w, h, [(polygon([(6, 6), (58, 6), (32, 66)]), WHITE)])


SPRITES = {
    "On_Sprite": lambda: switch(GREEN, knob_left=False),
    "Off_Sprite": lambda: switch(GREY, knob_left=True),
    "Settings_Sprite": gear,
    "Sound_Sprite": speaker,
    "Vibration_Sprite": vibration,
    "Arrow_Sprite": arrow,
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make in SPRITES.items():
        width, height, pixels = make()
        write_png(os.path.join(OUT, name + ".png"), width, height, pixels)
        print("wrote", os.path.join("assets", "Other", name + ".png"), f"{width}x{height}")


if __name__ == "__main__":
    main()
