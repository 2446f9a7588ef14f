#!/usr/bin/env python3
"""Draws the program's pictures: the toolbar strip, the application icon and the document
icon, each in the standard 16-colour palette.

Writes, next to this script:
  Toolbar.png, Toolbar.bmp          128 x 15, eight 16 x 15 buttons on light gray
  Toolbar-2x.png                    256 x 30, the same buttons for twice the size
  korvane-16.png ... korvane-256.png    application icon, 16, 32, 64, 128 and 256 pixels
  document-16.png ... document-256.png  document icon, the same sizes
  korvane.svg, document.svg         the two icons drawn as shapes, for any size
  Korvane.ico, KorvaneDoc.ico       16 to 256 pixels: 32 x 32 and 16 x 16 with 4 bits per
                                    pixel, 48 to 256 as PNG with an alpha channel

The 64 pixel pictures are the 32 pixel one with every pixel made a square block, so that
they look like the small ones the program shows. The 128 and 256 pixel ones are rendered
from the SVG shapes by rsvg-convert (librsvg2-bin), with smooth edges, since a pixel made
a block of 4 or 8 shows as coarse steps at the sizes file managers and docks draw them.

Besides the standard library only rsvg-convert is needed:
    python3 res/draw-images.py
"""

import os
import struct
import subprocess
import tempfile
import zlib

# The sizes drawn from the SVG shapes rather than from the pixels.
SMOOTH_SIZES = (128, 256)

# The standard 16-colour palette, with one letter per colour for the pictures below.
PALETTE = [
    ("k", (0, 0, 0)),
    ("m", (128, 0, 0)),
    ("g", (0, 128, 0)),
    ("o", (128, 128, 0)),
    ("n", (0, 0, 128)),
    ("p", (128, 0, 128)),
    ("t", (0, 128, 128)),
    (".", (192, 192, 192)),
    ("d", (128, 128, 128)),
    ("R", (255, 0, 0)),
    ("G", (0, 255, 0)),
    ("Y", (255, 255, 0)),
    ("B", (0, 0, 255)),
    ("M", (255, 0, 255)),
    ("C", (0, 255, 255)),
    ("w", (255, 255, 255)),
]
INDEX = {c: i for i, (c, _) in enumerate(PALETTE)}
CLEAR = " "  # transparent (icons only)

BUTTON_W, BUTTON_H = 16, 15

