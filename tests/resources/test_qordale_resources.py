#!/usr/bin/python3
"""Checks the icon group and the version block that the built qordale.exe carries, with a PE
reader of our own, and cross-checks them with icoutils' wrestool.

Usage: test_qordale_resources.py EXE [unittest arguments, e.g. a test class name]
The environment variable QORDALE_WRESTOOL names wrestool (default: wrestool on the PATH).
"""

import functools
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pe_resources import parse_version_node, read_resources  # noqa: E402

REPO = Path(__file__).resolve().parents[2]
ICON_SOURCES = REPO / "ui" / "resources"

RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16
CHINESE_PRC = 2052
GROUP_ID = 129

# (image id, width and height, colour-count byte, bits per pixel, bytes), in group order.
ICONS = [
    (1, 48, 16, 4, 1640),
    (2, 32, 16, 4, 744),
    (3, 48, 0, 8, 3752),
    (4, 32, 0, 8, 2216),
    (5, 16, 0, 8, 1384),
    (6, 128, 0, 32, 67624),
    (7, 48, 0, 32, 9640),
    (8, 32, 0, 32, 4264),
    (9, 16, 0, 32, 1128),
]

MAKER = "晨音工作室"
STRINGS = [
    ("FileVersion", "1.0.0.0"),
    ("FileDescription", "视易8位编码搜歌文件只将编码导出，支持自定义倍率随机选择与手动筛选，"
     "方便为使用视易的企业快速添加新歌列表。"),
    ("ProductName", "Qordale"),
    ("ProductVersion", "1.0.0.0"),
    ("CompanyName", MAKER),
    ("LegalCopyright", MAKER),
    ("Comments", "后续将增加导出歌曲明细等功能"),
]

EXE = None  # set from the command line


@functools.cache
def resources():
    return read_resources(EXE)


def resource(type_id, name):
    found = [r for r in resources() if (r.type, r.name) == (type_id, name)]
    if len(found) != 1:
        raise AssertionError(f"{len(found)} resources of type {type_id} named {name}")
    return found[0].data


def row_bytes(width, bits):
    return (width * bits + 31) // 32 * 4


