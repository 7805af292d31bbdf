/*
 * Puts a copy of a workbook into the read-back folder, replacing one of the same name, and writes
 * beside it a text file of what it must hold.
 */
#include "ReadBackFolder.h"

#include <windows.h>

#include <filesystem>
#include <fstream>

#include "UiHarness.h"

namespace qordale::test {

namespace {

// Two digits a byte, high half first: 0x4A gives 4 and 10, so "4a". The bytes are read as
// unsigned, since a negative char would index before kDigits. Hex keeps a line break in a value
// from splitting its line.
std::string Hex(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

}  // namespace

void LeaveForReadBack(const std::wstring& workbook, const std::string& name,
                      const ExpectedWorkbook& expected) {
    const std::filesystem::path folder = WindowsPath(QORDALE_READBACK_DIR);
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(workbook, folder / (name + ".xlsx"),
                               std::filesystem::copy_options::overwrite_existing);
    // One fact a line: "freeze A2", "bold A1", "cell A1 <value in UTF-8, as hex>".
    std::ofstream out(folder / (name + ".expect"), std::ios::binary | std::ios::trunc);
    out << "freeze " << expected.freeze << "\n";
    for (const std::string& cell : expected.bold) out << "bold " << cell << "\n";
    for (const auto& [cell, value] : expected.cells)
        out << "cell " << cell << " " << Hex(value) << "\n";
}

}  // namespace qordale::test
