#pragma once

#include <map>
#include <string>
#include <vector>

namespace qordale::test {

// A program under wine can start python but can neither wait for it nor learn its exit
// code, so workbooks are read back with openpyxl by a native ctest step after the wine tests
// (tests/ui/check_left_workbooks.py): a test leaves each workbook with what it must hold in
// the folder that step reads.
struct ExpectedWorkbook {
    std::map<std::string, std::string> cells;  // every cell with a value: "A1" -> UTF-8
    std::string freeze = "none";               // the first cell that scrolls, as "A2"
    std::vector<std::string> bold;             // cells that must be bold
};

void LeaveForReadBack(const std::wstring& workbook, const std::string& name,
                      const ExpectedWorkbook& expected);

}  // namespace qordale::test
