#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "WorkbookWriter.h"

namespace qordale::test {

// Workbooks are read back with Debian's openpyxl (tests/core/read_xlsx.py), a reader
// independent of the library that wrote them.
struct Workbook {
    int sheets = 0;
    std::map<std::string, std::string> cells;  // "A1" -> the UTF-8 value read back
};
Workbook ReadWorkbook(const std::filesystem::path& file);

// The raw bytes of the first worksheet's XML.
std::string SheetXml(const std::filesystem::path& file);

struct SheetLayout {
    std::string freeze;          // the top-left cell of the scrolling part, "none" when unfrozen
    std::vector<double> widths;  // of columns A to E, as stored; 0 when not set
    std::vector<bool> bold;      // of cells A1 to E1
};
SheetLayout ReadLayout(const std::filesystem::path& file);

std::string Describe(const std::optional<WorkbookError>& error);

// A fresh folder of the test's own, removed with everything in it.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// A small file system at `at`, standing in for a nearly full disk, for as long as this lives.
// It is mounted in a mount namespace of this thread's own, not in a forked child: the core's
// worker threads may hold the allocator's lock at the moment of a fork, and the child would
// wait on it for ever. Without the right to mount, Mounted() is false and the case is skipped.
class SmallDisk {
  public:
    SmallDisk(const std::filesystem::path& at, std::uint64_t bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool Mounted() const { return mounted_; }

  private:
    std::filesystem::path at_;
    bool mounted_ = false;
};

// The files in `folder` that this process holds open, deleted ones included: a temporary
// file the library unlinked at once stays on disk until it is closed.
int OpenFilesIn(const std::filesystem::path& folder);

}  // namespace qordale::test
