#!/usr/bin/python3
"""Draws the About window's 53 x 80 picture (a microphone over a score of notes) and writes
it as a baseline JFIF 1.02 JPEG at 96 dpi. Run by hand; the build embeds the committed file.

    /usr/bin/python3 ui/art/make_about_picture.py ui/art/about.jpg
"""
import io
import sys

from PIL import Image, ImageDraw

W, H = 53, 80


def draw():
    img = Image.new("RGB", (W, H), (24, 32, 86))
    d = ImageDraw.Draw(img)
    # a soft spotlight behind the microphone
    for r, c in ((30, (40, 52, 120)), (22, (56, 70, 150)), (14, (76, 92, 178))):
        d.ellipse((26 - r, 30 - r, 26 + r, 30 + r), fill=c)
    # staff lines with two notes
    for y in (60, 64, 68, 72, 76):
        d.line((2, y, 50, y), fill=(150, 160, 210))
    d.ellipse((7, 68, 13, 73), fill=(255, 220, 90))
    d.line((13, 70, 13, 58), fill=(255, 220, 90), width=1)
    d.ellipse((38, 62, 44, 67), fill=(255, 220, 90))
    d.line((44, 64, 44, 52), fill=(255, 220, 90), width=1)
    # microphone: grille head, collar, handle
    d.ellipse((16, 8, 36, 30), fill=(205, 210, 222), outline=(90, 95, 110))
    for x in range(19, 35, 3):
        d.line((x, 11, x, 27), fill=(150, 155, 170))
    d.rectangle((19, 29, 33, 33), fill=(120, 40, 60))
    d.polygon([(20, 33), (32, 33), (29, 54), (23, 54)], fill=(60, 62, 72), outline=(30, 30, 36))
    d.ellipse((23, 52, 29, 56), fill=(40, 40, 48))
    return img


def main(path):
    buf = io.BytesIO()
    draw().save(buf, "JPEG", quality=92, dpi=(96, 96), progressive=False, subsampling=0)
    data = bytearray(buf.getvalue())
    # PIL writes JFIF 1.01; the picture is declared as 1.02 (APP0 version bytes follow "JFIF\0").
    at = data.index(b"JFIF\x00") + 5
    data[at:at + 2] = b"\x01\x02"
    with open(path, "wb") as out:
        out.write(data)


if __name__ == "__main__":
    main(sys.argv[1])
