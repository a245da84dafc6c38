#!/usr/bin/env python3
"""Draws the panel's bitmaps and the pick cursor into this folder.

Run it after changing a picture: python3 resources/draw_resources.py
Its outputs are kept in the repository, so the build itself needs no Python.
"""

import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)


class Canvas:
    """A picture as rows of (r, g, b), row 0 at the top."""

    def __init__(self, width, height, fill=BLACK):
        self.width, self.height = width, height
        self.pixels = [[fill] * width for _ in range(height)]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def get(self, x, y):
        return self.pixels[y][x]

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, colour)

    def pattern(self, x0, y0, rows, colours):
        for dy, row in enumerate(rows):
            for dx, key in enumerate(row):
                if key in colours:
                    self.set(x0 + dx, y0 + dy, colours[key])

    def circle(self, cx, cy, radius, colour):
        for x, y in circle_points(cx, cy, radius):
            self.set(x, y, colour)

    def disc(self, cx, cy, radius, colour):
        for y in range(cy - radius, cy + radius + 1):
            for x in range(cx - radius, cx + radius + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius + radius:
                    self.set(x, y, colour)


def circle_points(cx, cy, radius):
    """The one-pixel circle of that radius: in each octant, for every step
    along the major axis, the pixel nearest the true circle on the minor axis."""
    points = set()
    for a in range(radius + 1):
        b = int(math.floor(math.sqrt(radius * radius - a * a) + 0.5))
        if a > b:
            break
        for dx, dy in ((a, b), (b, a)):
            for sx in (1, -1):
                for sy in (1, -1):
                    points.add((cx + sx * dx, cy + sy * dy))
    return points


def line_points(x0, y0, x1, y1):
    points = []
    dx, dy = abs(x1 - x0), -abs(y1 - y0)
    sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
    err = dx + dy
    while True:
        points.append((x0, y0))
        if (x0, y0) == (x1, y1):
            return points
        e2 = 2 * err
        if e2 >= dy:
            err += dy
            x0 += sx
        if e2 <= dx:
            err += dx
            y0 += sy


# A 5 x 7 capital font, enough for the banner and the logo.
GLYPHS = {
    "A": [" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    "C": [" ####", "#    ", "#    ", "#    ", "#    ", "#    ", " ####"],
    "D": ["#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "],
    "E": ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"],
    "I": ["#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "#####"],
    "L": ["#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"],
    "O": [" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    "P": ["#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "],
    "R": ["#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"],
    "S": [" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "],
    "T": ["#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "],
    "U": ["#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    "V": ["#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "],
    "Z": ["#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"],
    " ": ["     "] * 7,
}


def text_width(text, scale):
    return len(text) * 6 * scale - scale


def draw_text(canvas, x, y, text, scale, colour):
    for ch in text:
        for gy, row in enumerate(GLYPHS[ch]):
            for gx, key in enumerate(row):
                if key == "#":
                    canvas.rect(x + gx * scale, y + gy * scale,
                                x + gx * scale + scale - 1, y + gy * scale + scale - 1, colour)
        x += 6 * scale


def outlined(canvas, rows, fill, edge):
    """Draws a '#' shape: its border pixels in `edge`, the rest in `fill`."""
    def inside(x, y):
        return 0 <= y < len(rows) and 0 <= x < len(rows[y]) and rows[y][x] == "#"
    for y, row in enumerate(rows):
        for x, key in enumerate(row):
            if key != "#":
                continue
            border = not all(inside(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            canvas.set(x, y, edge if border else fill)


# Pictures ------------------------------------------------------------------

def pick_picture():
    """Two grey cameras whose dotted blue lines of sight meet at a red point."""
    c = Canvas(35, 18)
    grey, dark, blue, red = (160, 160, 160), (96, 96, 96), (40, 90, 230), (230, 30, 30)
    camera = ["#####  ",
              "#####.#",
              "#####..",
              "#####.#",
              "#####  "]
    c.pattern(0, 0, camera, {"#": grey, ".": dark})
    c.pattern(28, 0, [row[::-1] for row in camera], {"#": grey, ".": dark})
    target = (17, 15)
    for x0, y0 in ((7, 2), (27, 2)):
        for i, (x, y) in enumerate(line_points(x0, y0, *target)):
            if i % 2 == 0 and abs(x - target[0]) + abs(y - target[1]) > 1:
                c.set(x, y, blue)
    c.pattern(16, 14, [" # ", "###", " # "], {"#": red})
    return c


EXCLAMATION = [
    "................",
    "......####......",
    "......####......",
    "......####......",
    "......####......",
    "......####......",
    "......####......",
    ".......##.......",
    ".......##.......",
    ".......##.......",
    "................",
    "......####......",
    "......####......",
    "......####......",
    "................",
    "................",
]

QUESTION = [
    "................",
    ".....######.....",
    "....########....",
    "...###....###...",
    "...##......##...",
    "...........##...",
    "..........###...",
    "........####....",
    ".......####.....",
    ".......##.......",
    ".......##.......",
    "................",
    ".......##.......",
    ".......##.......",
    "................",
    "................",
]


def about_picture():
    c = Canvas(16, 16)
    outlined(c, EXCLAMATION, (60, 200, 60), (20, 110, 20))
    return c


def help_picture():
    c = Canvas(16, 16)
    outlined(c, QUESTION, (70, 130, 240), (20, 50, 150))
    return c


def gradient(canvas, top, bottom):
    for y in range(canvas.height):
        t = y / (canvas.height - 1)
        colour = tuple(int(round(a + (b - a) * t)) for a, b in zip(top, bottom))
        for x in range(canvas.width):
            canvas.set(x, y, colour)


def banner_picture():
    """The advertised product's banner: an eye beside its name."""
    c = Canvas(150, 60)
    gradient(c, (18, 36, 78), (12, 92, 112))
    c.disc(26, 30, 17, (226, 238, 244))
    c.disc(26, 30, 9, (40, 150, 170))
    c.disc(26, 30, 4, (10, 24, 40))
    c.set(23, 27, WHITE)
    c.set(24, 27, WHITE)
    c.circle(26, 30, 20, (120, 200, 214))
    draw_text(c, 52, 14, "ZOREDEVI", 2, WHITE)
    draw_text(c, 52, 38, "DEZUROR TOOLS", 1, (150, 214, 226))
    return c


def logo_picture():
    """The maker's logo: a reticle over the product's name."""
    c = Canvas(142, 76, (246, 246, 242))
    ink, accent = (36, 52, 86), (200, 60, 40)
    c.circle(71, 27, 20, ink)
    c.circle(71, 27, 11, ink)
    for d in range(4, 25):
        for x, y in ((71 - d, 27), (71 + d, 27), (71, 27 - d), (71, 27 + d)):
            c.set(x, y, ink)
    c.disc(71, 27, 2, accent)
    draw_text(c, (142 - text_width("OCULAPORT", 2)) // 2, 55, "OCULAPORT", 2, ink)
    return c


def mask_of(picture):
    """Black where the picture is drawn, white where it is left black."""
    m = Canvas(picture.width, picture.height, WHITE)
    for y in range(picture.height):
        for x in range(picture.width):
            if picture.get(x, y) != BLACK:
                m.set(x, y, BLACK)
    return m


# The pick cursor: a 32 x 32 target reticle, hot spot (15, 15) -----------------

CURSOR_SIZE = 32
CURSOR_CENTRE = 15
CROSS_GAP = 2  # empty pixels between each cross hair and the centre dot


def reticle():
    """The set of black pixels of the pick cursor."""
    c = CURSOR_CENTRE
    black = circle_points(c, c, 15) | circle_points(c, c, 8)
    for i in range(0, 31):
        if abs(i - c) > CROSS_GAP:
            black.add((i, c))
            black.add((c, i))
    black.add((c, c))
    return black


# Writers -------------------------------------------------------------------

def file_header(size, offset):
    return struct.pack("<2sIHHI", b"BM", size, 0, 0, offset)


def info_header(width, height, bits, colours_used, image_size):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, image_size, 2835, 2835,
                       colours_used, colours_used)


def row_stride(width, bits):
    return ((width * bits + 31) // 32) * 4


def pack_rows(canvas, bits, index_of):
    stride = row_stride(canvas.width, bits)
    out = bytearray()
    for y in reversed(range(canvas.height)):
        row = bytearray(stride)
        for x in range(canvas.width):
            value = index_of(canvas.get(x, y))
            if bits == 24:
                row[x * 3:x * 3 + 3] = bytes((value[2], value[1], value[0]))
            elif bits == 8:
                row[x] = value
            else:
                row[x // 8] |= value << (7 - x % 8)
        out += row
    return bytes(out)


def bmp(canvas, bits):
    if bits == 24:
        palette = []
        pixels = pack_rows(canvas, 24, lambda colour: colour)
    else:
        palette = [BLACK, WHITE] if bits == 1 else sorted({p for row in canvas.pixels for p in row})
        if bits == 1:
            assert all(p in palette for row in canvas.pixels for p in row), "a 1-bit mask is black and white"
        lookup = {colour: i for i, colour in enumerate(palette)}
        pixels = pack_rows(canvas, bits, lookup.__getitem__)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    offset = 14 + 40 + len(table)
    header = info_header(canvas.width, canvas.height, bits, len(palette), len(pixels))
    return file_header(offset + len(pixels), offset) + header + table + pixels


def cursor_file(black, hot_x, hot_y):
    size = CURSOR_SIZE
    xor = Canvas(size, size, BLACK)  # every pixel black or transparent: colour bits all 0
    and_mask = Canvas(size, size, WHITE)
    for x, y in black:
        and_mask.set(x, y, BLACK)
    bit = {BLACK: 0, WHITE: 1}.__getitem__
    image = pack_rows(xor, 1, bit) + pack_rows(and_mask, 1, bit)
    table = struct.pack("<BBBBBBBB", 0, 0, 0, 0, 255, 255, 255, 0)
    header = info_header(size, size * 2, 1, 0, len(image))
    body = header + table + image
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", size, size, 2, 0, hot_x, hot_y, len(body), 6 + 16)
    return directory + entry + body


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def main():
    pick, about, help_ = pick_picture(), about_picture(), help_picture()
    write("pick.bmp", bmp(pick, 8))                   # 105
    write("pick_mask.bmp", bmp(mask_of(pick), 8))     # 107
    write("about.bmp", bmp(about, 8))                 # 114
    write("about_mask.bmp", bmp(mask_of(about), 1))   # 115
    write("help.bmp", bmp(help_, 8))                  # 135
    write("help_mask.bmp", bmp(mask_of(help_), 1))    # 134
    write("logo.bmp", bmp(logo_picture(), 24))        # 138
    write("banner.bmp", bmp(banner_picture(), 24))    # 141
    write("pick.cur", cursor_file(reticle(), CURSOR_CENTRE, CURSOR_CENTRE))  # 103


if __name__ == "__main__":
    main()
