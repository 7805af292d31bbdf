#!/usr/bin/python3
"""Reads back, with Debian's openpyxl, the workbooks that the wine UI tests left in FOLDER,
each NAME.xlsx beside NAME.expect (written by tests/ui/support/ReadBackFolder.cpp):

  check_left_workbooks.py FOLDER

The values read must be exactly the expected ones, every cell with a value included; the
frozen cell and the bold cells as given. openpyxl 3.0.9 leaves the _xHHHH_ escapes of a
text as they are, so texts pass through its own unescape, as a reader that decodes them
would. Exits non-zero on any difference, or when the folder holds no workbook at all.
"""
import pathlib
import sys

from openpyxl import load_workbook
from openpyxl.utils.escape import unescape


def read_expectation(path):
    freeze, bold, cells = "none", set(), {}
    for line in path.read_text(encoding="ascii").splitlines():
        fields = line.split(" ")
        if fields[0] == "freeze":
            freeze = fields[1]
        elif fields[0] == "bold":
            bold.add(fields[1])
        elif fields[0] == "cell":
            cells[fields[1]] = bytes.fromhex(fields[2] if len(fields) > 2 else "").decode("utf-8")
    return freeze, bold, cells


def check(workbook_path, expectation_path):
    freeze, bold, expected = read_expectation(expectation_path)
    sheet = load_workbook(workbook_path).worksheets[0]
    found = {}
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is not None:
                value = cell.value
                found[cell.coordinate] = unescape(value) if isinstance(value, str) else str(value)
    problems = []
    for cell in sorted(set(found) | set(expected)):
        if found.get(cell) != expected.get(cell):
            problems.append(f"{cell}: read {found.get(cell)!r}, expected {expected.get(cell)!r}")
    if (sheet.freeze_panes or "none") != freeze:
        problems.append(f"frozen at {sheet.freeze_panes}, expected {freeze}")
    for cell in sorted(bold):
        if not sheet[cell].font.b:
            problems.append(f"{cell} is not bold")
    return problems


def main():
    folder = pathlib.Path(sys.argv[1])
    expectations = sorted(folder.glob("*.expect"))
    if not expectations:
        sys.exit(f"no workbook was left in {folder}")
    failed = False
    for expectation in expectations:
        workbook = expectation.with_suffix(".xlsx")
        problems = check(workbook, expectation)
        print(f"{workbook.name}: {'ok' if not problems else 'DIFFERS'}")
        for problem in problems:
            print("  " + problem)
        failed = failed or bool(problems)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