BUTTONS = {
    "new": [
        "................",
        "..kkkkkkkk......",
        "..kwwwwwwkk.....",
        "..kwwwwwwkwk....",
        "..kwwwwwwkwwk...",
        "..kwwwwwwkkkkk..",
        "..kwwwwwwwwwwk..",
        "..kwwwwwwwwwwk..",
        "..kwwwwwwwwwwk..",
        "..kwwwwwwwwwwk..",
        "..kwwwwwwwwwwk..",
        "..kwwwwwwwwwwk..",
        "..kwwwwwwwwwwk..",
        "..kkkkkkkkkkkk..",
        "................",
    ],
    "open": [
        "................",
        "................",
        "...........kkk..",
        "..........k...k.",
        "..............kk",
        ".kkkk........kkk",
        "koooook.........",
        "koooooookkkkkk..",
        "koookkkkkkkkkkkk",
        "kookYYYYYYYYYYk.",
        "kokYYYYYYYYYYk..",
        "kokYYYYYYYYYk...",
        "kkYYYYYYYYYk....",
        "kkkkkkkkkkkk....",
        "................",
    ],
    "save": [
        "................",
        ".kkkkkkkkkkkkkk.",
        ".ktkwwwwwwwwktk.",
        ".ktkwwwwwwwwktk.",
        ".ktkwwwwwwwwktk.",
        ".ktkwwwwwwwwktk.",
        ".ktkkkkkkkkkktk.",
        ".kttttttttttttk.",
        ".kttttttttttttk.",
        ".kttkkkkkkkkttk.",
        ".kttkddkkddkttk.",
        ".kttkddkkddkttk.",
        ".kttkddkkddkttk.",
        "..kkkkkkkkkkkkk.",
        "................",
    ],
    "cut": [
        "................",
        "..kk.......kk...",
        "..kwk.....kwk...",
        "...kwk...kwk....",
        "....kwk.kwk.....",
        ".....kwkwk......",
        "......kwk.......",
        "......kdk.......",
        ".....k...k......",
        "..nnnk...knnn...",
        ".nCCCn...nCCCn..",
        ".nC.Cn...nC.Cn..",
        ".nCCCn...nCCCn..",
        "..nnn.....nnn...",
        "................",
    ],
    "copy": [
        "................",
        ".kkkkkkkk.......",
        ".kwwwwwwk.......",
        ".kwnnnnwk.......",
        ".kwwwwwwk.......",
        ".kwnnkkkkkkkkkk.",
        ".kwwwkwwwwwwwwk.",
        ".kwnnkwnnnnnnwk.",
        ".kwwwkwwwwwwwwk.",
        ".kwnnkwnnnnnnwk.",
        ".kkkkkwwwwwwwwk.",
        ".....kwnnnnnnwk.",
        ".....kwwwwwwwwk.",
        ".....kkkkkkkkkk.",
        "................",
    ],
    "paste": [
        "....kkkkk.......",
        ".kkkkdddkkkk....",
        ".koookkkoook....",
        ".kooooooooook...",
        ".kooooookkkkkkkk",
        ".kooooookwwwwwwk",
        ".kooooookwnnnnwk",
        ".kooooookwwwwwwk",
        ".kooooookwnnnnwk",
        ".kooooookwwwwwwk",
        ".kooooookwnnnnwk",
        ".kooooookwwwwwwk",
        ".kooooookwnnnnwk",
        ".kkkkkkkkwwwwwwk",
        "........kkkkkkkk",
    ],
    "print": [
        "................",
        "....kkkkkkkk....",
        "....kwwwwwwk....",
        "....kwnnnnwk....",
        "....kwwwwwwk....",
        ".kkkkkkkkkkkkkk.",
        ".kwwwwwwwwwwwwk.",
        ".kdddddddddGGdk.",
        ".kddddddddddddk.",
        ".kkkkkkkkkkkkkk.",
        ".kddkkkkkkkkddk.",
        "...kwwwwwwwwk...",
        "...kwnnnnnnwk...",
        "...kkkkkkkkkk...",
        "................",
    ],
    "help": [
        "................",
        ".....nnnnnn.....",
        "...nnBBBBBBnn...",
        "..nBBBwwwwBBBn..",
        "..nBBwwBBwwBBn..",
        ".nBBBBBBBwwBBBn.",
        ".nBBBBBBwwBBBBn.",
        ".nBBBBBwwBBBBBn.",
        ".nBBBBBwwBBBBBn.",
        ".nBBBBBBBBBBBBn.",
        "..nBBBBwwBBBBn..",
        "..nBBBBwwBBBBn..",
        "...nnBBBBBBnn...",
        ".....nnnnnn.....",
        "................",
    ],
}
BUTTON_ORDER = ["new", "open", "save", "cut", "copy", "paste", "print", "help"]


def grid_from_rows(rows, width, height):
    assert len(rows) == height, (len(rows), height)
    for r in rows:
        assert len(r) == width, (r, len(r))
        for c in r:
            assert c in INDEX or c == CLEAR, c
    return [list(r) for r in rows]


