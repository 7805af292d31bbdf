#include "WorkbookWriter.h"

#include "ZipDirectory.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <utility>

namespace qordale {

namespace {

constexpr char kColumnLetters[] = "ABCDE";
constexpr char kSheetPart[] = "xl/worksheets/sheet1.xml";
static_assert(sizeof kColumnLetters - 1 == kSongColumnCount);

std::string CellName(int row, int column) {
    return kColumnLetters[column] + std::to_string(row + 1);
}

// The library leaves the system's reason in errno when a file could not be made or written.
std::string LibraryReason(lxw_error error, int systemError) {
    std::string reason = lxw_strerror(error);
    if (systemError != 0)
        reason += std::string(" (") + std::strerror(systemError) + ")";
    return reason;
}

std::string SystemReason(const char* fallback, int systemError) {
    return systemError != 0 ? std::strerror(systemError) : fallback;
}

bool IsHexDigit(char ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f');
}

// The library writes these control characters as _xHHHH_, so one of them closes a
// preceding "_xHHHH" just as a literal "_" does.
bool IsWrittenAsEscape(char ch) {
    const auto byte = static_cast<unsigned char>(ch);
    return byte < 0x20 && byte != '\t' && byte != '\n';
}

bool IsLiteralEscapeAt(const std::string& text, std::size_t at) {
    if (text.size() - at < 7)
        return false;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        if (!IsHexDigit(text[i]))
            return false;
    }
    return text[at + 6] == '_' || IsWrittenAsEscape(text[at + 6]);
}

// Readers take "_xHHHH_" in a worksheet text for the character HHHH (that is how CR is
// written), and libxlsxwriter 1.1.4 passes such a sequence through as it is. Like Excel, write
// the underscore of a literal one as "_x005F_" so that the text reads back unchanged.
const std::string& EscapeLiteralEscapes(const std::string& text, std::string& scratch) {
    std::size_t at = text.find("_x");
    if (at == std::string::npos)
        return text;
    bool escaped = false;
    std::size_t copied = 0;
    for (; at != std::string::npos; at = text.find("_x", at + 1)) {
        if (!IsLiteralEscapeAt(text, at))
            continue;
        if (!escaped)
            scratch.clear();
        escaped = true;
        scratch.append(text, copied, at - copied);
        scratch += "_x005F";  // the text's own "_" follows and closes it
        copied = at;
    }
    if (!escaped)
        return text;
    scratch.append(text, copied);
    return scratch;
}

// The library cannot drop a workbook unsaved (freeing one leaks its temporary file), so a
// workbook abandoned on an error is saved and its file removed again.
class OpenWorkbook {
  public:
    OpenWorkbook(lxw_workbook* workbook, const std::string& path)
        : workbook_(workbook), path_(path) {}
    OpenWorkbook(const OpenWorkbook&) = delete;
    OpenWorkbook& operator=(const OpenWorkbook&) = delete;
    ~OpenWorkbook() {
        if (workbook_ == nullptr)
            return;
        workbook_close(workbook_);
        std::remove(path_.c_str());
    }

    lxw_workbook* get() const { return workbook_; }
    lxw_error Close() { return workbook_close(std::exchange(workbook_, nullptr)); }

