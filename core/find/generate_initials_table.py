#!/usr/bin/env python3
"""Writes the C++ tables of what GBK's double-byte characters count as when songs are found.

usage: generate_initials_table.py <unicode-data folder> <output.cpp>

The folder is that of Debian's unicode-data (/usr/share/unicode): Unihan_Readings.txt,
Unihan_Variants.txt and Unihan_NumericValues.txt (each may be .bz2) and UnicodeData.txt.
GBK codes are decoded the way GB18030 does (Python's gb18030 codec), which unlike CPython's
gbk codec also decodes the Extension A ideographs at FE55-FEA0.

Readings. The fields of modern usage decide a character's initials: kMandarin, the modern
dictionaries kXHC1983 and kTGHZ2013, and the frequency list kHanyuPinlu, together with those
of its simplified forms (kSimplifiedVariant): kMandarin gives one reading only, and the
dictionaries leave out most traditional forms, so without them 长 would read zhǎng alone and
長 lack cháng. kHanyuPinyin, which lists the readings of a large classical dictionary (大 tài,
是 tí, 惊 liáng), only serves a character that the modern fields give no reading; a character
that even it gives none takes those of its semantic variants (﨑 those of 崎). A character with
several readings gets the initial of each.

Other characters. A compatibility ideograph takes the readings of the unified ideograph it
normalises to, as well as its own. An ideographic number (〇) reads as the ideograph that
Unihan gives the same value as its primary numeric one (零). Full-width letters and digits
count as their ASCII forms, and Latin letters with accents (pinyin's ā á ǎ à ü ê ń ...) as the
letter their canonical decomposition starts with; ɑ and ɡ, which have none, as the letter
their name (or Unicode 1.0 name) calls them the script form of.
"""

import bz2
import os
import re
import sys
import unicodedata

LEADS = range(0x81, 0xFF)
TRAILS = range(0x40, 0xFF)  # 0x7F is no trail byte; it stays a zero entry of the grids
HANZI_BIT = 1 << 31
GROUP_COUNT = 12  # letter groups per signature position after the first (see PinyinInitials.h)

MODERN_FIELDS = ("kMandarin", "kXHC1983", "kTGHZ2013", "kHanyuPinlu")
CLASSICAL_FIELD = "kHanyuPinyin"


def open_text(folder, name):
    for candidate, opener in ((name + ".bz2", bz2.open), (name, open)):
        path = os.path.join(folder, candidate)
        if os.path.exists(path):
            return opener(path, "rt", encoding="utf-8")
    raise SystemExit(f"{name}(.bz2) not found in {folder}")


def read_unihan(folder, name, fields):
    """{code point: {field: value}} for the given fields of one Unihan file."""
    values = {}
    with open_text(folder, name) as lines:
        for line in lines:
            if line.startswith("#") or not line.strip():
                continue
            code, field, value = line.rstrip("\n").split("\t", 2)
            if field in fields:
                values.setdefault(int(code[2:], 16), {})[field] = value
    return values


def parse_readings(field, value):
    if field == "kMandarin":
        return value.split()
    if field == "kHanyuPinlu":
        return [entry.split("(", 1)[0] for entry in value.split()]  # "lè(283) yuè(54)"
    # "0121.040:cháng 1456.020:zhǎng", "10520.010:dà,dài,tài": locations, then readings
    return [r for entry in value.split() for r in entry.split(":", 1)[1].split(",")]


def code_points(value):
    # "U+5E72 U+4E7E", "U+5D0E<kMorohashi:Z": the code points, without their sources
    return [int(item.split("<", 1)[0][2:], 16) for item in value.split()]


