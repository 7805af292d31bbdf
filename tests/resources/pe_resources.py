"""Reads a PE file's resources and parses version blocks, independently of the tools that built
them. Layouts from Microsoft's "PE Format" (the .rsrc section) and VS_VERSIONINFO documentation."""

import struct
from typing import NamedTuple


class FormatError(Exception):
    pass


class Resource(NamedTuple):
    type: object  # an int id or a str name
    name: object
    language: int
    code_page: int
    data: bytes


class VersionNode(NamedTuple):
    key: str
    type: int  # 0 binary, 1 text
    value_length: int  # wValueLength as stored
    value: bytes
    children: list


def _u16(data, offset):
    return struct.unpack_from("<H", data, offset)[0]


def _u32(data, offset):
    return struct.unpack_from("<I", data, offset)[0]


class _Image:
    def __init__(self, data):
        if data[:2] != b"MZ":
            raise FormatError("no MZ header")
        pe = _u32(data, 0x3C)
        if data[pe:pe + 4] != b"PE\0\0":
            raise FormatError("no PE signature")
        coff = pe + 4
        section_count = _u16(data, coff + 2)
        optional = coff + 20
        optional_size = _u16(data, coff + 16)
        magic = _u16(data, optional)
        directories = {0x10B: optional + 96, 0x20B: optional + 112}.get(magic)
        if directories is None:
            raise FormatError(f"unknown optional header magic {magic:#x}")
        directory_count = _u32(data, directories - 4)
        if directory_count <= 2:
            raise FormatError("no resource directory entry")
        self.data = data
        self.resource_rva, self.resource_size = struct.unpack_from("<II", data, directories + 16)
        table = optional + optional_size
        self.sections = [struct.unpack_from("<8sIIII", data, table + 40 * i)
                         for i in range(section_count)]

    def offset(self, rva, size):
        """The file offset of size bytes at rva, all inside one section's raw data."""
        for _, virtual_size, address, raw_size, raw_offset in self.sections:
            if address <= rva and rva + size <= address + min(virtual_size, raw_size):
                return raw_offset + rva - address
        raise FormatError(f"{size} bytes at RVA {rva:#x} lie outside every section")


def read_resources(path):
    """Every resource of the file at path, in directory order (type, name, language)."""
    with open(path, "rb") as f:
        image = _Image(f.read())
    if image.resource_rva == 0:
        return []
    base = image.offset(image.resource_rva, image.resource_size)
    data = image.data
    limit = base + image.resource_size

    def entries(offset, of_directories):
        """The (id or name, offset) entries of one directory, whose targets must all be
        directories (type and name levels) or all data entries (language level)."""
        if not (base <= offset and offset + 16 <= limit):
            raise FormatError(f"resource directory at {offset:#x} lies outside its section")
        named, numbered = struct.unpack_from("<HH", data, offset + 12)
        for i in range(named + numbered):
            name, target = struct.unpack_from("<II", data, offset + 16 + 8 * i)
            if bool(target & 0x80000000) != of_directories:
                raise FormatError(f"resource directory at {offset:#x} has a misplaced entry")
            yield entry_name(name), base + (target & 0x7FFFFFFF)

    def entry_name(name):
        if not name & 0x80000000:
            return name
        at = base + (name & 0x7FFFFFFF)
        return data[at + 2:at + 2 + 2 * _u16(data, at)].decode("utf-16-le")

    resources = []
    for type_id, names in entries(base, True):
        for name, languages in entries(names, True):
            for language, leaf in entries(languages, False):
                rva, size, code_page = struct.unpack_from("<III", data, leaf)
                at = image.offset(rva, size)
                resources.append(Resource(type_id, name, language, code_page, data[at:at + size]))
    return resources


def parse_version_node(data, offset=0, end=None):
    """One node of a version block and its children. Every node must start 4-aligned and fit
    inside its parent; the value is wValueLength bytes (binary) or UTF-16 characters (text)."""
    end = len(data) if end is None else end
    if offset % 4 or offset + 6 > end:
        raise FormatError(f"version node at {offset:#x} misplaced")
    length, value_length, value_type = struct.unpack_from("<HHH", data, offset)
    node_end = offset + length
    if node_end > end:
        raise FormatError(f"version node at {offset:#x} runs past its parent")
    key_end = offset + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
        if key_end >= node_end:
            raise FormatError(f"version node key at {offset:#x} has no NUL")
    key = data[offset + 6:key_end].decode("utf-16-le")
    at = _align(key_end + 2)
    value_bytes = value_length * 2 if value_type == 1 else value_length
    value = data[at:at + value_bytes]
    if at + value_bytes > node_end:
        raise FormatError(f"the value of {key!r} runs past its node")
    children = []
    at = _align(at + value_bytes)
    while at < node_end:
        child = parse_version_node(data, at, node_end)
        children.append(child)
        at = _align(at + _u16(data, at))
    return VersionNode(key, value_type, value_length, value, children)


def _align(offset):
    return (offset + 3) & ~3
