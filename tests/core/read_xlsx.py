#!/usr/bin/python3
"""Reads a workbook back for the tests with Debian's openpyxl, a reader independent of the
library that wrote it.

  read_xlsx.py cells FILE        "sheets N", then "SHEET CELL TYPE HEX" for every cell that
                                 holds a value: the value in UTF-8, as hex digits
  read_xlsx.py part FILE NAME    the raw bytes of one part of the package
  read_xlsx.py layout FILE       "freeze CELL" (or "freeze none"), then "COLUMN WIDTH BOLD"
                                 for columns A to E: the width set (0 when none) and whether
                                 the first row's cell is bold (1 or 0)

openpyxl 3.0.9 leaves the _xHHHH_ escapes of a text as they are (CR is written as _x000D_),
so texts pass through its own unescape, as a reader that decodes them would.
"""
import sys
import zipfile

from openpyxl import load_workbook
from openpyxl.utils.escape import unescape


def print_cells(path):
    # Read-only mode parses the sheet as it streams, and builds no cell for an absent one.
    workbook = load_workbook(path, read_only=True)
    print("sheets", len(workbook.worksheets))
    for sheet in workbook.worksheets:
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is None:
                    continue
                value = unescape(cell.value) if isinstance(cell.value, str) else str(cell.value)
                print(sheet.title, cell.coordinate, cell.data_type, value.encode("utf-8").hex())


def print_layout(path):
    # Column widths and fonts are only read in the normal mode.
    sheet = load_workbook(path).worksheets[0]
    print("freeze", sheet.freeze_panes or "none")
    for column in "ABCDE":
        dimension = sheet.column_dimensions[column]
        width = dimension.width if dimension.customWidth else 0
        print(column, width, int(bool(sheet[column + "1"].font.b)))


def print_part(path, name):
    with zipfile.ZipFile(path) as package:
        sys.stdout.buffer.write(package.read(name))


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "cells":
        print_cells(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "layout":
        print_layout(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == "part":
        print_part(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)