class Readings:
    def __init__(self, folder):
        self.fields = read_unihan(folder, "Unihan_Readings.txt", MODERN_FIELDS + (CLASSICAL_FIELD,))
        self.variants = read_unihan(folder, "Unihan_Variants.txt",
                                    ("kSimplifiedVariant", "kSemanticVariant"))
        numeric = read_unihan(folder, "Unihan_NumericValues.txt", ("kPrimaryNumeric",))
        self.by_number = {int(v["kPrimaryNumeric"]): code for code, v in numeric.items()}
        self.classical_only = 0  # characters read from kHanyuPinyin alone

    def _field_readings(self, code, fields):
        entry = self.fields.get(code, {})
        return {r for field in fields if field in entry for r in parse_readings(field, entry[field])}

    def _variants(self, code, field):
        return [v for v in code_points(self.variants.get(code, {}).get(field, "")) if v != code]

    def modern(self, code):
        found = self._field_readings(code, MODERN_FIELDS)
        for simplified in self._variants(code, "kSimplifiedVariant"):
            found |= self._field_readings(simplified, MODERN_FIELDS)
        return found

    def of(self, codes):
        """The readings of a character known by one or more code points (its own and the
        unified ideograph it normalises to)."""
        found = set().union(*(self.modern(c) for c in codes))
        if found:
            return found
        found = set().union(*(self._field_readings(c, (CLASSICAL_FIELD,)) for c in codes))
        if found:
            self.classical_only += 1
            return found
        for code in codes:
            for variant in self._variants(code, "kSemanticVariant"):
                found |= self.modern(variant)
        return found

    def of_number(self, value):
        code = self.by_number.get(value)
        return self.of([code]) if code is not None else set()


def read_unicode1_names(folder):
    names = {}
    with open_text(folder, "UnicodeData.txt") as lines:
        for line in lines:
            fields = line.split(";")
            if len(fields) > 10 and fields[10]:
                names[int(fields[0], 16)] = fields[10]
    return names


def decode(lead, trail):
    try:
        char = bytes([lead, trail]).decode("gb18030")
    except UnicodeDecodeError:
        return None
    return char if len(char) == 1 else None


def initial_bit(reading):
    # Tone marks and the circumflex of ê come apart under NFD; the letter stays first.
    letter = unicodedata.normalize("NFD", reading)[0].lower()
    if not "a" <= letter <= "z":
        raise SystemExit(f"reading {reading!r} does not start with a letter")
    return 1 << (ord(letter) - ord("a"))


def initials_entry(char, readings):
    if char is None:
        return 0
    name = unicodedata.name(char, "")
    if name.startswith("IDEOGRAPHIC NUMBER"):
        found = readings.of_number(unicodedata.numeric(char))
        is_ideograph = bool(found)
    else:
        is_ideograph = name.startswith(("CJK UNIFIED", "CJK COMPATIBILITY IDEOGRAPH"))
        if not is_ideograph:
            return 0
        unified = unicodedata.normalize("NFC", char)
        found = readings.of(sorted({ord(char), ord(unified)}))
    mask = HANZI_BIT
    for reading in found:
        mask |= initial_bit(reading)
    return mask


SCRIPT_LETTER = re.compile(r"LATIN (SMALL|CAPITAL) LETTER SCRIPT ([A-Z])")


def letter_form(char, unicode1_names):
    """The ASCII letter or digit a character counts as, or None."""
    if char is None:
        return None
    decomposition = unicodedata.decomposition(char)
    if decomposition.startswith("<wide>"):
        ascii_form = unicodedata.normalize("NFKC", char)
        return ascii_form if ascii_form.isascii() and ascii_form.isalnum() else None
    if not (unicodedata.category(char).startswith("L") and
            unicodedata.name(char, "").startswith("LATIN ")):
        return None
    base = unicodedata.normalize("NFD", char)[0]
    if base != char:
        return base if base.isascii() and base.isalpha() else None
    for name in (unicodedata.name(char), unicode1_names.get(ord(char), "")):
        script = SCRIPT_LETTER.fullmatch(name)
        if script:
            return script[2] if script[1] == "CAPITAL" else script[2].lower()
    return None


