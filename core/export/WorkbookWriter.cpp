/*
 * Writes a song table as a one-sheet workbook through LibraryWorkbook, and works out beforehand
 * the least temporary space this takes. The public functions only pick a Layout. For a write,
 * WriteCatching turns exceptions into a WorkbookError, while Write checks the row count, creates
 * the book, adds the header if wanted, then the rows, and saves; the first error ends it. The
 * estimate walks the same rows with the same cell contents and row numbers as the writer, so the
 * two have to change together.
 */
#include "WorkbookWriter.h"

#include "GbkCharacters.h"
#include "WorkbookWriterLibrary.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <exception>
#include <new>
#include <system_error>

namespace qordale {

namespace {

namespace fs = std::filesystem;

using Widths = std::array<double, kSongColumnCount>;

struct Layout {
    DetailRows rows;
    bool forPeople;  // a header row, values without line ends, widths to fit
};

// Column widths count digits of the default font; a double-byte character is about two.
constexpr int kWidestColumn = 60;
constexpr double kPadding = 2;
constexpr int kTypicalPercent = 95;

// Counting stops at the cap, so a very long value costs little. A double-byte character after 59
// single ones makes 61, which the final min brings back to 60; TypicalWidths relies on that, as it
// uses the result as an array index.
int DisplayWidth(std::string_view gbk) {
    int width = 0;
    for (std::size_t at = 0; at < gbk.size() && width < kWidestColumn;) {
        const std::size_t length = GbkCharLength(gbk, at);
        width += static_cast<int>(length);
        at += length;
    }
    return std::min(width, kWidestColumn);
}

// Wide enough for the header and for 95 of 100 values; the longest few would make a
// column too wide to read the others beside it.
Widths TypicalWidths(const SongTable& table, DetailRows rows, int rowCount) {
    // One tally per column of how many values have each width from 0 to 60, so the typical width
    // is found without keeping or sorting the widths.
    std::array<std::array<int, kWidestColumn + 1>, kSongColumnCount> counts{};
    for (int row = 0; row < table.GetRowCount(); ++row) {
        if (!IsDetailRow(table, rows, row))
            continue;
        for (int column = 0; column < kSongColumnCount; ++column) {
            ++counts[column][DisplayWidth(CellContent(table.GetCellText(row, column)))];
        }
    }
    Widths widths{};
    // Rounded up: 100 rows give 95, 10 rows give 10, and no rows give 0, which leaves the width to
    // the header.
    const long long wanted = (static_cast<long long>(rowCount) * kTypicalPercent + 99) / 100;
    for (int column = 0; column < kSongColumnCount; ++column) {
        int width = 0;
        // Climbs until the values no wider than `width` number at least `wanted`. It stays inside
        // the array only because `rowCount` counts the same rows as were tallied above; a larger
        // count could run past the end.
        for (long long seen = counts[column][0]; seen < wanted;) seen += counts[column][++width];
        width = std::max(width, DisplayWidth(kSongColumnNamesGbk[column]));
        // The padding goes in before the cap, so a width of 59 gives 60, not 61.
        widths[column] = std::min<double>(width + kPadding, kWidestColumn);
    }
    return widths;
}

std::optional<WorkbookError> ConvertCell(const WorkbookOptions& options, std::string_view gbk,
                                         int sheetRow, int column, std::string& utf8) {
    if (options.toUtf8(gbk, utf8))
        return std::nullopt;
    const std::string cell = WorksheetCellName(sheetRow, column);
    return WorkbookError{WorkbookFailure::kCellText,
                         "converting cell " + cell + " to UTF-8",
                         "the text is not valid GBK",
                         WorkbookPlace::kFile,
                         EILSEQ,
                         cell};
}

std::optional<WorkbookError> WriteHeader(LibraryWorkbook& book, const SongTable& table,
                                         DetailRows rows, int rowCount,
                                         const WorkbookOptions& options) {
    const Widths widths = TypicalWidths(table, rows, rowCount);
    std::string utf8;
    for (int column = 0; column < kSongColumnCount; ++column) {
        if (auto error = book.SetColumnWidth(column, widths[column]))
            return error;
        if (auto error = ConvertCell(options, kSongColumnNamesGbk[column], 0, column, utf8))
            return error;
        if (auto error = book.WriteText(0, column, utf8, LibraryWorkbook::Style::kBold))
            return error;
    }
    book.FreezeTopRow();
    return std::nullopt;
}

// An error code's errno value, when it is one.
int ErrnoOf(const std::error_code& error) {
    // Other categories number their errors in their own way, as Windows' system codes do, so their
    // values must not pass for errno values.
    return error.category() == std::generic_category() ? error.value() : 0;
}

WorkbookError Cancelled() {
    return WorkbookError{WorkbookFailure::kCancelled, "writing the workbook", "stopped"};
}

std::optional<WorkbookError> WriteRows(LibraryWorkbook& book, const SongTable& table,
                                       const Layout& layout, int rowCount,
                                       const WorkbookOptions& options) {
    std::string utf8;
    // Counts worksheet rows from 0, apart from `row`, and moves on only for songs that are
    // exported, so skipped ones leave no gap: under a header, songs 0 and 2 land on sheet rows 1
    // and 2.
    int sheetRow = layout.forPeople ? 1 : 0;
    for (int row = 0, written = 0; row < table.GetRowCount(); ++row) {
        if (!IsDetailRow(table, layout.rows, row))
            continue;
        if (options.stop.stop_requested())
            return Cancelled();
        for (int column = 0; column < kSongColumnCount; ++column) {
            std::string_view gbk = table.GetCellText(row, column);
            if (layout.forPeople)
                gbk = CellContent(gbk);
            // An empty cell is left out: the library writes nothing for an empty string
            // either, and readers see an absent cell as an empty one.
            if (gbk.empty())
                continue;
            if (auto error = ConvertCell(options, gbk, sheetRow, column, utf8))
                return error;
            if (auto error = book.WriteText(sheetRow, column, utf8, LibraryWorkbook::Style::kPlain))
                return error;
        }
        ++sheetRow;
        // `written` moves on only when there is a callback, since nothing else reads it. The first
        // report says 1 and the last `rowCount`.
        if (options.onProgress)
            options.onProgress({WorkbookProgress::Phase::kRows, ++written, rowCount});
    }
    return std::nullopt;
}

std::optional<WorkbookError> Write(const SongTable& table, const Layout& layout,
                                   const fs::path& path, const WorkbookOptions& options) {
    const int rowCount = CountDetailRows(table, layout.rows);
    // A header takes one of the 1048576 rows, which leaves 1048575 for songs. This comes before
    // the book is created, so a list that is too long touches no file.
    if (rowCount > kWorksheetRowLimit - (layout.forPeople ? 1 : 0)) {
        return WorkbookError{
            WorkbookFailure::kTooManyRows,
            "exporting " + std::to_string(rowCount) +
                (layout.forPeople ? " songs under a header row" : " rows"),
            "a worksheet holds at most " + std::to_string(kWorksheetRowLimit) + " rows"};
    }
    // WriteRows asks for a stop only at a row it exports, so this also covers the time before the
    // first one.
    if (options.stop.stop_requested())
        return Cancelled();

    LibraryWorkbook book;
    fs::path tempFolder = options.tempFolder;
    if (tempFolder.empty()) {
        std::error_code error;
        // The overload with an error code keeps the failure here, where it can be put down to the
        // temporary folder; an exception would reach WriteCatching, which reports the workbook's
        // own file.
        tempFolder = fs::temp_directory_path(error);
        if (error) {
            return WorkbookError{WorkbookFailure::kWorkbook,
                                 "finding the folder for temporary files", error.message(),
                                 WorkbookPlace::kTemporaryFolder, ErrnoOf(error)};
        }
    }
    if (auto error = book.Create(path, tempFolder))
        return error;
    // Has to come before WriteRows: rows go out to a temporary file as they are written, so sheet
    // row 0 must precede row 1.
    if (layout.forPeople) {
        if (auto error = WriteHeader(book, table, layout.rows, rowCount, options))
            return error;
    }
    if (auto error = WriteRows(book, table, layout, rowCount, options))
        return error;
    return book.Save(
        [&options](std::int64_t done, std::int64_t total) {
            if (options.onProgress)
                options.onProgress({WorkbookProgress::Phase::kPacking, done, total});
        },
        options.stop);
}

std::optional<WorkbookError> WriteCatching(const SongTable& table, const Layout& layout,
                                           const fs::path& path, const WorkbookOptions& options) {
    // The order of the handlers matters: std::exception is the base of the other two and, placed
    // first, would take their errors and lose the errno value. A filesystem error is a
    // std::system_error, so it keeps its code when that is an errno value.
    try {
        return Write(table, layout, path, options);
    } catch (const std::bad_alloc& e) {
        return WorkbookError{WorkbookFailure::kWorkbook, "writing the workbook", e.what(),
                             WorkbookPlace::kFile, ENOMEM};
    } catch (const std::system_error& e) {
        return WorkbookError{WorkbookFailure::kWorkbook, "writing the workbook", e.what(),
                             WorkbookPlace::kFile, ErrnoOf(e.code())};
    } catch (const std::exception& e) {
        // From the converter, the progress callback, or a path.
        return WorkbookError{WorkbookFailure::kWorkbook, "writing the workbook", e.what()};
    }
}

// What the library writes around a row and around a cell's text in constant memory, at the
// least: <row r="1"></row> and <c r="A1" t="inlineStr"><is><t></t></is></c>, with the row's
// number in both. A text takes no fewer bytes in UTF-8, escaped, than in GBK, up to its first
// NUL, where it ends; the CR of a line end becomes "_x000D_".
constexpr std::uint64_t kLeastRowMarkup = 16;
// Includes the one-letter column name, enough for A to E, but not the row number, whose length
// varies and which LeastRowBytes adds.
constexpr std::uint64_t kLeastCellMarkup = 43;
// "_x000D_" is seven bytes in place of one.
constexpr std::uint64_t kEscapedCrExtra = 6;

// 9 gives 1, 10 gives 2 and 1048576 gives 7.
std::uint64_t DigitsOf(int number) {
    std::uint64_t digits = 1;
    for (; number >= 10; number /= 10) ++digits;
    return digits;
}

// A row without a text is not written at all.
std::uint64_t LeastRowBytes(const SongTable::Cells& cells, int sheetRow) {
    // The markup numbers rows from 1. For a lone cell "abc" on sheet row 0 the number is one
    // digit, so the cell takes 43 + 1 + 3 = 47 bytes and the row 47 + 16 + 1 = 64.
    const std::uint64_t number = DigitsOf(sheetRow + 1);
    std::uint64_t bytes = 0;
    for (std::string_view text : cells) {
        // Without a NUL, find gives npos and the whole text stays. A text that starts with a NUL
        // becomes empty and counts for nothing.
        text = text.substr(0, text.find('\0'));
        if (text.empty())
            continue;
        bytes += kLeastCellMarkup + number + text.size();
        // Only a CR in a closing line end is counted. One elsewhere can only make the real size
        // larger, so the result stays a lower bound.
        if (text.ends_with("\r\n"))
            bytes += kEscapedCrExtra;
    }
    return bytes > 0 ? bytes + kLeastRowMarkup + number : 0;
}

std::uint64_t LeastTemporaryBytes(const SongTable& table, const Layout& layout) {
    std::uint64_t rows = 0;
    int sheetRow = 0;
    if (layout.forPeople) {
        SongTable::Cells header;
        std::copy(kSongColumnNamesGbk.begin(), kSongColumnNamesGbk.end(), header.begin());
        // The header takes sheet row 0 and pushes the songs down by one, as in WriteRows.
        rows += LeastRowBytes(header, sheetRow++);
    }
    SongTable::Cells cells;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        if (!IsDetailRow(table, layout.rows, row))
            continue;
        for (int column = 0; column < kSongColumnCount; ++column) {
            const std::string_view text = table.GetCellText(row, column);
            cells[column] = layout.forPeople ? CellContent(text) : text;
        }
        // The row number moves on even when the row has no text and adds no bytes, because
        // WriteRows also steps past such a row; later numbers would otherwise be counted with too
        // few digits.
        rows += LeastRowBytes(cells, sheetRow++);
    }
    // Just the rows are counted, not the XML around them, which keeps this a least value.
    return 2 * rows;
}

}  // namespace

// The layout has to match WriteWorkbook's, or the estimate would describe another file.
std::uint64_t LeastWorkbookTemporaryBytes(const SongTable& table) {
    return LeastTemporaryBytes(table, {DetailRows::kAll, false});
}

// Likewise tied to WriteDetailWorkbook: `true` adds the header row and counts the values without
// their line ends.
std::uint64_t LeastDetailWorkbookTemporaryBytes(const SongTable& table, DetailRows rows) {
    return LeastTemporaryBytes(table, {rows, true});
}

std::optional<WorkbookError> WriteWorkbook(const SongTable& table, const fs::path& path,
                                           const WorkbookOptions& options) {
    return WriteCatching(table, {DetailRows::kAll, false}, path, options);
}

std::optional<WorkbookError> WriteDetailWorkbook(const SongTable& table, DetailRows rows,
                                                 const fs::path& path,
                                                 const WorkbookOptions& options) {
    return WriteCatching(table, {rows, true}, path, options);
}

}  // namespace qordale