def scale2x(px):
    """Twice the size without blur: each pixel becomes four, and where two of its
    neighbours meet on a diagonal the corner between them takes their colour, so that
    slanted edges stay smooth steps instead of doubled stairs."""
    h, w = len(px), len(px[0])

    def at(x, y, c):
        return px[y][x] if 0 <= x < w and 0 <= y < h else c

    out = [[None] * (2 * w) for _ in range(2 * h)]
    for y in range(h):
        for x in range(w):
            p = px[y][x]
            a, b = at(x, y - 1, p), at(x + 1, y, p)
            c, d = at(x - 1, y, p), at(x, y + 1, p)
            out[2 * y][2 * x] = a if c == a and c != d and a != b else p
            out[2 * y][2 * x + 1] = b if a == b and a != c and b != d else p
            out[2 * y + 1][2 * x] = c if d == c and d != b and c != a else p
            out[2 * y + 1][2 * x + 1] = d if b == d and b != a and d != c else p
    return out


def toolbar_strip(factor=1):
    """The buttons side by side; at factor 2 each button is scaled on its own, so that no
    edge takes a colour from the button next to it."""
    strip = [[] for _ in range(BUTTON_H * factor)]
    for name in BUTTON_ORDER:
        g = grid_from_rows(BUTTONS[name], BUTTON_W, BUTTON_H)
        if factor == 2:
            g = scale2x(g)
        for y in range(BUTTON_H * factor):
            strip[y].extend(g[y])
    return strip


