/*
 * Exports song tables to .xlsx files and checks the cells, the raw sheet XML and the errors of
 * exports that fail. Tables hold GBK, the fixture's converter turns it into UTF-8 during the
 * write, and the cells are compared as UTF-8 after reading back. The fixture's Write also tallies
 * the row reports in progress_, starting afresh with each call. Failures are brought about by
 * missing folders, bad texts, a throwing callback, a file size limit and a small mounted disk.
 */
#include "WorkbookWriter.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "IconvGbkToUtf8.h"
#include "SongTable.h"
#include "WorkbookReadBack.h"

namespace qordale {
namespace {

namespace fs = std::filesystem;
using test::Describe;
using test::ReadWorkbook;
using test::SheetXml;
using test::Workbook;

// GBK of "无内容：" and "请浏览搜歌文件后点分析！", the preset row's texts, and their UTF-8.
constexpr char kPresetCodeGbk[] = "\xce\xde\xc4\xda\xc8\xdd\xa3\xba";
constexpr char kPresetTitleGbk[] =
    "\xc7\xeb\xe4\xaf\xc0\xc0\xcb\xd1\xb8\xe8\xce\xc4\xbc\xfe\xba\xf3\xb5\xe3\xb7\xd6\xce\xf6"
    "\xa3\xa1";
constexpr char kPresetCode[] = "无内容：";
constexpr char kPresetTitle[] = "请浏览搜歌文件后点分析！";

struct Progress {
    int calls = 0;
    bool inOrder = true;  // each call passed one more than the one before
};

class WorkbookWriterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qordale-xlsx-XXXXXX").string();
        // A fatal failure here skips the test's body, yet TearDown still runs, then with an empty
        // folder_.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::optional<WorkbookError> Write(const SongTable& table, const fs::path& file) {
        progress_ = {};
        WorkbookOptions options;
        options.toUtf8 = iconv_.Converter();
        options.tempFolder = folder_.string();
        options.onProgress = [this](const WorkbookProgress& progress) {
            // Packing reports arrive through the same callback; counting them would spoil the
            // comparison of `calls` with the number of rows.
            if (progress.phase != WorkbookProgress::Phase::kRows)
                return;
            // Compared before the count goes up, and a mismatch sticks: after reports 1 and 2 a
            // report of 4 is not 3, so inOrder stays false from then on.
            progress_.inOrder = progress_.inOrder && progress.done == progress_.calls + 1;
            ++progress_.calls;
        };
        return WriteWorkbook(table, file.string(), options);
    }

    fs::path folder_;
    IconvGbkToUtf8 iconv_;
    Progress progress_;
};

SongTable ThreeSongs() {
    SongTable table;
    // 東风破, 周杰伦, 流行, 国语: the title ends in a byte of "|".
    table.AppendRecord({"20001234", "\x96\x7c\xb7\xe7\xc6\xc6", "\xd6\xdc\xbd\xdc\xc2\xd7",
                        "\xc1\xf7\xd0\xd0", "\xb9\xfa\xd3\xef"},
                       "\r\n");
    // 吻别, 张学友, 粤语, with an empty category cell.
    table.AppendRecord(
        {"20005678", "\xce\xc7\xb1\xf0", "\xd5\xc5\xd1\xa7\xd3\xd1", "", "\xd4\xc1\xd3\xef"},
        "\r\n");
    table.AppendRow();  // the blank last row Analyze leaves
    // Indexes count from 0, so this is D2. It is set to no text at all, without the line end that
    // the other cells carry.
    table.SetCellText(1, 3, "");
    table.SetRowChecked(1, 1);
    return table;
}

TEST_F(WorkbookWriterTest, EveryRowLandsInItsCellsWithItsLineEnd) {
    const fs::path file = folder_ / "songs.xlsx";
    ASSERT_EQ(Describe(Write(ThreeSongs(), file)), "");

    const Workbook workbook = ReadWorkbook(file);
    EXPECT_EQ(workbook.sheets, 1);
    const std::map<std::string, std::string> expected = {
        {"A1", "20001234\r\n"}, {"B1", "東风破\r\n"}, {"C1", "周杰伦\r\n"},
        {"D1", "流行\r\n"},     {"E1", "国语\r\n"},   {"A2", "20005678\r\n"},
        {"B2", "吻别\r\n"},     {"C2", "张学友\r\n"}, {"E2", "粤语\r\n"},
    };
    EXPECT_EQ(workbook.cells, expected);  // unchecked and checked rows alike; D2 stays empty
    // The blank third row is reported as well: the reports count rows, not texts.
    EXPECT_EQ(progress_.calls, 3);
    EXPECT_TRUE(progress_.inOrder);
}