def letter_groups(grid, count):
    """Spreads the 26 letters over `count` groups of about equal use as initials, largest
    first into the lightest group, so that a group stands in for a letter in a quick test."""
    uses = [0] * 26
    for row in grid:
        for value in row:
            for letter in range(26):
                uses[letter] += (value >> letter) & 1
    totals = [0] * count
    groups = [0] * 26
    for letter in sorted(range(26), key=lambda n: (-uses[n], n)):
        group = min(range(count), key=lambda g: (totals[g], g))
        groups[letter] = group
        totals[group] += uses[letter]
    return groups


def check(grid, forms, readings):
    # A wrong folder or field name gives tables that would still compile.
    with_initials = sum(1 for row in grid for value in row if value & ~HANZI_BIT)
    if with_initials < 20000:
        raise SystemExit(f"only {with_initials} GBK characters have readings: wrong input?")
    if readings.classical_only > 100:
        raise SystemExit(f"{readings.classical_only} characters read from kHanyuPinyin alone: "
                         "are the modern fields missing?")
    expected = set("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")
    if not expected <= {form for row in forms for form in row if form}:
        raise SystemExit("GBK's full-width letters and digits were not all found")


def cpp_table(declaration, rows, format_value, per_line):
    out = [f"{declaration} = {{"]
    for lead, row in zip(LEADS, rows):
        out.append(f"    {{  // lead 0x{lead:02X}")
        for start in range(0, len(row), per_line):
            out.append("        " + " ".join(format_value(v) for v in row[start:start + per_line]))
        out.append("    },")
    return out + ["};", ""]


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    folder = sys.argv[1]
    readings = Readings(folder)
    unicode1_names = read_unicode1_names(folder)
    chars = [[decode(lead, trail) if trail != 0x7F else None for trail in TRAILS] for lead in LEADS]
    grid = [[initials_entry(char, readings) for char in row] for row in chars]
    forms = [[letter_form(char, unicode1_names) for char in row] for row in chars]
    check(grid, forms, readings)

    # The letter forms lie in a few lead rows: only those get a row of the table.
    form_leads = [i for i, row in enumerate(forms) if any(row)]
    form_rows = [0] * len(LEADS)
    for number, i in enumerate(form_leads, start=1):
        form_rows[i] = number

    out = [
        "// Generated by core/find/generate_initials_table.py from Unicode's data (Unihan,",
        "// UnicodeData.txt); do not edit.",
        '#include "LetterForms.h"',
        '#include "PinyinInitials.h"',
        "",
        "namespace qordale {",
        "",
    ]
    out += cpp_table(f"const std::uint32_t kGbkInitials[{len(LEADS)}][{len(TRAILS)}]", grid,
                     lambda v: f"0x{v:08X},", 8)
    out.append(f"const std::uint16_t kInitialGroupBits[26] = {{  // {GROUP_COUNT} groups")
    out.append("    " + " ".join(f"0x{1 << g:03X}," for g in letter_groups(grid, GROUP_COUNT)))
    out += ["};", ""]
    out.append(f"const std::uint8_t kGbkLetterFormRows[{len(LEADS)}] = {{")
    for start in range(0, len(form_rows), 16):
        out.append("    " + " ".join(f"{n}," for n in form_rows[start:start + 16]))
    out += ["};", ""]
    out.append(f"const char kGbkLetterForms[{len(form_leads)}][{len(TRAILS)}] = {{")
    for i in form_leads:
        out.append(f"    {{  // lead 0x{LEADS[i]:02X}")
        row = forms[i]
        for start in range(0, len(row), 16):
            out.append("        " + " ".join(f"'{f}'," if f else "0," for f in row[start:start + 16]))
        out.append("    },")
    out += ["};", "", "}  // namespace qordale", ""]
    with open(sys.argv[2], "w", encoding="ascii", newline="\n") as file:
        file.write("\n".join(out))


if __name__ == "__main__":
    main()
