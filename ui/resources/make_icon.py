#!/usr/bin/python3
"""Draws the program icon (a microphone in front of a song list) and writes it as qordale.ico.

Run by hand with Debian's python3-pil when the artwork changes; the build uses the committed
.ico. Usage: make_icon.py OUTPUT.ico
"""

import functools
import os
import struct
import sys

from PIL import Image, ImageDraw

# (size, bits per pixel) in the order of the icon group.
IMAGES = [(48, 4), (32, 4), (48, 8), (32, 8), (16, 8), (128, 32), (48, 32), (32, 32), (16, 32)]

# The design is laid out on a 16 x 16 grid, so that at 16 pixels every straight edge falls on a
# pixel boundary; larger sizes scale the grid and add detail that 16 pixels cannot carry.
GRID = 16
CANVAS = 1536  # supersampled drawing size: a multiple of every image size

# The Windows 16-colour palette: what a 16-colour display shows without dithering.
VGA_PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]

# Each paint: the true colour (top and bottom of a vertical gradient) and its 16-colour stand-in.
TILE = ((79, 70, 229), (109, 40, 217), (0, 0, 128))
BULLET = ((147, 197, 253), (147, 197, 253), (0, 255, 255))
ROW = ((255, 255, 255), (255, 255, 255), (255, 255, 255))
MIC = ((253, 224, 71), (250, 204, 21), (255, 255, 0))
MIC_SIDE = ((234, 179, 8), (217, 150, 6), (255, 255, 0))
GRILLE = ((234, 179, 8), (217, 150, 6), (128, 128, 0))


class Painter:
    """Fills shapes given in grid units on the supersampled canvas."""

    def __init__(self, flat):
        self.flat = flat
        self.image = Image.new("RGBA", (CANVAS, CANVAS), (0, 0, 0, 0))
        self.unit = CANVAS / GRID
        self.layers = {}

    def box(self, x0, y0, x1, y1):
        u = self.unit
        return [round(x0 * u), round(y0 * u), round(x1 * u) - 1, round(y1 * u) - 1]

    def fill(self, paint, draw_shape):
        mask = Image.new("L", self.image.size, 0)
        draw_shape(ImageDraw.Draw(mask))
        self.image.paste(self.colour_layer(paint), (0, 0), mask)

    def colour_layer(self, paint):
        if paint not in self.layers:
            top, bottom, vga = paint
            size = self.image.size
            if self.flat:
                layer = Image.new("RGBA", size, vga + (255,))
            else:
                ramp = Image.linear_gradient("L").resize(size)
                layer = Image.composite(Image.new("RGBA", size, bottom + (255,)),
                                        Image.new("RGBA", size, top + (255,)), ramp)
            self.layers[paint] = layer
        return self.layers[paint]

    def rect(self, paint, x0, y0, x1, y1, radius=0):
        r = radius * self.unit
        self.fill(paint, lambda d: d.rounded_rectangle(self.box(x0, y0, x1, y1), r, fill=255))

    def holder(self, paint, grow, radius):
        """The U-shaped holder under the capsule: the lower part of a rounded frame."""
        g = grow

        def shape(d):
            d.rounded_rectangle(self.box(8 - g, 0, 15 + g, 10 + g), (radius + g) * self.unit,
                                outline=255, width=round((1 + 2 * g) * self.unit))
            d.rectangle(self.box(0, 0, GRID, 6 - g), fill=0)

        self.fill(paint, shape)


def draw_microphone(p, size, paint, grow):
    g = grow
    p.holder(paint, g, 1 if size <= 16 else 3.5)
    p.rect(paint, 11 - g, 10 - g, 12 + g, 12 + g)  # stem
    p.rect(paint, 9 - g, 12 - g, 14 + g, 13 + g, 0.5 * g)  # foot
    p.rect(paint, 10 - g, 2 - g, 13 + g, 8 + g, 1.5 + g)  # capsule


def draw_design(size, flat):
    """Returns the design on the supersampled canvas; flat uses only 16-colour paints."""
    p = Painter(flat)
    p.rect(TILE, 0, 0, GRID, GRID, 3)
    row_radius = 0 if size <= 16 else 0.5
    for y in (3, 6, 9, 12):
        p.rect(BULLET, 2, y, 3, y + 1, row_radius)
        p.rect(ROW, 4, y, 8, y + 1, row_radius)
    draw_microphone(p, size, TILE, 1)  # a margin of tile colour parts the microphone from the rows
    draw_microphone(p, size, MIC, 0)
    if size > 16:
        p.rect(MIC_SIDE, 10, 2, 13, 8, 1.5)  # the capsule in shade, then its lit side
        p.rect(MIC, 10, 2, 12.25, 8, 1.5)
        for y in (3.5, 5, 6.5):
            p.rect(GRILLE, 10.75, y, 12.25, y + 0.5, 0.25)
    return p.image