TEST_F(WorkbookWriterTest, SheetHoldsCarriageReturnsEscaped) {
    const fs::path file = folder_ / "songs.xlsx";
    ASSERT_EQ(Describe(Write(ThreeSongs(), file)), "");

    const std::string xml = SheetXml(file);
    // An XML parser turns a raw carriage return into a line feed, so it has to be stored as
    // _x000D_ to survive. The line feed can stand as it is, and the > and </t> around the text pin
    // down the whole of it.
    EXPECT_NE(xml.find(">20001234_x000D_\n</t>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find('\r'), std::string::npos);
    EXPECT_EQ(xml.find("r=\"D2\""),
              std::string::npos);  // an empty cell is left out, not written empty
}

TEST_F(WorkbookWriterTest, PresetRowGivesTwoTextsWithoutLineEnd) {
    SongTable table;
    table.AppendRow();
    // SetCellText stores the text alone, unlike AppendRecord, which is given a line end; the
    // expected values therefore have none.
    table.SetCellText(0, 0, kPresetCodeGbk);
    table.SetCellText(0, 1, kPresetTitleGbk);
    const fs::path file = folder_ / "preset.xlsx";
    ASSERT_EQ(Describe(Write(table, file)), "");

    const std::map<std::string, std::string> expected = {{"A1", kPresetCode}, {"B1", kPresetTitle}};
    EXPECT_EQ(ReadWorkbook(file).cells, expected);
    EXPECT_EQ(progress_.calls, 1);
}

TEST_F(WorkbookWriterTest, EmptyTableGivesWorkbookWithoutValues) {
    const fs::path file = folder_ / "empty.xlsx";
    ASSERT_EQ(Describe(Write(SongTable(), file)), "");

    const Workbook workbook = ReadWorkbook(file);
    EXPECT_EQ(workbook.sheets, 1);
    EXPECT_TRUE(workbook.cells.empty());
    EXPECT_EQ(progress_.calls, 0);
}

TEST_F(WorkbookWriterTest, TextsReadBackAsStored) {
    // Texts that look like the escapes readers decode, alone and next to a CR, which the
    // library writes as an escape itself; and a NUL, where a text ends.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"_x000D_", "_x000D_"},
        {"a_x0041_b_x00e9_", "a_x0041_b_x00e9_"},
        {"_x005F\r\n", "_x005F\r\n"},
        {"__x000D__x000D_", "__x000D__x000D_"},
        {"_x00zz_ _X000D_ _x000D", "_x00zz_ _X000D_ _x000D"},
        {"\t<&>\x01\r\n", "\t<&>\x01\r\n"},
        {std::string("ab\0cd", 5), "ab"},
    };
    SongTable table;
    std::map<std::string, std::string> expected;
    for (const auto& [stored, readBack] : cases) {
        // The line end is empty, so the cell holds the case's text and nothing more.
        table.AppendRecord({stored}, "");
        std::string cell = "A";
        // Taken after the append, the row count is the new row's number counted from 1, so the
        // first case lands in A1.
        cell += std::to_string(table.GetRowCount());
        expected[cell] = readBack;
    }
    const fs::path file = folder_ / "texts.xlsx";
    ASSERT_EQ(Describe(Write(table, file)), "");

    EXPECT_EQ(ReadWorkbook(file).cells, expected);
    const std::string xml = SheetXml(file);
    // The literal text _x000D_ would be read as a carriage return. Writing its first underscore as
    // _x005F_ gives _x005F_x000D_, which decodes to the seven characters that were stored.
    EXPECT_NE(xml.find(">_x005F_x000D_</t>"), std::string::npos) << xml;
    // None of these is an escape: zz are not hex digits, the X is a capital, and the last lacks
    // its closing underscore. They go out unchanged.
    EXPECT_NE(xml.find(">_x00zz_ _X000D_ _x000D</t>"), std::string::npos) << xml;
}

TEST_F(WorkbookWriterTest, TwoExportsInARowEachWriteTheirOwnRows) {
    SongTable table = ThreeSongs();
    const fs::path first = folder_ / "first.xlsx";
    ASSERT_EQ(Describe(Write(table, first)), "");
    table.Clear();
    table.AppendRecord({"30000001", "x", "y", "z", "w"}, "\r\n");
    const fs::path second = folder_ / "second.xlsx";
    ASSERT_EQ(Describe(Write(table, second)), "");

    // One and not four, because Write resets progress_ before each export.
    EXPECT_EQ(progress_.calls, 1);
    EXPECT_TRUE(progress_.inOrder);
    const Workbook firstBook = ReadWorkbook(first);
    // Five cells from the first song and four from the second, whose D2 is empty. The first file
    // is read after the second export, to show that this left it alone.
    EXPECT_EQ(firstBook.cells.size(), 9u);
    EXPECT_EQ(firstBook.cells.at("A2"), "20005678\r\n");
    const std::map<std::string, std::string> expected = {
        {"A1", "30000001\r\n"}, {"B1", "x\r\n"}, {"C1", "y\r\n"}, {"D1", "z\r\n"}, {"E1", "w\r\n"}};
    EXPECT_EQ(ReadWorkbook(second).cells, expected);
}

TEST_F(WorkbookWriterTest, FullWorksheetIsWrittenAndOneRowMoreIsRefused) {
    SongTable table;
    table.Reserve(kWorksheetRowLimit + 1, 16);
    for (int r = 0; r < kWorksheetRowLimit; ++r) table.AppendRow();
    // The last row has index 1048575 and column 4 is the fifth, which makes this cell E1048576.
    table.SetCellText(kWorksheetRowLimit - 1, 4, "last");
    const fs::path full = folder_ / "full.xlsx";
    ASSERT_EQ(Describe(Write(table, full)), "");
    EXPECT_EQ(progress_.calls, kWorksheetRowLimit);
    EXPECT_TRUE(progress_.inOrder);
    const std::map<std::string, std::string> expected = {{"E1048576", "last"}};
    EXPECT_EQ(ReadWorkbook(full).cells, expected);

    // The table now has 1048577 rows, one more than a worksheet takes.
    table.AppendRow();
    const fs::path tooLong = folder_ / "too-long.xlsx";
    const auto error = Write(table, tooLong);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind, WorkbookFailure::kTooManyRows);
    EXPECT_EQ(error->what, "exporting 1048577 rows");
    // The refusal comes before the first row is reported, not once the limit is reached.
    EXPECT_EQ(progress_.calls, 0);
    EXPECT_FALSE(fs::exists(tooLong));
}

