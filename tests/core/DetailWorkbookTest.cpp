/*
 * Writes song tables to .xlsx files in a scratch folder and reads them back to compare cells,
 * layout and the number of progress reports. The fixture's Write supplies the converter, temporary
 * folder and progress counter; an empty text from Describe means that it succeeded. Expected cells
 * are a map from cell address to UTF-8 value, which SheetWith builds on top of the header cells.
 * The maps are compared whole, so a surplus cell fails a test just as a missing one does.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "DetailRows.h"
#include "IconvGbkToUtf8.h"
#include "SongTable.h"
#include "WorkbookReadBack.h"
#include "WorkbookWriter.h"

namespace qordale {
namespace {

namespace fs = std::filesystem;
using test::Describe;
using test::ReadLayout;
using test::ReadWorkbook;

const std::map<std::string, std::string> kHeaderCells = {
    {"A1", "编码"}, {"B1", "歌名"}, {"C1", "歌手"}, {"D1", "类别"}, {"E1", "语种"}};

class DetailWorkbook : public ::testing::Test {
  protected:
    std::optional<WorkbookError> Write(const SongTable& table, DetailRows rows,
                                       const fs::path& file) {
        // Starting from zero lets a test call Write more than once and read the count of the
        // latest call alone.
        rowReports_ = 0;
        WorkbookOptions options;
        // The converter keeps a pointer to iconv_, which as a member outlives the call.
        options.toUtf8 = iconv_.Converter();
        options.tempFolder = folder_.Path();
        options.onProgress = [this](const WorkbookProgress& progress) {
            // The comparison adds 1 for a report of the rows phase and 0 for other phases. The
            // tests expect one such report per song written and none for the header.
            rowReports_ += progress.phase == WorkbookProgress::Phase::kRows;
        };
        return WriteDetailWorkbook(table, rows, file, options);
    }

    test::ScratchFolder folder_;
    IconvGbkToUtf8 iconv_;
    int rowReports_ = 0;
};

// 吻别 by 张学友 (粤语), a title with a line break of its own, and a row without a singer.
SongTable ThreeSongs() {
    SongTable table;
    table.AppendRecord(
        {"20001234", "\xce\xc7\xb1\xf0", "\xd5\xc5\xd1\xa7\xd3\xd1", "pop", "\xd4\xc1\xd3\xef"},
        "\r\n");
    // Unlike the text export, the workbook keeps this inner CR LF; only the record's own line end
    // goes.
    table.AppendRecord({"20005678", "one\r\ntwo", "", "rock", "en"}, "\r\n");
    // This title looks like the escape that xlsx files use for a carriage return. It must come
    // back as these seven characters, not as a control character.
    table.AppendRecord({"20009999", "_x000D_", "s", "c", "l"}, "\r\n");
    return table;
}

// What the sheet holds after the header when it holds the given songs of ThreeSongs().
std::map<std::string, std::string> SheetWith(std::initializer_list<int> songs) {
    // The same songs as in ThreeSongs(), in UTF-8 and indexed by their row there; a change to one
    // list needs the same change in the other.
    static const char* const kValues[][kSongColumnCount] = {
        {"20001234", "吻别", "张学友", "pop", "粤语"},
        {"20005678", "one\r\ntwo", "", "rock", "en"},
        {"20009999", "_x000D_", "s", "c", "l"},
    };
    std::map<std::string, std::string> cells = kHeaderCells;
    // Row 1 is the header. Songs then fill rows without gaps: for {0, 2}, song 2 lands in row 3,
    // so A3 is "20009999".
    int row = 2;
    for (int song : songs) {
        for (int column = 0; column < kSongColumnCount; ++column) {
            const std::string value = kValues[song][column];
            if (!value.empty())  // an empty value leaves its cell out
                cells[std::string(1, "ABCDE"[column]) + std::to_string(row)] = value;
        }
        ++row;
    }
    return cells;
}

TEST_F(DetailWorkbook, HeaderThenEverySongWithoutItsLineEnds) {
    const fs::path file = folder_ / "details.xlsx";
    ASSERT_EQ(Describe(Write(ThreeSongs(), DetailRows::kAll, file)), "");

    const test::Workbook workbook = ReadWorkbook(file);
    EXPECT_EQ(workbook.sheets, 1);
    EXPECT_EQ(workbook.cells, SheetWith({0, 1, 2}));
    EXPECT_EQ(rowReports_, 3);
}

TEST_F(DetailWorkbook, TheHeaderIsBoldAndStaysInView) {
    const fs::path file = folder_ / "details.xlsx";
    ASSERT_EQ(Describe(Write(ThreeSongs(), DetailRows::kAll, file)), "");

    const test::SheetLayout layout = ReadLayout(file);
    // A2 is the first cell that scrolls, which leaves row 1 fixed above it.
    EXPECT_EQ(layout.freeze, "A2");
    EXPECT_EQ(layout.bold, std::vector<bool>(kSongColumnCount, true));
}

TEST_F(DetailWorkbook, CheckedSongsOnlyInFileOrder) {
    SongTable table = ThreeSongs();
    table.SetRowChecked(2, 1);
    table.SetRowChecked(0, 1);
    const fs::path file = folder_ / "checked.xlsx";
    ASSERT_EQ(Describe(Write(table, DetailRows::kChecked, file)), "");

    EXPECT_EQ(ReadWorkbook(file).cells, SheetWith({0, 2}));
    EXPECT_EQ(rowReports_, 2);
}

TEST_F(DetailWorkbook, NoCheckedSongGivesTheHeaderAlone) {
    const fs::path file = folder_ / "none.xlsx";
    ASSERT_EQ(Describe(Write(ThreeSongs(), DetailRows::kChecked, file)), "");
    EXPECT_EQ(ReadWorkbook(file).cells, kHeaderCells);
    EXPECT_EQ(rowReports_, 0);
}

TEST_F(DetailWorkbook, ColumnsFitTypicalValuesNotTheLongestFew) {
    // Twenty songs; a width counts digits, a double-byte character two. Each column gets
    // the width that 95 of 100 values fit in, at least the header's (two characters), plus
    // two for the margins, and at most 60.
    SongTable table;
    for (int row = 0; row < 20; ++row) {
        // One long title in twenty is 5 percent, so the other 19 decide: "吻别" takes 4, plus 2
        // gives 6.
        const std::string title = row == 7 ? std::string(40, 'W') : "\xce\xc7\xb1\xf0";
        // The other columns give 8 + 2 = 10 for the code and 20 + 2 = 22 for the singer. The empty
        // column falls back to its header, 4 + 2 = 6, and 70 + 2 is cut to 60.
        table.AppendRecord({"20001234", title, std::string(20, 'S'), "", std::string(70, 'L')},
                           "\r\n");
    }
    const fs::path file = folder_ / "widths.xlsx";
    ASSERT_EQ(Describe(Write(table, DetailRows::kAll, file)), "");

    // The library stores a width with the pixels of the cell margins added.
    const double expected[kSongColumnCount] = {10, 6, 22, 6, 60};
    const test::SheetLayout layout = ReadLayout(file);
    ASSERT_EQ(layout.widths.size(), static_cast<std::size_t>(kSongColumnCount));
    for (int column = 0; column < kSongColumnCount; ++column) {
        EXPECT_GE(layout.widths[column], expected[column]) << column;
        EXPECT_LT(layout.widths[column], expected[column] + 1) << column;
    }
}

TEST_F(DetailWorkbook, TheHeaderTakesOneOfTheWorksheetsRows) {
    // The limit counts the songs written, not the rows of the list.
    SongTable table;
    table.Reserve(kWorksheetRowLimit + 1, 16);
    // The loop includes the limit itself, so the table has 1048577 rows, one more than a sheet can
    // hold even without a header.
    for (int row = 0; row <= kWorksheetRowLimit; ++row) table.AppendRow();
    table.SetAllChecked(1);
    // Unchecking two rows leaves 1048575 songs, which with the header fill the sheet exactly.
    table.SetRowChecked(0, 0);
    table.SetRowChecked(1, 0);
    // This is the last row of the table. With two rows skipped and the header added, it lands in
    // sheet row 1048576, the final one.
    table.SetCellText(kWorksheetRowLimit, 4, "last");

    const fs::path tooLong = folder_ / "too-long.xlsx";
    const auto error = Write(table, DetailRows::kAll, tooLong);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind, WorkbookFailure::kTooManyRows);
    EXPECT_EQ(error->what, "exporting 1048577 songs under a header row");
    // The refusal must come before any row is reported and leave no file at the target path.
    EXPECT_EQ(rowReports_, 0);
    EXPECT_FALSE(fs::exists(tooLong));

    const fs::path full = folder_ / "full.xlsx";
    ASSERT_EQ(Describe(Write(table, DetailRows::kChecked, full)), "");
    EXPECT_EQ(rowReports_, kWorksheetRowLimit - 1);
    std::map<std::string, std::string> expected = kHeaderCells;
    expected["E1048576"] = "last";
    EXPECT_EQ(ReadWorkbook(full).cells, expected);
}

}  // namespace
}  // namespace qordale