@functools.cache
def smooth(size):
    """True-colour image: the supersampled drawing averaged down, with its soft edges."""
    return draw_design(size, flat=False).resize((size, size), Image.BOX)


def crisp(size):
    """16-colour image: each pixel takes the paint that covers most of it, so edges stay hard."""
    big = draw_design(size, flat=True)
    step = CANVAS // size
    out = Image.new("RGBA", (size, size))
    for y in range(size):
        for x in range(size):
            block = big.crop((x * step, y * step, (x + 1) * step, (y + 1) * step))
            out.putpixel((x, y), max(block.getcolors(step * step))[1])
    return out


def row_bytes(width, bits):
    return (width * bits + 31) // 32 * 4


def pack_rows(rows, bits):
    """Packs rows of pixel values (top row first) into bottom-up DIB rows padded to 4 bytes."""
    data = bytearray()
    for row in reversed(rows):
        packed = bytearray(row_bytes(len(row), bits))
        for x, value in enumerate(row):
            bit = x * bits
            packed[bit // 8] |= value << (8 - bits - bit % 8)
        data += packed
    return bytes(data)


def pixel_rows(image):
    w, h = image.size
    return [[image.getpixel((x, y)) for x in range(w)] for y in range(h)]


def info_header(size, bits, image_bytes):
    # BITMAPINFOHEADER; the height covers the colour image and the mask stacked.
    return struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, bits, 0, image_bytes, 0, 0, 0, 0)


def indexed_dib(indices, bits, palette):
    """Pixels as colour-table indices, None where transparent. Transparent pixels get index 0,
    black, so that the mask's XOR leaves the background as it is."""
    colours = [[0 if i is None else i for i in row] for row in indices]
    mask = [[1 if i is None else 0 for i in row] for row in indices]
    pixels = pack_rows(colours, bits) + pack_rows(mask, 1)
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    table += bytes(4 * (1 << bits) - len(table))
    return info_header(len(indices), bits, len(pixels)) + table + pixels


def sixteen_colour_dib(image):
    lookup = {colour: i for i, colour in enumerate(VGA_PALETTE)}
    indices = [[None if a < 128 else lookup[(r, g, b)] for r, g, b, a in row]
               for row in pixel_rows(image)]
    return indexed_dib(indices, 4, VGA_PALETTE)


def eight_bit_dib(image):
    """Black first (for transparent pixels), then up to 255 colours chosen for this image."""
    rows = pixel_rows(image)
    opaque = [px[:3] for row in rows for px in row if px[3] >= 128]
    strip = Image.new("RGB", (len(opaque), 1))
    strip.putdata(opaque)
    quantised = strip.quantize(colors=255, method=Image.Quantize.MEDIANCUT,
                               dither=Image.Dither.NONE)
    chosen = quantised.getpalette()[:3 * 255]
    palette = [(0, 0, 0)] + [tuple(chosen[i:i + 3]) for i in range(0, len(chosen), 3)]
    shifted = iter(i + 1 for i in quantised.getdata())
    indices = [[None if px[3] < 128 else next(shifted) for px in row] for row in rows]
    return indexed_dib(indices, 8, palette)


def true_colour_dib(image):
    """BGRA rows; fully transparent pixels are zero and masked, the rest is left to the alpha."""
    rows = pixel_rows(image)
    colour = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            colour += bytes((b, g, r, a)) if a else bytes(4)
    mask = [[1 if px[3] == 0 else 0 for px in row] for row in rows]
    pixels = bytes(colour) + pack_rows(mask, 1)
    return info_header(image.width, 32, len(pixels)) + pixels


def make_image(size, bits):
    if bits == 4:
        return sixteen_colour_dib(crisp(size))
    if bits == 8:
        return eight_bit_dib(smooth(size))
    return true_colour_dib(smooth(size))


def ico_file(images):
    """ICONDIR, one 16-byte entry per image (colour count 16 only for 16-colour images), then
    the images."""
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries = b""
    for (size, bits), dib in images:
        entries += struct.pack("<BBBBHHII", size, size, 16 if bits == 4 else 0, 0, 1, bits,
                               len(dib), offset)
        offset += len(dib)
    return header + entries + b"".join(dib for _, dib in images)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_icon.py OUTPUT.ico")
    target = sys.argv[1]
    images = [((size, bits), make_image(size, bits)) for size, bits in IMAGES]
    temporary = target + ".tmp"
    with open(temporary, "wb") as out:
        out.write(ico_file(images))
    os.replace(temporary, target)


if __name__ == "__main__":
    main()
