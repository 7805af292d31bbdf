#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "SongTable.h"

namespace qordale {

// The number of rows that a worksheet holds; a longer list cannot be exported.
inline constexpr int kWorksheetRowLimit = 1048576;

// Sets `utf8` to the UTF-8 form of the GBK text `gbk`; false when the text cannot be converted.
// The core has no code page tables of its own, so the platform supplies this.
using GbkToUtf8 = std::function<bool(std::string_view gbk, std::string& utf8)>;

struct WorkbookOptions {
    GbkToUtf8 toUtf8;
    // Folder for the library's temporary files, which together grow to about the size of
    // the worksheet's XML; empty leaves the choice to the library (the system's temp folder).
    // Same encoding as the workbook's path.
    std::string tempFolder;
    // Called after each row with the number of rows written so far (1, 2, ... row count).
    std::function<void(int rowsWritten)> onRowWritten;
};

enum class WorkbookFailure {
    kTooManyRows,  // more rows than a worksheet holds; nothing was written
    kCellText,     // a cell cannot be converted, or is longer than a worksheet cell holds
    kWorkbook,     // the library could not create, fill or save the workbook
};

struct WorkbookError {
    WorkbookFailure kind;
    std::string what;    // the step that failed, naming the cell when one is concerned
    std::string reason;  // why, in the library's or the system's words (English)
};

// Writes every row of `table`, checked or not, into a new workbook at `path`: one worksheet,
// no header, list row r at worksheet row r + 1, columns A to E, each cell's text in UTF-8
// with its bytes kept ("\r\n" included); an empty cell stays empty. Memory stays bounded
// whatever the row count: rows go to a temporary file as they are written.
//
// `path` and the temp folder are handed to the C library as they are, so on Windows they are
// in the ANSI code page. The file at `path` is created or replaced; when writing fails,
// whatever was written there is removed, so callers pass a temporary name in the target's
// folder and move it into place on success.
std::optional<WorkbookError> WriteWorkbook(const SongTable& table, const std::string& path,
                                           const WorkbookOptions& options);

}  // namespace qordale
