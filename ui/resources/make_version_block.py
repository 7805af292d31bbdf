#!/usr/bin/python3
"""Writes the raw bytes of the version resource (VS_VERSIONINFO) from a JSON description.

windres's VERSIONINFO statement always stores the structure version as 0x00010000; building the
block here lets the description set every field. Layout as in Microsoft's VS_VERSIONINFO,
StringFileInfo, StringTable, String, VarFileInfo and Var documentation, and as windres lays it
out: each node is wLength, wValueLength, wType, its UTF-16 key with NUL, padding to 4 bytes, its
value, then its children with padding to 4 bytes between them.

Usage: make_version_block.py DESCRIPTION.json OUTPUT.bin
"""

import json
import os
import struct
import sys

FIXED_SIGNATURE = 0xFEEF04BD
TYPE_BINARY = 0
TYPE_TEXT = 1


def pad4(data):
    return data + bytes(-len(data) % 4)


def utf16z(text):
    return (text + "\0").encode("utf-16-le")


def node(key, value_type, value=b"", value_length=0, children=()):
    """One node; its wLength covers its last child but not the padding after it."""
    data = pad4(struct.pack("<HHH", 0, value_length, value_type) + utf16z(key)) + value
    if children:
        data = pad4(data) + b"".join(pad4(child) for child in children[:-1]) + children[-1]
    return struct.pack("<H", len(data)) + data[2:]


def version_number(parts):
    if len(parts) != 4 or not all(isinstance(p, int) and 0 <= p <= 0xFFFF for p in parts):
        raise ValueError(f"a version needs four numbers from 0 to 65535, not {parts}")
    return (parts[0] << 16 | parts[1]), (parts[2] << 16 | parts[3])


def fixed_file_info(fixed):
    file_ms, file_ls = version_number(fixed["file_version"])
    product_ms, product_ls = version_number(fixed["product_version"])
    date = fixed["file_date"]
    return struct.pack("<13I", FIXED_SIGNATURE, fixed["struct_version"], file_ms, file_ls,
                       product_ms, product_ls, fixed["file_flags_mask"], fixed["file_flags"],
                       fixed["file_os"], fixed["file_type"], fixed["file_subtype"], date >> 32,
                       date & 0xFFFFFFFF)


def string_node(key, text):
    # A NUL inside a value would cut it short for every reader.
    if "\0" in key or "\0" in text:
        raise ValueError(f"the string {key!r} holds a NUL character")
    value = utf16z(text)
    return node(key, TYPE_TEXT, value, len(value) // 2)


def translation(table_key):
    """The language and code page that the string table's key names (e.g. 080404B0)."""
    if len(table_key) != 8:
        raise ValueError(f"a string table key is 8 hex digits, not {table_key!r}")
    language, code_page = int(table_key[:4], 16), int(table_key[4:], 16)
    return struct.pack("<HH", language, code_page)


def version_block(description):
    table_key = description["string_table"]
    strings = [string_node(key, text) for key, text in description["strings"]]
    string_file_info = node("StringFileInfo", TYPE_TEXT,
                            children=[node(table_key, TYPE_TEXT, children=strings)])
    value = translation(table_key)
    var_file_info = node("VarFileInfo", TYPE_TEXT,
                         children=[node("Translation", TYPE_BINARY, value, len(value))])
    fixed = fixed_file_info(description["fixed"])
    return node("VS_VERSION_INFO", TYPE_BINARY, fixed, len(fixed),
                [string_file_info, var_file_info])


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_version_block.py DESCRIPTION.json OUTPUT.bin")
    source, target = sys.argv[1:]
    try:
        with open(source, encoding="utf-8") as f:
            block = version_block(json.load(f))
    except KeyError as error:
        sys.exit(f"{source}: the description lacks {error}")
    except (OSError, ValueError, TypeError) as error:
        sys.exit(f"{source}: cannot make the version block: {error}")
    temporary = target + ".tmp"
    with open(temporary, "wb") as out:
        out.write(block)
    os.replace(temporary, target)


if __name__ == "__main__":
    main()