struct FailureCase {
    const char* name;
    std::string cell;       // written into B2, after a good first row
    const char* subfolder;  // the workbook's folder under the test's, "" for the test's own
    bool throwFromProgress;
    WorkbookFailure kind;
    // `what` must match to the letter, while reasonPart need just occur somewhere in the reason.
    const char* what;
    const char* reasonPart;
};

TEST_F(WorkbookWriterTest, FailuresNameTheStepAndLeaveNoFile) {
    // The bad text is the second field of the second record, hence B2. "ok\xb9" ends in the first
    // byte of a two-byte character, and 32768 characters are one more than a cell may hold.
    const FailureCase cases[] = {
        {"missing folder", "ok", "missing", false, WorkbookFailure::kWorkbook,
         "saving the workbook", "No such file or directory"},
        {"truncated GBK", "ok\xb9", "", false, WorkbookFailure::kCellText,
         "converting cell B2 to UTF-8", "not valid GBK"},
        {"over a cell's length", std::string(32768, 'x'), "", false, WorkbookFailure::kCellText,
         "writing cell B2", "32,767 characters"},
        {"progress callback throws", "ok", "", true, WorkbookFailure::kWorkbook,
         "writing the workbook", "interrupted"},
    };
    for (const FailureCase& failure : cases) {
        SCOPED_TRACE(failure.name);
        SongTable table;
        table.AppendRecord({"first", "row"}, "");
        table.AppendRecord({"second", failure.cell}, "");
        // An empty subfolder adds no level to the path, so "" puts the workbook right in the
        // test's folder.
        const fs::path file = folder_ / failure.subfolder / "out.xlsx";

        // Set up here and not through Write, whose own callback would take the place of the
        // throwing one.
        WorkbookOptions options;
        options.toUtf8 = iconv_.Converter();
        if (failure.throwFromProgress) {
            options.onProgress = [](const WorkbookProgress&) {
                throw std::runtime_error("interrupted");
            };
        }
        const auto error = WriteWorkbook(table, file.string(), options);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->kind, failure.kind);
        EXPECT_EQ(error->what, failure.what);
        EXPECT_NE(error->reason.find(failure.reasonPart), std::string::npos) << error->reason;
        EXPECT_FALSE(fs::exists(file));
    }
}

struct PlaceCase {
    const char* name;
    std::string cell;        // written into B2, after a good first row
    const char* subfolder;   // the workbook's folder under the test's, "" for the test's own
    const char* tempFolder;  // under the test's folder, "" for the test's own
    WorkbookFailure kind;
    WorkbookPlace place;
    // The errno expected, or 0 where the failure has none, as with a text that is too long.
    int systemError;
    const char* cellName;
};

