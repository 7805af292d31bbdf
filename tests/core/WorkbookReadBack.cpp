/*
 * Reads finished workbooks back by running a Python script as a child process and parsing what it
 * prints, and gives tests their scratch folders, small mounted disks and a count of open files.
 * The readers pass a mode word and the workbook's path to RunReader, which returns the whole
 * output or throws. ScratchFolder and SmallDisk undo their work when destroyed, so a disk mounted
 * inside a scratch folder has to go first.
 */
#include "WorkbookReadBack.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>

#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace qordale::test {

namespace {

namespace fs = std::filesystem;

// Debian's python, whose openpyxl reads the workbooks back; not the python3 first on PATH.
constexpr char kPython[] = "/usr/bin/python3";
const fs::path kReader = fs::path(QORDALE_SOURCE_DIR) / "tests/core/read_xlsx.py";
constexpr char kSheetPart[] = "xl/worksheets/sheet1.xml";

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    // A quote cannot be escaped inside single quotes, so the string is closed, an escaped quote
    // added and the string reopened: it's becomes 'it'\''s'.
    for (char ch : text) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return quoted + "'";
}

std::string RunReader(const std::vector<std::string>& arguments) {
    std::string command = std::string(kPython) + ' ' + Quote(kReader.string());
    for (const std::string& word : arguments) {
        command += ' ';
        command += Quote(word);
    }
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        throw std::runtime_error("cannot start " + command);
    std::string output;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, n);
    }
    if (pclose(pipe) != 0)
        throw std::runtime_error("failed: " + command);
    return output;
}

std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

}  // namespace

Workbook ReadWorkbook(const fs::path& file) {
    std::istringstream lines(RunReader({"cells", file.string()}));
    Workbook workbook;
    std::string word;
    lines >> word >> workbook.sheets;
    std::string sheet, cell, type, line;
    // The extraction above stops before the line end; without this the loop would take the rest of
    // that line for a cell.
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string hex;
        fields >> sheet >> cell >> type >> hex;
        EXPECT_EQ(type, "s") << cell;
        // The key leaves out the sheet, so equal cell names on two sheets would overwrite each
        // other.
        workbook.cells[cell] = FromHex(hex);
    }
    return workbook;
}

std::string SheetXml(const fs::path& file) {
    return RunReader({"part", file.string(), kSheetPart});
}

SheetLayout ReadLayout(const fs::path& file) {
    std::istringstream lines(RunReader({"layout", file.string()}));
    SheetLayout layout;
    std::string word;
    lines >> word >> layout.freeze;
    std::string column;
    double width = 0;
    int bold = 0;
    while (lines >> column >> width >> bold) {
        layout.widths.push_back(width);
        layout.bold.push_back(bold == 1);
    }
    return layout;
}

std::string Describe(const std::optional<WorkbookError>& error) {
    return error ? error->what + ": " + error->reason : "";
}

ScratchFolder::ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "qordale-xlsx-XXXXXX").string();
    // mkdtemp writes the folder's name over the six Xs in place, so it needs a writable string.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a folder in the temp folder");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

SmallDisk::SmallDisk(const fs::path& at, std::uint64_t bytes) : at_(at) {
    fs::create_directories(at);
    const std::string size = "size=" + std::to_string(bytes);
    // The order matters: the thread gets its own mount namespace, its mounts are made private so
    // that the new one does not spread, and then the tmpfs covers `at`. The first failure ends the
    // chain and leaves mounted_ false.
    mounted_ = unshare(CLONE_NEWNS) == 0 &&
               mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               mount("tmpfs", at.c_str(), "tmpfs", 0, size.c_str()) == 0;
}

SmallDisk::~SmallDisk() {
    if (mounted_)
        umount2(at_.c_str(), MNT_DETACH);
}

int OpenFilesIn(const fs::path& folder) {
    // The slash at the end keeps a sibling such as /tmp/ab2 from matching /tmp/ab.
    const std::string prefix = folder.string() + "/";
    int count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const fs::path target = fs::read_symlink(entry.path(), error);
        if (!error && target.string().rfind(prefix, 0) == 0)
            ++count;
    }
    return count;
}

}  // namespace qordale::test