def unpack_row(data, width, bits):
    if bits == 32:
        return [tuple(data[4 * x:4 * x + 4]) for x in range(width)]
    per_byte = 8 // bits
    return [data[x // per_byte] >> (8 - bits * (x % per_byte + 1)) & ((1 << bits) - 1)
            for x in range(width)]


class IconImage:
    """An icon resource split into its header fields, colour table, colour rows and mask rows
    (rows bottom-up as stored)."""

    def __init__(self, data):
        (self.header_size, self.width, self.height, self.planes, self.bits, self.compression,
         self.size_image) = struct.unpack_from("<IiiHHII", data, 0)
        self.data_size = len(data)
        size, bits = self.width, self.bits
        table_entries = 1 << bits if bits <= 8 else 0
        table_end = self.header_size + 4 * table_entries
        self.palette = [tuple(data[i:i + 3]) for i in range(self.header_size, table_end, 4)]
        colour_row, mask_row = row_bytes(size, bits), row_bytes(size, 1)
        mask_start = table_end + size * colour_row
        self.pixel_bytes = len(data) - table_end
        self.colours = [unpack_row(data[table_end + y * colour_row:], size, bits)
                        for y in range(size)]
        self.mask = [unpack_row(data[mask_start + y * mask_row:], size, 1) for y in range(size)]

    def pixels(self):
        """(colour as BGR or BGRA, mask bit) for every pixel."""
        for colour_row, mask_row in zip(self.colours, self.mask):
            for colour, masked in zip(colour_row, mask_row):
                yield (self.palette[colour] if self.palette else colour), masked


class ResourceListTest(unittest.TestCase):

    def test_exactly_the_icons_the_group_and_the_version_block_all_in_chinese_prc(self):
        found = sorted((r.type, r.name, r.language) for r in resources())
        expected = sorted([(RT_ICON, i, CHINESE_PRC) for i in range(1, 10)] +
                          [(RT_GROUP_ICON, GROUP_ID, CHINESE_PRC), (RT_VERSION, 1, CHINESE_PRC)])
        self.assertEqual(found, expected)


class IconGroupTest(unittest.TestCase):

    def test_group_lists_the_nine_images_in_order(self):
        group = resource(RT_GROUP_ICON, GROUP_ID)
        self.assertEqual(struct.unpack_from("<HHH", group), (0, 1, len(ICONS)))
        self.assertEqual(len(group), 6 + 14 * len(ICONS))
        entries = [struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i) for i in range(len(ICONS))]
        expected = [(size % 256, size % 256, colours, 0, 1, bits, length, image_id)
                    for image_id, size, colours, bits, length in ICONS]
        self.assertEqual(entries, expected)

    def test_each_image_is_an_uncompressed_dib_with_a_mask(self):
        for image_id, size, _, bits, length in ICONS:
            with self.subTest(image=image_id):
                image = IconImage(resource(RT_ICON, image_id))
                self.assertEqual(image.data_size, length)
                self.assertEqual((image.header_size, image.width, image.height, image.planes,
                                  image.bits, image.compression), (40, size, 2 * size, 1, bits, 0))
                self.assertIn(image.size_image, (0, image.pixel_bytes))
                self.assertEqual(image.pixel_bytes,
                                 size * (row_bytes(size, bits) + row_bytes(size, 1)))

    def test_masked_pixels_are_black_so_the_background_shows(self):
        for image_id, _, _, bits, _ in ICONS:
            with self.subTest(image=image_id):
                for colour, masked in IconImage(resource(RT_ICON, image_id)).pixels():
                    if masked:
                        self.assertEqual(colour, (0,) * len(colour))
                    elif bits == 32:
                        self.assertNotEqual(colour[3], 0, "unmasked pixel with alpha 0")

    def test_every_image_shows_a_drawing(self):
        for image_id, size, _, _, _ in ICONS:
            with self.subTest(image=image_id):
                shown = [c for c, masked in IconImage(resource(RT_ICON, image_id)).pixels()
                         if not masked]
                self.assertGreater(len(shown), size * size // 2)
                self.assertGreaterEqual(len(set(shown)), 4)


class VersionBlockTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.data = resource(RT_VERSION, 1)
        cls.root = parse_version_node(cls.data)

    def test_root_holds_the_fixed_part_and_spans_the_resource(self):
        self.assertEqual((self.root.key, self.root.type, self.root.value_length),
                         ("VS_VERSION_INFO", 0, 52))
        self.assertEqual(struct.unpack_from("<H", self.data)[0], len(self.data))

    def test_fixed_part(self):
        fields = struct.unpack("<13I", self.root.value)
        names = ("signature", "structure version", "file version MS", "file version LS",
                 "product version MS", "product version LS", "flags mask", "flags", "OS",
                 "type", "subtype", "date MS", "date LS")
        expected = (0xFEEF04BD, 0, 0x00010000, 0, 0x00010000, 0, 0, 0, 4, 1, 0, 0, 0)
        self.assertEqual(dict(zip(names, fields)), dict(zip(names, expected)))

    def test_string_file_info_then_var_file_info(self):
        self.assertEqual([(c.key, c.type, c.value_length) for c in self.root.children],
                         [("StringFileInfo", 1, 0), ("VarFileInfo", 1, 0)])

    def test_one_string_table_with_the_strings_in_order(self):
        tables = self.root.children[0].children
        self.assertEqual([(t.key, t.type, t.value_length) for t in tables],
                         [("080404B0", 1, 0)])
        strings = tables[0].children
        self.assertEqual([(s.key, s.value.decode("utf-16-le")) for s in strings],
                         [(key, text + "\0") for key, text in STRINGS])
        for s in strings:
            with self.subTest(key=s.key):
                self.assertEqual(s.type, 1)
                self.assertEqual(s.value_length, len(s.value) // 2, "length counts the NUL")
                self.assertEqual(s.children, [])

    def test_translation_matches_the_string_table(self):
        variables = self.root.children[1].children
        self.assertEqual([(v.key, v.type, v.value_length, v.value) for v in variables],
                         [("Translation", 0, 4, struct.pack("<HH", 0x0804, 0x04B0))])


class WrestoolCrossCheckTest(unittest.TestCase):
    """icoutils reads the resource directory on its own: it must see what our reader sees."""

    def wrestool(self, *arguments):
        tool = os.environ.get("QORDALE_WRESTOOL", "wrestool")
        return subprocess.run([tool, *arguments, EXE], check=True, capture_output=True).stdout

    def test_lists_the_same_resources(self):
        line = re.compile(r"--type=(\d+) --name=(\d+) --language=(\d+) "
                          r"\[(?:type=\w+ )?offset=0x[0-9a-f]+ size=(\d+)\]")
        listed = []
        for text in self.wrestool("-l").decode().splitlines():
            match = line.fullmatch(text)
            self.assertIsNotNone(match, f"unexpected wrestool line: {text}")
            listed.append(tuple(int(field) for field in match.groups()))
        self.assertEqual(sorted(listed),
                         sorted((r.type, r.name, r.language, len(r.data)) for r in resources()))

    def test_extracts_the_same_bytes(self):
        for r in resources():
            with self.subTest(type=r.type, name=r.name):
                self.assertEqual(
                    self.wrestool("-x", "--raw", f"--type={r.type}", f"--name={r.name}",
                                  f"--language={r.language}"), r.data)


class IconFileTest(unittest.TestCase):
    """The build embeds the committed qordale.ico: it must be what make_icon.py draws, and its
    images must be the exe's."""

    def test_committed_icon_is_what_the_generator_draws(self):
        with tempfile.TemporaryDirectory() as folder:
            drawn = Path(folder) / "drawn.ico"
            subprocess.run([sys.executable, ICON_SOURCES / "make_icon.py", drawn], check=True)
            self.assertTrue(drawn.read_bytes() == (ICON_SOURCES / "qordale.ico").read_bytes(),
                            "qordale.ico is stale: run ui/resources/make_icon.py")

    def test_exe_carries_the_committed_images(self):
        ico = (ICON_SOURCES / "qordale.ico").read_bytes()
        for i, (image_id, *_) in enumerate(ICONS):
            with self.subTest(image=image_id):
                length, offset = struct.unpack_from("<II", ico, 6 + 16 * i + 8)
                self.assertTrue(resource(RT_ICON, image_id) == ico[offset:offset + length])


def main():
    global EXE
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    EXE = sys.argv.pop(1)
    unittest.main()


if __name__ == "__main__":
    main()
