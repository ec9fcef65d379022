#!/usr/bin/env python3
"""Draws the program's toolbar strips and icons into app/res.

Run it after changing a picture here; the PNG files it writes are kept in
the repository and compiled into the program (app/CMakeLists.txt).

  toolbar_<frame resource>.png  176 x 15, 4-bit palette, index 0 clear:
                                the eleven 16 x 15 button images in
                                toolbar order
  icon_<resource>.png           32 x 32 RGBA: the frame icon of each
                                edition (10, 2, 12) and the map document
                                icon (11, 3, 13)

Each edition has an accent colour of its own; everything else is shared.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# Edition: (frame resource, document resource, accent, dark accent).
EDITIONS = {
    0: (10, 11, (0xE0, 0x90, 0x10), (0x90, 0x50, 0x00)),  # amber
    1: (2, 3, (0x10, 0xA0, 0x98), (0x00, 0x60, 0x5C)),    # teal
    2: (12, 13, (0x28, 0x68, 0xD8), (0x10, 0x30, 0x90)),  # blue
}


def png(path, width, height, rows, palette=None, transparent=None, bits=8):
    """Writes rows (lists of palette indices or RGBA tuples) as a PNG."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = bytearray()
    for row in rows:
        raw.append(0)
        if palette is None:
            for r, g, b, a in row:
                raw += bytes((r, g, b, a))
        else:
            per_byte = 8 // bits
            for i in range(0, width, per_byte):
                byte = 0
                for j in range(per_byte):
                    value = row[i + j] if i + j < width else 0
                    byte |= value << (8 - bits * (j + 1))
                raw.append(byte)
    colour_type = 6 if palette is None else 3
    out = b"\x89PNG\r\n\x1a\n"
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, bits, colour_type, 0, 0, 0))
    if palette is not None:
        out += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
        if transparent is not None:
            out += chunk(b"tRNS", bytes(255 if i != transparent else 0 for i in range(len(palette))))
    out += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    out += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(out)