  private:
    lxw_workbook* workbook_;
    const std::string& path_;
};

std::optional<WorkbookError> WriteRows(const SongTable& table, int rowCount, lxw_worksheet* sheet,
                                       const WorkbookOptions& options) {
    std::string utf8;
    std::string scratch;
    const int columnCount = table.GetColumnCount();
    for (int row = 0; row < rowCount; ++row) {
        for (int column = 0; column < columnCount; ++column) {
            // An empty cell is left out: the library writes nothing for an empty string
            // either, and readers see an absent cell as an empty one.
            const std::string_view gbk = table.GetCellText(row, column);
            if (gbk.empty())
                continue;
            if (!options.toUtf8(gbk, utf8)) {
                return WorkbookError{WorkbookFailure::kCellText,
                                     "converting cell " + CellName(row, column) + " to UTF-8",
                                     "the text is not valid GBK"};
            }
            // The library takes a C string, so the text ends at its first NUL, as texts do.
            const std::string& text = EscapeLiteralEscapes(utf8, scratch);
            const lxw_error error =
                worksheet_write_string(sheet, static_cast<lxw_row_t>(row),
                                       static_cast<lxw_col_t>(column), text.c_str(), nullptr);
            if (error != LXW_NO_ERROR) {
                return WorkbookError{error == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED
                                         ? WorkbookFailure::kCellText
                                         : WorkbookFailure::kWorkbook,
                                     "writing cell " + CellName(row, column), lxw_strerror(error)};
            }
        }
        if (options.onRowWritten)
            options.onRowWritten(row + 1);
    }
    return std::nullopt;
}

// libxlsxwriter 1.1.4 checks none of its writes to temporary files: not the rows as they
// go to one, nor their copy into another when the workbook is saved. A full disk would give a
// worksheet cut short without a word, so the rows' file is checked before saving, and the
// saved worksheet must be no shorter than the rows it was copied from.
std::optional<WorkbookError> CheckRowsStored(lxw_worksheet* sheet) {
    errno = 0;
    if (std::fflush(sheet->optimize_tmpfile) == 0 && !std::ferror(sheet->optimize_tmpfile)) {
        return std::nullopt;
    }
    return WorkbookError{WorkbookFailure::kWorkbook, "writing the rows to a temporary file",
                         SystemReason("a write failed; is the disk full?", errno)};
}

std::optional<WorkbookError> CheckSavedSheet(const std::string& path, long rowBytes) {
    const std::optional<std::uint32_t> saved = ZipEntrySize(path, kSheetPart);
    if (!saved) {
        return WorkbookError{WorkbookFailure::kWorkbook, "checking the saved workbook",
                             "its worksheet cannot be found in it"};
    }
    if (rowBytes > 0 && *saved < static_cast<unsigned long>(rowBytes)) {
        return WorkbookError{WorkbookFailure::kWorkbook, "saving the workbook",
                             "the worksheet was cut short; is the disk full?"};
    }
    return std::nullopt;
}

std::optional<WorkbookError> Write(const SongTable& table, const std::string& path,
                                   const WorkbookOptions& options) {
    const int rowCount = table.GetRowCount();
    if (rowCount > kWorksheetRowLimit) {
        return WorkbookError{WorkbookFailure::kTooManyRows,
                             "exporting " + std::to_string(rowCount) + " rows",
                             "a worksheet holds at most 1048576 rows"};
    }

    // Constant memory: each row goes to a temporary file once the next one starts, which
    // the row-by-row walk allows; a million rows otherwise take over a gigabyte.
    lxw_workbook_options libraryOptions{};
    libraryOptions.constant_memory = LXW_TRUE;
    libraryOptions.tmpdir =
        options.tempFolder.empty() ? nullptr : const_cast<char*>(options.tempFolder.c_str());
    lxw_workbook* created = workbook_new_opt(path.c_str(), &libraryOptions);
    if (created == nullptr) {
        return WorkbookError{WorkbookFailure::kWorkbook, "creating the workbook",
                             lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED)};
    }
    OpenWorkbook workbook(created, path);

    errno = 0;
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), nullptr);
    if (sheet == nullptr) {
        return WorkbookError{WorkbookFailure::kWorkbook, "creating the worksheet",
                             SystemReason("its temporary file could not be created", errno)};
    }

    if (auto error = WriteRows(table, rowCount, sheet, options))
        return error;
    if (auto error = CheckRowsStored(sheet))
        return error;
    const long rowBytes = std::ftell(sheet->optimize_tmpfile);  // -1 past 2 GiB: not checked

    errno = 0;
    const lxw_error error = workbook.Close();
    if (error != LXW_NO_ERROR) {
        const int systemError = errno;
        std::remove(path.c_str());
        return WorkbookError{WorkbookFailure::kWorkbook, "saving the workbook",
                             LibraryReason(error, systemError)};
    }
    if (auto error = CheckSavedSheet(path, rowBytes)) {
        std::remove(path.c_str());
        return error;
    }
    return std::nullopt;
}

}  // namespace

std::optional<WorkbookError> WriteWorkbook(const SongTable& table, const std::string& path,
                                           const WorkbookOptions& options) {
    try {
        return Write(table, path, options);
    } catch (const std::exception& e) {
        // From the converter, the progress callback, or memory running out.
        return WorkbookError{WorkbookFailure::kWorkbook, "writing the workbook", e.what()};
    }
}

}  // namespace qordale