class Canvas:
    def __init__(self, size, fill=CLEAR):
        self.size = size
        self.px = [[fill] * size for _ in range(size)]

    def set(self, x, y, c):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def ring(self, cx, cy, r_out, r_in, c):
        for y in range(self.size):
            for x in range(self.size):
                d2 = (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2
                if r_in * r_in <= d2 <= r_out * r_out:
                    self.set(x, y, c)


def app_icon(size):
    """A coaster's loop over green ground against a blue sky, in a black frame."""
    s = size / 32.0
    cv = Canvas(size)
    cv.rect(0, 0, size - 1, size - 1, "C")
    ground = round(24 * s)
    cv.rect(0, ground, size - 1, size - 1, "g")
    cx, cy = 19 * s, 13 * s
    # supports under the loop and the lift hill
    for x in (round(13 * s), round(25 * s)):
        cv.line(x, round(20 * s), x, ground, "d")
    cv.line(round(5 * s), round(18 * s), round(5 * s), ground, "d")
    cv.ring(cx, cy, 8.5 * s, 8.5 * s - max(1.5, 2.5 * s), "R")
    # the track runs in from the left, through the loop and out to the right
    w = max(1, round(2 * s))
    for t in range(w):
        cv.line(0, round(20 * s) + t, round(cx), round(21 * s) + t, "R")
        cv.line(round(cx), round(21 * s) + t, size - 1, round(17 * s) + t, "R")
    # a car on the way in
    cv.rect(round(4 * s), round(16 * s), round(8 * s), round(19 * s), "Y")
    cv.set(round(5 * s), round(20 * s), "k")
    cv.set(round(8 * s), round(20 * s), "k")
    for i in range(size):
        for (x, y) in ((i, 0), (i, size - 1), (0, i), (size - 1, i)):
            cv.set(x, y, "k")
    return cv.px


def document_icon(size):
    """A white page with a folded corner, a loop of track and lines of listing."""
    s = size / 32.0
    cv = Canvas(size)
    left, right = round(5 * s), size - 1 - round(5 * s)
    top, bottom = 0, size - 1
    fold = round(8 * s)
    cv.rect(left, top, right, bottom, "w")
    # the folded corner
    for y in range(fold):
        for x in range(right - fold + 1 + y, right + 1):
            cv.set(x, y, CLEAR)
    cv.line(right - fold, top, right, top + fold, "k")
    cv.line(right - fold, top, right - fold, top + fold, "k")
    cv.line(right - fold, top + fold, right, top + fold, "k")
    for y in range(1, fold):
        for x in range(right - fold + 1, right - fold + y):
            cv.set(x, y, ".")
    cv.line(left, top, right - fold, top, "k")
    cv.line(left, top, left, bottom, "k")
    cv.line(left, bottom, right, bottom, "k")
    cv.line(right, top + fold, right, bottom, "k")
    # a small loop and the numbered lines
    cv.ring(left + 8 * s, 11 * s, 4.5 * s, 4.5 * s - max(1.0, 1.5 * s), "R")
    cv.line(left + round(2 * s), round(16 * s), right - round(3 * s), round(14 * s), "R")
    for i, y in enumerate(range(round(19 * s), bottom - round(2 * s), max(2, round(3 * s)))):
        cv.line(left + round(3 * s), y, right - round((3 + 3 * (i % 2)) * s), y, "n")
    return cv.px


def scale(px, factor):
    out = []
    for row in px:
        wide = [c for c in row for _ in range(factor)]
        out.extend([list(wide) for _ in range(factor)])
    return out


def rgba_rows(px):
    rows = []
    for row in px:
        b = bytearray()
        for c in row:
            if c == CLEAR:
                b += bytes((0, 0, 0, 0))
            else:
                b += bytes(PALETTE[INDEX[c]][1]) + b"\xff"
        rows.append(bytes(b))
    return rows


def write_png(path, px):
    h, w = len(px), len(px[0])
    raw = b"".join(b"\x00" + r for r in rgba_rows(px))

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def dib_4bpp(px, with_mask):
    """A bottom-up 4-bit DIB: header, palette, pixels and, for icons, the 1-bit AND mask."""
    h, w = len(px), len(px[0])
    header = struct.pack(
        "<IiiHHIIiiII", 40, w, h * 2 if with_mask else h, 1, 4, 0, 0, 0, 0, 16, 0
    )
    palette = b"".join(bytes((b, g, r, 0)) for _, (r, g, b) in PALETTE)
    stride = ((w * 4 + 31) // 32) * 4
    pixels = bytearray()
    for row in reversed(px):
        b = bytearray(stride)
        for x, c in enumerate(row):
            i = 0 if c == CLEAR else INDEX[c]
            b[x // 2] |= i << 4 if x % 2 == 0 else i
        pixels += b
    mask = bytearray()
    if with_mask:
        mstride = ((w + 31) // 32) * 4
        for row in reversed(px):
            b = bytearray(mstride)
            for x, c in enumerate(row):
                if c == CLEAR:
                    b[x // 8] |= 0x80 >> (x % 8)
            mask += b
    return header + palette + bytes(pixels) + bytes(mask)


def write_bmp(path, px):
    dib = dib_4bpp(px, with_mask=False)
    offset = 14 + 40 + 64
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 14 + len(dib), 0, 0, offset) + dib)


def write_ico(path, images, pngs):
    """images: pictures stored as 4-bit DIBs; pngs: (size, PNG bytes) stored as they are,
    which Windows reads at any size (256 is written as 0 in the directory)."""
    entries, blobs = b"", b""
    offset = 6 + 16 * (len(images) + len(pngs))
    for px in images:
        dib = dib_4bpp(px, with_mask=True)
        size = len(px)
        entries += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(dib), offset)
        blobs += dib
        offset += len(dib)
    for size, png in pngs:
        side = size % 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(png), offset)
        blobs += png
        offset += len(png)
    with open(path, "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, len(images) + len(pngs)) + entries + blobs)


def hex_colour(c):
    return "#%02x%02x%02x" % PALETTE[INDEX[c]][1]


def svg(shapes):
    """An SVG document of 32 x 32 units from (element, attributes) pairs."""
    out = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 32 32">',
    ]
    for name, attrs in shapes:
        text = " ".join('%s="%s"' % (k.replace("_", "-"), v) for k, v in attrs.items())
        out.append("  <%s %s/>" % (name, text))
    out.append("</svg>")
    return "\n".join(out) + "\n"


def app_icon_svg():
    """The application icon's shapes, as app_icon draws them at 32 pixels."""
    red, grey = hex_colour("R"), hex_colour("d")
    shapes = [
        ("rect", dict(x=0, y=0, width=32, height=32, fill=hex_colour("C"))),
        ("rect", dict(x=0, y=24, width=32, height=8, fill=hex_colour("g"))),
    ]
    for x in (13.5, 25.5):
        shapes.append(("line", dict(x1=x, y1=20, x2=x, y2=24, stroke=grey)))
    shapes.append(("line", dict(x1=5.5, y1=18, x2=5.5, y2=24, stroke=grey)))
    shapes.append(("circle", dict(cx=19, cy=13, r=7.25, fill="none", stroke=red, stroke_width=2.5)))
    shapes.append(("polyline", dict(points="0,21 19,22 32,18", fill="none", stroke=red,
                                    stroke_width=2)))
    shapes.append(("rect", dict(x=4, y=16, width=5, height=4, fill=hex_colour("Y"))))
    for x in (5.5, 8.5):
        shapes.append(("circle", dict(cx=x, cy=20.5, r=0.75, fill=hex_colour("k"))))
    shapes.append(("rect", dict(x=0.5, y=0.5, width=31, height=31, fill="none",
                                stroke=hex_colour("k"))))
    return svg(shapes)


def document_icon_svg():
    """The document icon's shapes, as document_icon draws them at 32 pixels."""
    black = hex_colour("k")
    shapes = [
        ("path", dict(d="M5.5 0.5 H18.5 L26.5 8.5 V31.5 H5.5 Z", fill=hex_colour("w"),
                      stroke=black)),
        ("path", dict(d="M18.5 0.5 V8.5 H26.5 Z", fill=hex_colour("."), stroke=black,
                      stroke_linejoin="round")),
        ("circle", dict(cx=13, cy=11, r=3.75, fill="none", stroke=hex_colour("R"),
                        stroke_width=1.5)),
        ("line", dict(x1=7, y1=16.5, x2=24, y2=14.5, stroke=hex_colour("R"))),
    ]
    for i, y in enumerate(range(19, 30, 3)):
        right = 24 if i % 2 == 0 else 21
        shapes.append(("line", dict(x1=8, y1=y + 0.5, x2=right, y2=y + 0.5,
                                    stroke=hex_colour("n"))))
    return svg(shapes)


def render_svg(svg_path, png_path, size):
    """The SVG rendered at size x size pixels; the same shapes give the same bytes."""
    subprocess.run(
        ["rsvg-convert", "--width", str(size), "--height", str(size), "--format", "png",
         "--output", png_path, svg_path],
        check=True,
    )


def read(path):
    with open(path, "rb") as f:
        return f.read()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = lambda name: os.path.join(here, name)

    strip = toolbar_strip()
    write_png(out("Toolbar.png"), strip)
    write_bmp(out("Toolbar.bmp"), strip)
    write_png(out("Toolbar-2x.png"), toolbar_strip(2))

    for name, draw, draw_svg, ico in (
        ("korvane", app_icon, app_icon_svg, "Korvane.ico"),
        ("document", document_icon, document_icon_svg, "KorvaneDoc.ico"),
    ):
        small, large = draw(16), draw(32)
        write_png(out(f"{name}-16.png"), small)
        write_png(out(f"{name}-32.png"), large)
        write_png(out(f"{name}-64.png"), scale(large, 2))
        with open(out(f"{name}.svg"), "w", encoding="utf-8") as f:
            f.write(draw_svg())
        for size in SMOOTH_SIZES:
            render_svg(out(f"{name}.svg"), out(f"{name}-{size}.png"), size)
        # 48 pixels, which Explorer shows in its medium view, only in the icon file.
        with tempfile.TemporaryDirectory() as tmp:
            medium = os.path.join(tmp, "48.png")
            render_svg(out(f"{name}.svg"), medium, 48)
            pngs = [(48, medium)] + [(size, out(f"{name}-{size}.png")) for size in (64, 128, 256)]
            write_ico(out(ico), [large, small], [(size, read(png)) for size, png in pngs])


if __name__ == "__main__":
    main()