// What the platform tells the user from: the file or the temporary folder, and the errno.
TEST_F(WorkbookWriterTest, FailuresSayWhereTheyLieAndWhatTheyComeDownTo) {
    fs::create_directories(folder_ / "temp");
    // The stream is a temporary that closes at the end of this statement, so the file is there
    // before the first case. Used as a temporary folder it gives ENOTDIR, where a missing one
    // gives ENOENT.
    std::ofstream(folder_ / "a file") << "not a folder";
    const PlaceCase cases[] = {
        {"the workbook's folder missing", "ok", "missing", "temp", WorkbookFailure::kWorkbook,
         WorkbookPlace::kFile, ENOENT, ""},
        {"the temporary folder missing", "ok", "", "gone", WorkbookFailure::kWorkbook,
         WorkbookPlace::kTemporaryFolder, ENOENT, ""},
        {"the temporary folder a file", "ok", "", "a file", WorkbookFailure::kWorkbook,
         WorkbookPlace::kTemporaryFolder, ENOTDIR, ""},
        {"truncated GBK", "ok\xb9", "", "temp", WorkbookFailure::kCellText, WorkbookPlace::kFile,
         EILSEQ, "B2"},
        {"over a cell's length", std::string(32768, 'x'), "", "temp", WorkbookFailure::kCellText,
         WorkbookPlace::kFile, 0, "B2"},
    };
    for (const PlaceCase& failure : cases) {
        SCOPED_TRACE(failure.name);
        SongTable table;
        table.AppendRecord({"first", "row"}, "");
        table.AppendRecord({"second", failure.cell}, "");
        const fs::path file = folder_ / failure.subfolder / "out.xlsx";
        WorkbookOptions options;
        options.toUtf8 = iconv_.Converter();
        options.tempFolder = folder_ / failure.tempFolder;
        const auto error = WriteWorkbook(table, file, options);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->kind, failure.kind) << Describe(error);
        EXPECT_EQ(error->place, failure.place) << Describe(error);
        EXPECT_EQ(error->systemError, failure.systemError) << Describe(error);
        // Filled for failures of one cell's text and empty for those of a folder.
        EXPECT_EQ(error->cell, failure.cellName);
        EXPECT_FALSE(fs::exists(file));
        // Asked of "temp" and not of the test's folder, which holds "a file" throughout.
        EXPECT_TRUE(fs::is_empty(folder_ / "temp"));
    }
}

TEST_F(WorkbookWriterTest, RowsThatCannotBeStoredGiveAnError) {
    // A file size limit stands in for a full disk: writes past it fail, and the library
    // itself would not notice.
    SongTable table;
    // The texts alone come to at least 64 bytes a row with their line ends escaped, so 5000 rows
    // need over 320,000 bytes, well past the limit of 65536.
    for (int r = 0; r < 5000; ++r) {
        table.AppendRecord({"20001234", "title", "singer", "pop", "zh"}, "\r\n");
    }
    const fs::path file = folder_ / "limited.xlsx";
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    // Only the soft limit is lowered; with the hard limit untouched, the old value can be put back
    // without special rights.
    limited.rlim_cur = 64 * 1024;
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with EFBIG instead, so it has to be set before the limit.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const auto error = Write(table, file);
    // Limit and handler are restored before the checks, since a failing ASSERT returns at once and
    // would leave them in force for the tests that follow.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind, WorkbookFailure::kWorkbook);
    EXPECT_EQ(error->what, "writing the rows to a temporary file");
    EXPECT_NE(error->reason.find("File too large"), std::string::npos) << error->reason;
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(error->place, WorkbookPlace::kTemporaryFolder);
    EXPECT_EQ(error->systemError, EFBIG);
    // At the first row that could not be stored, not after the last one.
    EXPECT_LT(progress_.calls, 1000);
}

TEST_F(WorkbookWriterTest, WorksheetCutShortWhenSavingGivesAnError) {
    // A small file system stands in for a nearly full disk: room for the rows, not for the
    // copy the library makes of them when saving.
    std::optional<WorkbookError> error;
    // Carried out of the block, because the file can be looked for only while the disk is mounted.
    bool leftBehind = false;
    {
        // Mounted over the test's whole folder, so workbook and temporary files share its
        // 3,145,728 bytes. Rows of about 2 MB fit, but a second 2 MB for their copy does not.
        const test::SmallDisk disk(folder_, 3 << 20);
        if (!disk.Mounted())
            GTEST_SKIP() << "no right to mount a file system";
        SongTable table;  // about 2 MB of rows
        for (int r = 0; r < 5000; ++r) {
            table.AppendRecord({"20001234", "title", "singer", "pop", "zh"}, "\r\n");
        }
        const fs::path file = folder_ / "cut.xlsx";
        error = Write(table, file);
        leftBehind = fs::exists(file);
    }

    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind, WorkbookFailure::kWorkbook);
    EXPECT_EQ(error->what, "saving the workbook");
    EXPECT_NE(error->reason.find("cut short"), std::string::npos) << Describe(error);
    EXPECT_FALSE(leftBehind);
    // The step that fails is the saving, yet the place is the temporary folder, since that is
    // where the copy ran out of room.
    EXPECT_EQ(error->place, WorkbookPlace::kTemporaryFolder);
    EXPECT_EQ(error->systemError, ENOSPC);
}

}  // namespace
}  // namespace qordale