class Canvas:
    def __init__(self, width, height, clear=0):
        self.w, self.h = width, height
        self.px = [[clear] * width for _ in range(height)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):  # filled, inclusive
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.put(x, y0, c)
            self.put(x, y1, c)
        for y in range(y0, y1 + 1):
            self.put(x0, y, c)
            self.put(x1, y, c)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.put(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def disc(self, cx, cy, r, c, ring=None):
        for y in range(self.h):
            for x in range(self.w):
                d = (x - cx) ** 2 + (y - cy) ** 2
                if d <= r * r:
                    self.put(x, y, ring if ring is not None and d > (r - 1) ** 2 else c)

    def blit(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                self.put(ox + x, oy + y, other.px[y][x])


# The 16-colour palette of the toolbar strips.
CLEAR, BLACK, DARK, GREY, SILVER, WHITE, RED, MAROON, YELLOW, OLIVE, GREEN, FOREST, \
    ACCENT, DEEP, CYAN, NAVY = range(16)


def palette(accent, deep):
    return [(0xC0, 0xC0, 0xC0), (0, 0, 0), (0x40, 0x40, 0x40), (0x80, 0x80, 0x80),
            (0xC8, 0xC8, 0xC8), (0xFF, 0xFF, 0xFF), (0xE0, 0x20, 0x20), (0x80, 0x00, 0x00),
            (0xFF, 0xE0, 0x30), (0x90, 0x80, 0x00), (0x30, 0xB0, 0x30), (0x00, 0x60, 0x00),
            accent, deep, (0x40, 0xD0, 0xF0), (0x00, 0x00, 0x80)]


def page(c, x0=2, y0=0, x1=12, y1=14):
    """A sheet with a folded corner."""
    c.rect(x0, y0, x1, y1, WHITE)
    c.frame(x0, y0, x1, y1, BLACK)
    for i in range(4):
        c.put(x1 - 3 + i, y0 + i, CLEAR if i else BLACK)
        for x in range(x1 - 3 + i + 1, x1 + 1):
            c.put(x, y0 + i, CLEAR)
    c.line(x1 - 3, y0, x1 - 3, y0 + 3, BLACK)
    c.line(x1 - 3, y0 + 3, x1, y0 + 3, BLACK)
    c.line(x1 - 3, y0, x1, y0 + 3, BLACK)


def button_images():
    images = []

    c = Canvas(16, 15)  # New Map: a sheet with a small site tree and a spark
    page(c, 1, 1, 11, 14)
    c.rect(4, 5, 6, 6, ACCENT)
    c.line(5, 7, 5, 11, DARK)
    c.line(5, 9, 8, 9, DARK)
    c.line(5, 11, 8, 11, DARK)
    c.rect(8, 8, 9, 9, ACCENT)
    c.rect(8, 11, 9, 12, ACCENT)
    for x, y in ((13, 0), (13, 1), (13, 3), (13, 4), (11, 2), (12, 2), (14, 2), (15, 2)):
        c.put(x, y, YELLOW)
    c.put(13, 2, OLIVE)
    images.append(c)

    c = Canvas(16, 15)  # Open: an open folder
    c.rect(1, 3, 6, 4, OLIVE)
    c.rect(1, 4, 12, 13, OLIVE)
    c.frame(1, 4, 12, 13, BLACK)
    c.line(1, 3, 6, 3, BLACK)
    c.put(7, 4, BLACK)
    for y in range(7, 14):
        x0 = 3 + (13 - y) // 2
        c.line(x0, y, x0 + 11, y, YELLOW)
    c.line(3, 7, 14, 7, BLACK)
    c.line(14, 7, 11, 13, BLACK)
    c.line(3, 7, 1, 13, BLACK)
    c.line(1, 13, 11, 13, BLACK)
    c.line(12, 1, 14, 3, BLACK)
    c.line(14, 3, 14, 5, BLACK)
    c.line(13, 5, 15, 5, BLACK)
    images.append(c)

    c = Canvas(16, 15)  # Save: a disk
    c.rect(1, 0, 14, 14, ACCENT)
    c.frame(1, 0, 14, 14, BLACK)
    c.rect(4, 1, 11, 6, WHITE)
    c.line(5, 3, 10, 3, SILVER)
    c.line(5, 5, 10, 5, SILVER)
    c.rect(4, 9, 11, 14, DEEP)
    c.rect(5, 10, 7, 13, SILVER)
    images.append(c)

    c = Canvas(16, 15)  # Display Options: a funnel over a small list
    for y in range(1, 7):
        c.line(1 + y, y, 14 - y, y, CYAN)
    c.line(1, 0, 14, 0, BLACK)
    c.line(1, 0, 6, 6, BLACK)
    c.line(14, 0, 9, 6, BLACK)
    c.rect(7, 7, 8, 11, DEEP)
    c.frame(6, 6, 9, 12, BLACK)
    for y in (9, 12, 14):
        c.line(11, y, 15, y, ACCENT)
    c.put(10, 14, BLACK)
    images.append(c)

    c = Canvas(16, 15)  # Labels: a tag on a string
    for y in range(3, 12):
        c.line(4, y, 14, y, YELLOW)
    for i in range(4):
        c.line(3 - i, 7 - i, 3 - i, 7 + i, CLEAR)
        c.line(4 - i, 7 - i, 4 - i, 7 + i, YELLOW)
    c.line(1, 7, 4, 3, BLACK)
    c.line(1, 7, 4, 11, BLACK)
    c.line(4, 3, 14, 3, BLACK)
    c.line(4, 11, 14, 11, BLACK)
    c.line(14, 3, 14, 11, BLACK)
    c.put(4, 7, BLACK)
    c.line(7, 6, 12, 6, OLIVE)
    c.line(7, 8, 11, 8, OLIVE)
    c.line(0, 1, 3, 6, DARK)
    images.append(c)

    c = Canvas(16, 15)  # Explore: a globe with a path across it
    c.disc(7, 7, 7, ACCENT, ring=BLACK)
    c.line(7, 1, 7, 13, DEEP)
    c.line(1, 7, 13, 7, DEEP)
    for y in range(2, 13):
        dx = round(3.2 * (1 - ((y - 7) / 6.5) ** 2) ** 0.5)
        c.put(7 - dx, y, DEEP)
        c.put(7 + dx, y, DEEP)
    c.line(3, 11, 10, 4, YELLOW)
    c.rect(10, 3, 11, 4, RED)
    c.rect(12, 12, 15, 14, GREEN)
    images.append(c)

    c = Canvas(16, 15)  # Search: a magnifying glass
    c.disc(6, 6, 5, CYAN, ring=BLACK)
    c.put(4, 4, WHITE)
    c.put(5, 3, WHITE)
    c.put(3, 5, WHITE)
    for i in range(5):
        c.line(9 + i, 10 + i, 10 + i, 10 + i, DARK)
        c.put(10 + i, 9 + i, BLACK)
    images.append(c)

    c = Canvas(16, 15)  # Compare and Update: two sheets and an arrow
    c.rect(0, 0, 6, 9, WHITE)
    c.frame(0, 0, 6, 9, BLACK)
    c.rect(9, 5, 15, 14, WHITE)
    c.frame(9, 5, 15, 14, BLACK)
    for y in (2, 4, 6):
        c.line(2, y, 4, y, GREY)
    for y in (7, 9, 11):
        c.line(11, y, 13, y, ACCENT)
    c.line(3, 11, 3, 13, DEEP)
    c.line(3, 13, 7, 13, DEEP)
    c.line(6, 12, 6, 14, DEEP)
    c.line(12, 3, 12, 1, DEEP)
    c.line(12, 1, 8, 1, DEEP)
    c.line(9, 0, 9, 2, DEEP)
    images.append(c)

    c = Canvas(16, 15)  # Statistics: a bar chart
    c.line(1, 0, 1, 14, BLACK)
    c.line(1, 14, 15, 14, BLACK)
    for x0, top, colour in ((3, 8, RED), (6, 3, ACCENT), (9, 6, GREEN), (12, 10, YELLOW)):
        c.rect(x0, top, x0 + 2, 13, colour)
        c.frame(x0, top, x0 + 2, 13, BLACK)
    images.append(c)

    c = Canvas(16, 15)  # Properties: a card of fields with a check mark
    c.rect(1, 1, 13, 14, WHITE)
    c.frame(1, 1, 13, 14, BLACK)
    c.rect(2, 2, 12, 3, DEEP)
    for y in (6, 9, 12):
        c.rect(3, y - 1, 4, y, ACCENT)
        c.line(6, y, 11, y, GREY)
    c.line(9, 9, 11, 11, GREEN)
    c.line(11, 11, 15, 5, GREEN)
    c.line(10, 9, 11, 10, FOREST)
    c.line(11, 10, 15, 4, FOREST)
    images.append(c)

    c = Canvas(16, 15)  # Help Contents: a book with a question mark
    c.rect(2, 0, 13, 14, DEEP)
    c.frame(2, 0, 13, 14, BLACK)
    c.line(4, 0, 4, 14, BLACK)
    c.rect(5, 12, 13, 13, WHITE)
    for x, y in ((7, 3), (8, 2), (9, 2), (10, 2), (11, 3), (11, 4), (10, 5), (9, 6), (9, 7)):
        c.put(x, y, YELLOW)
    c.put(9, 9, YELLOW)
    c.put(8, 3, YELLOW)
    images.append(c)

    assert len(images) == 11
    return images


def toolbar(path, accent, deep):
    strip = Canvas(176, 15)
    for i, image in enumerate(button_images()):
        strip.blit(image, i * 16, 0)
    png(path, 176, 15, strip.px, palette(accent, deep), transparent=CLEAR, bits=4)


def rgba(c, colours):
    return [[colours[v] for v in row] for row in c.px]


def icon(path, accent, deep, document):
    colours = {0: (0, 0, 0, 0), 1: (0, 0, 0, 255), 2: (255, 255, 255, 255),
               3: accent + (255,), 4: deep + (255,), 5: (0xF0, 0xD0, 0x40, 255),
               6: (0x90, 0x90, 0x90, 255), 7: (0xE8, 0xF0, 0xF8, 255)}
    c = Canvas(32, 32)
    if document:
        # A sheet with a folded corner and a small map tree on it.
        c.rect(5, 1, 26, 30, 2)
        c.frame(5, 1, 26, 30, 1)
        for i in range(7):
            for x in range(20 + i + 1, 27):
                c.put(x, 1 + i, 0)
        c.line(20, 1, 26, 7, 1)
        c.line(20, 1, 20, 7, 1)
        c.line(20, 7, 26, 7, 1)
        ox, oy = 9, 9
    else:
        # A rounded tile with the map tree.
        c.rect(1, 3, 30, 28, 4)
        c.rect(3, 1, 28, 30, 4)
        c.disc(3, 3, 2, 4)
        c.disc(28, 3, 2, 4)
        c.disc(3, 28, 2, 4)
        c.disc(28, 28, 2, 4)
        c.rect(3, 3, 28, 28, 7)
        ox, oy = 7, 6
    # The tree: a home page, two pages under it, one more under the first.
    nodes = [(ox, oy), (ox + 8, oy + 7), (ox + 8, oy + 14), (ox + 14, oy + 10)]
    c.line(ox + 2, oy + 4, ox + 2, oy + 16, 1)
    c.line(ox + 2, oy + 9, ox + 8, oy + 9, 1)
    c.line(ox + 2, oy + 16, ox + 8, oy + 16, 1)
    c.line(ox + 12, oy + 9, ox + 12, oy + 12, 1)
    c.line(ox + 12, oy + 12, ox + 14, oy + 12, 1)
    for i, (x, y) in enumerate(nodes):
        colour = 3 if i == 0 else (5 if i == 3 else 2)
        c.rect(x, y, x + 4, y + 4, colour)
        c.frame(x, y, x + 4, y + 4, 1)
    png(path, 32, 32, rgba(c, colours))


def main():
    for edition, (frame_id, doc_id, accent, deep) in EDITIONS.items():
        toolbar(os.path.join(HERE, "toolbar_%d.png" % frame_id), accent, deep)
        icon(os.path.join(HERE, "icon_%d.png" % frame_id), accent, deep, document=False)
        icon(os.path.join(HERE, "icon_%d.png" % doc_id), accent, deep, document=True)


if __name__ == "__main__":
    main()
