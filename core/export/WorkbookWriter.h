#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "DetailRows.h"
#include "SongTable.h"

namespace qordale {

// The number of rows that a worksheet holds; a longer list cannot be exported.
inline constexpr int kWorksheetRowLimit = 1048576;

// Sets `utf8` to the UTF-8 form of the GBK text `gbk`; false when the text cannot be converted.
// The core has no code page tables of its own, so the platform supplies this.
using GbkToUtf8 = std::function<bool(std::string_view gbk, std::string& utf8)>;

// How far a write has come. The rows go first; then the library packs what it wrote into
// the zip file, which takes about as long again or longer, and reports the bytes it has
// read back from its temporary files out of about as many as it will read.
struct WorkbookProgress {
    enum class Phase { kRows, kPacking };
    Phase phase;
    std::int64_t done;   // rows written (1, 2, ...), or bytes packed
    std::int64_t total;  // rows to write, or bytes to pack; done == total once, at the end
};

struct WorkbookOptions {
    GbkToUtf8 toUtf8;
    // An existing folder for the library's temporary files, which together grow to about
    // twice the size of the worksheet's XML; empty takes the system's temp folder.
    std::filesystem::path tempFolder;
    // Called on the writing thread, never during another call.
    std::function<void(const WorkbookProgress&)> onProgress;
    // Checked after each row and while packing: once a stop is requested the write ends
    // with kCancelled, leaving no file and no temporary file.
    std::stop_token stop;
};

enum class WorkbookFailure {
    kTooManyRows,  // more rows than a worksheet holds; nothing was written
    kCellText,     // a cell cannot be converted, or is longer than a worksheet cell holds
    kWorkbook,     // the library could not create, fill or save the workbook
    kCancelled,    // the caller asked to stop
};

// What a failure of kWorkbook could not write: the workbook's own file, or a temporary file
// in WorkbookOptions::tempFolder (which a full, missing or unwritable folder fails).
enum class WorkbookPlace { kFile, kTemporaryFolder };

// `what` and `reason` are for the tests and the logs; the platform tells the user from the
// other fields, in its own words.
struct WorkbookError {
    WorkbookFailure kind;
    std::string what;    // the step that failed, naming the cell when one is concerned
    std::string reason;  // why, in the library's or the system's words (English)
    WorkbookPlace place = WorkbookPlace::kFile;
    // The errno value the failure comes down to (ENOSPC for a full disk; EILSEQ for a cell
    // that cannot be converted); 0 when it comes down to none the system knows.
    int systemError = 0;
    std::string cell{};  // for kCellText, the cell as readers name it ("B2")
};

// Both writers create or replace the file at `path`. When writing fails or is stopped,
// whatever was written there is removed, so callers pass a temporary name in the target's
// folder and move it into place on success. Memory stays bounded whatever the row count:
// rows go to a temporary file as they are written.

// Writes every row of `table`, checked or not, as the list holds it: one worksheet, no
// header, list row r at worksheet row r + 1, columns A to E, each cell's text in UTF-8 with
// its bytes kept ("\r\n" included); an empty cell stays empty.
std::optional<WorkbookError> WriteWorkbook(const SongTable& table,
                                           const std::filesystem::path& path,
                                           const WorkbookOptions& options);

// Writes the detail export for people: a bold header row that stays in view (编码, 歌名,
// 歌手, 类别, 语种), then one row per song of `rows`, each value in UTF-8 without its
// trailing "\r\n", in columns wide enough for typical values.
std::optional<WorkbookError> WriteDetailWorkbook(const SongTable& table, DetailRows rows,
                                                 const std::filesystem::path& path,
                                                 const WorkbookOptions& options);

// The least room the temporary files of WriteWorkbook and WriteDetailWorkbook take at once:
// the worksheet's rows as XML, twice over, since the library copies them from one temporary
// file into another before it drops the first. A folder with less room cannot hold the work,
// which can thus be refused before a row is written; one with more may still run out later.
std::uint64_t LeastWorkbookTemporaryBytes(const SongTable& table);
std::uint64_t LeastDetailWorkbookTemporaryBytes(const SongTable& table, DetailRows rows);

}  // namespace qordale
