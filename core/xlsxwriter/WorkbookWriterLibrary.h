#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>

#include "WorkbookWriter.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace qordale {

// "A1" for row 0 and column 0: how the library and its readers name a cell.
std::string WorksheetCellName(int row, int column);

// The workbook writer's only contact with libxlsxwriter: one worksheet written row by row
// in constant memory, through the library that scripts/build-xlsxwriter.sh builds. Its uses
// of the library's internals and its workarounds were written against libxlsxwriter 1.1.4,
// which the source checks when it compiles.
class LibraryWorkbook {
  public:
    enum class Style { kPlain, kBold };
    using PackingProgress = std::function<void(std::int64_t done, std::int64_t total)>;

    LibraryWorkbook() = default;
    LibraryWorkbook(const LibraryWorkbook&) = delete;
    LibraryWorkbook& operator=(const LibraryWorkbook&) = delete;
    // Drops a workbook that was not saved: nothing is left on disk.
    ~LibraryWorkbook();

    // Starts a workbook to be saved at `path`, with its temporary files in `tempFolder`,
    // which must exist. Nothing is written at `path` before Save.
    std::optional<WorkbookError> Create(const std::filesystem::path& path,
                                        const std::filesystem::path& tempFolder);
    std::optional<WorkbookError> SetColumnWidth(int column, double width);
    void FreezeTopRow();
    // Cells go in ascending rows and, within a row, ascending columns. The text ends at its
    // first NUL, as the library takes C strings.
    std::optional<WorkbookError> WriteText(int row, int column, const std::string& utf8,
                                           Style style);
    // Packs the workbook into its file. Once `stop` is requested the packing ends early
    // with kCancelled; on every failure the file is removed again.
    std::optional<WorkbookError> Save(const PackingProgress& onPacking,
                                      const std::stop_token& stop);

  private:
    void Drop();
    WorkbookError Stopped() const;  // after removing what the saving wrote

    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* bold_ = nullptr;
    std::filesystem::path path_;
    std::string scratch_;
};

}  // namespace qordale
