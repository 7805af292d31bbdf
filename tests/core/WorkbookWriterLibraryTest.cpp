/*
 * Checks what a workbook write reports, and what it leaves on disk when it finishes, is stopped,
 * or runs out of room. The fixture's Write stores each report in reports_ and then hands it to the
 * test's own callback, which may ask for a stop through stop_. Workbooks and temporary files lie
 * under one scratch folder, so a single look there tells whether anything was left. Tests of a
 * full disk mount a small file system over a folder below it, and skip when that is not allowed.
 */
#include "WorkbookWriterLibrary.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <vector>

#include "IconvGbkToUtf8.h"
#include "SongTable.h"
#include "WorkbookReadBack.h"
#include "WorkbookWriter.h"
#include "ZipDirectory.h"

namespace qordale {
namespace {

namespace fs = std::filesystem;
using Phase = WorkbookProgress::Phase;
using test::Describe;

// Enough rows that the packing reads its temporary files many times over.
SongTable ManySongs(int rows) {
    SongTable table;
    for (int row = 0; row < rows; ++row) {
        // Codes run from 20000000 upwards and keep eight digits, so rows take nearly the same room
        // and sizes can be reckoned from their number.
        table.AppendRecord({std::to_string(20000000 + row), "title", "singer", "pop", "zh"},
                           "\r\n");
    }
    return table;
}

class WorkbookLibrary : public ::testing::Test {
  protected:
    // Writes with every report kept; `onReport` may ask to stop.
    std::optional<WorkbookError> Write(
        const SongTable& table, const fs::path& file,
        const std::function<void(const WorkbookProgress&, std::stop_source&)>& onReport = {}) {
        // A test may write more than once; its checks then see the reports of the last write
        // alone.
        reports_.clear();
        WorkbookOptions options;
        options.toUtf8 = iconv_.Converter();
        options.tempFolder = tempFolder_;
        // The token belongs to the stop_ of this moment, so a test that replaces stop_ must do so
        // before calling Write.
        options.stop = stop_.get_token();
        options.onProgress = [&](const WorkbookProgress& progress) {
            // Stored before the callback runs, so the report at which a callback stops or throws
            // is already counted.
            reports_.push_back(progress);
            if (onReport)
                onReport(progress, stop_);
        };
        return WriteDetailWorkbook(table, DetailRows::kAll, file, options);
    }

    std::vector<WorkbookProgress> Reports(Phase phase) const {
        std::vector<WorkbookProgress> chosen;
        for (const WorkbookProgress& report : reports_) {
            if (report.phase == phase)
                chosen.push_back(report);
        }
        return chosen;
    }

    // Nothing of a stopped or failed write may stay: not the workbook, not a temporary file.
    void ExpectNothingLeft(const fs::path& file) {
        EXPECT_FALSE(fs::exists(file));
        // A temporary file that was unlinked but not closed is missing from the folder's listing,
        // so open descriptors are counted as well.
        EXPECT_EQ(test::OpenFilesIn(folder_.Path()), 0);
        EXPECT_TRUE(fs::is_empty(folder_.Path()));
    }

    test::ScratchFolder folder_;
    // Initialised from folder_, which therefore has to be declared before it.
    fs::path tempFolder_ = folder_.Path();  // where Write has the library's temporary files
    IconvGbkToUtf8 iconv_;
    std::stop_source stop_;
    std::vector<WorkbookProgress> reports_;
};

TEST_F(WorkbookLibrary, RowsAreReportedThenThePackingUpToItsEnd) {
    const fs::path file = folder_ / "songs.xlsx";
    ASSERT_EQ(Describe(Write(ManySongs(20000), file)), "");

    const std::vector<WorkbookProgress> rows = Reports(Phase::kRows);
    ASSERT_EQ(rows.size(), 20000u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // `done` counts finished rows from 1: the report at index 0 says 1 and the one at index
        // 19999 says 20000.
        EXPECT_EQ(rows[i].done, static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(rows[i].total, 20000);
    }
    // Rows first, then packing only; the packing moves on in many steps towards a total it
    // reaches with its last report.
    ASSERT_EQ(reports_.front().phase, Phase::kRows);
    const std::vector<WorkbookProgress> packing = Reports(Phase::kPacking);
    ASSERT_GT(packing.size(), 100u);
    // The two counts making up the whole list rules out reports of any further phase.
    EXPECT_EQ(reports_.size(), rows.size() + packing.size());
    EXPECT_EQ(reports_[rows.size()].phase, Phase::kPacking);
    const std::int64_t total = packing.front().total;
    for (std::size_t i = 0; i < packing.size(); ++i) {
        EXPECT_EQ(packing[i].total, total);
        // Two reports in a row may carry the same figure, but it must not fall.
        if (i > 0) {
            EXPECT_GE(packing[i].done, packing[i - 1].done);
        }
        if (i + 1 < packing.size()) {
            EXPECT_LT(packing[i].done, total);
        }
    }
    EXPECT_EQ(packing.back().done, total);
}

TEST_F(WorkbookLibrary, AStopAtAnyPhaseLeavesNothingBehind) {
    // stopAt picks the report at which to ask for the stop; the first report it accepts is the one
    // that counts.
    struct StopCase {
        const char* name;
        std::function<bool(const WorkbookProgress&)> stopAt;
    };
    // The packing's total covers two readings of the rows, first for the copy and then for the
    // zip. With a total of 4000, the stops come at the first report above 1000, within the copy,
    // and at the first above 3000, within the zip.
    const StopCase cases[] = {
        {"at the first row", [](auto& p) { return p.phase == Phase::kRows && p.done == 1; }},
        {"amid the rows", [](auto& p) { return p.phase == Phase::kRows && p.done == 9000; }},
        {"after the last row",
         [](auto& p) { return p.phase == Phase::kRows && p.done == p.total; }},
        {"as the packing starts", [](auto& p) { return p.phase == Phase::kPacking; }},
        {"while copying the rows",
         [](auto& p) { return p.phase == Phase::kPacking && p.done > p.total / 4; }},
        {"while zipping them",
         [](auto& p) { return p.phase == Phase::kPacking && p.done > p.total * 3 / 4; }},
        {"once it is all packed",
         [](auto& p) { return p.phase == Phase::kPacking && p.done == p.total; }},
    };
    const SongTable table = ManySongs(20000);
    for (const StopCase& stopCase : cases) {
        SCOPED_TRACE(stopCase.name);
        // A stop source cannot take its stop back. Without a new one, the second case would be
        // cancelled before its first row.
        stop_ = std::stop_source();
        std::size_t reportsWhenStopped = 0;
        const fs::path file = folder_ / "stopped.xlsx";
        const auto error = Write(table, file, [&](const WorkbookProgress& p, std::stop_source& s) {
            // Some conditions, such as "as the packing starts", accept later reports too. Without
            // the stop_requested() check, a report after the stop would move reportsWhenStopped
            // along and the comparison below would pass regardless.
            if (!s.stop_requested() && stopCase.stopAt(p)) {
                s.request_stop();
                reportsWhenStopped = reports_.size();
            }
        });
        ASSERT_TRUE(error.has_value());
        // This holds even for the stop asked for at the last report, when everything is packed:
        // the result is still a cancellation and the workbook must be gone.
        EXPECT_EQ(error->kind, WorkbookFailure::kCancelled);
        // Shows that the case's condition was met at all; the count includes the stopping report,
        // so a stop at the first row gives 1.
        ASSERT_GT(reportsWhenStopped, 0u);
        EXPECT_EQ(reports_.size(), reportsWhenStopped);  // no work after the stop
        ExpectNothingLeft(file);
    }
}

TEST_F(WorkbookLibrary, AStopBeforeTheStartWritesNothing) {
    stop_.request_stop();
    const fs::path file = folder_ / "never.xlsx";
    const auto error = Write(ManySongs(10), file);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind, WorkbookFailure::kCancelled);
    // The stop was there before Write took its token, so not even one row may be reported.
    EXPECT_TRUE(reports_.empty());
    ExpectNothingLeft(file);
}

TEST_F(WorkbookLibrary, AFailingPackingReportEndsTheWriteWithItsReason) {
    const fs::path file = folder_ / "failed.xlsx";
    const auto error = Write(ManySongs(2000), file, [](const WorkbookProgress& p, auto&) {
        if (p.phase == Phase::kPacking)
            throw std::runtime_error("no room for the bar");
    });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind, WorkbookFailure::kWorkbook);
    EXPECT_EQ(error->reason, "no room for the bar");
    // The callback throws at the first packing report, which Write had already stored, and no
    // second one may follow.
    EXPECT_EQ(Reports(Phase::kPacking).size(), 1u);
    ExpectNothingLeft(file);
}

TEST_F(WorkbookLibrary, AWorkbookDroppedUnsavedLeavesNothing) {
    const fs::path file = folder_ / "dropped.xlsx";
    {
        // The block ends the book's life without a save, so the cleaning up is left to its
        // destructor.
        LibraryWorkbook book;
        ASSERT_EQ(Describe(book.Create(file, folder_.Path())), "");
        for (int row = 0; row < 5000; ++row) {
            ASSERT_EQ(Describe(book.WriteText(row, 0, "text", LibraryWorkbook::Style::kPlain)), "");
        }
        // Counted while the book is alive, to show that there really was a file to clean up.
        EXPECT_EQ(test::OpenFilesIn(folder_.Path()), 1);  // the rows' temporary file
    }
    ExpectNothingLeft(file);
}

TEST_F(WorkbookLibrary, AMissingTemporaryFolderIsNamed) {
    LibraryWorkbook book;
    // The error must come from Create itself, before a row is written.
    const auto error = book.Create(folder_ / "out.xlsx", folder_ / "missing");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->what, "finding the folder for temporary files");
    ExpectNothingLeft(folder_ / "out.xlsx");
}

// A folder too small for the work: the write ends at the first write that fails, says which
// folder could not take it and why, and leaves nothing in either folder.
TEST_F(WorkbookLibrary, AFullTemporaryFolderEndsTheWriteAtTheFirstRowItCannotTake) {
    tempFolder_ = folder_ / "temp";
    const fs::path file = folder_ / "out.xlsx";
    std::optional<WorkbookError> error;
    {
        // 256 << 10 is 262144 bytes, far less than 20000 rows need.
        const test::SmallDisk temp(tempFolder_, 256 << 10);
        if (!temp.Mounted())
            GTEST_SKIP() << "no right to mount a file system";
        error = Write(ManySongs(20000), file);
        // Looked at while the disk is mounted: after the unmount the path shows the empty folder
        // beneath, whatever was left on the disk.
        EXPECT_EQ(test::OpenFilesIn(tempFolder_), 0);
        EXPECT_TRUE(fs::is_empty(tempFolder_));
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind, WorkbookFailure::kWorkbook);
    EXPECT_EQ(error->place, WorkbookPlace::kTemporaryFolder);
    EXPECT_EQ(error->systemError, ENOSPC) << Describe(error);
    EXPECT_EQ(error->what, "writing the rows to a temporary file");
    // The texts of a row take at least 64 bytes: 24 letters and digits, and five line ends written
    // as _x000D_ and a line feed, 8 bytes each. So 262144 bytes hold at most 4096 rows, and fewer
    // with the markup.
    EXPECT_LT(Reports(Phase::kRows).size(), 5000u) << "well before the last of the rows";
    EXPECT_TRUE(Reports(Phase::kPacking).empty());
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(WorkbookLibrary, ATemporaryFolderWithRoomForTheRowsButNotTheirCopyEndsAsTheCopyFails) {
    const SongTable table = ManySongs(20000);
    const fs::path measured = folder_ / "measured.xlsx";
    // This first write has room enough and serves to measure the worksheet's part for the disk
    // size below.
    ASSERT_EQ(Describe(Write(table, measured)), "");
    const std::optional<std::uint32_t> sheet = ZipEntrySize(measured, "xl/worksheets/sheet1.xml");
    ASSERT_TRUE(sheet.has_value());
    fs::remove(measured);

    tempFolder_ = folder_ / "temp";
    const fs::path file = folder_ / "out.xlsx";
    std::optional<WorkbookError> error;
    {
        // One and a half times the part: if it has 4,000,000 bytes the disk has 6,000,000, enough
        // for the rows but not for the 8,000,000 of rows and copy together.
        const test::SmallDisk temp(tempFolder_, *sheet * 3 / 2);
        if (!temp.Mounted())
            GTEST_SKIP() << "no right to mount a file system";
        error = Write(table, file);
        EXPECT_EQ(test::OpenFilesIn(tempFolder_), 0);
        EXPECT_TRUE(fs::is_empty(tempFolder_));
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->place, WorkbookPlace::kTemporaryFolder) << Describe(error);
    EXPECT_EQ(error->systemError, ENOSPC);
    // The whole table was reported, so the failure lies after the rows and not among them.
    EXPECT_EQ(Reports(Phase::kRows).size(), 20000u);
    // The copy reads the rows once and the zip reads them again: it ended within the copy.
    const std::vector<WorkbookProgress> packing = Reports(Phase::kPacking);
    ASSERT_FALSE(packing.empty());
    EXPECT_LT(packing.back().done, packing.back().total / 2);
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(WorkbookLibrary, AFullDiskUnderTheWorkbookIsTheFilesFailure) {
    const fs::path disk = folder_ / "disk";
    const fs::path file = disk / "out.xlsx";
    std::optional<WorkbookError> error;
    {
        // Just the workbook's own folder is small. The temporary files stay in the scratch folder,
        // so the rows and their copy fit and it is the finished file that runs out of room.
        const test::SmallDisk small(disk, 64 << 10);
        if (!small.Mounted())
            GTEST_SKIP() << "no right to mount a file system";
        error = Write(ManySongs(20000), file);
        EXPECT_TRUE(fs::is_empty(disk));
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind, WorkbookFailure::kWorkbook);
    EXPECT_EQ(error->place, WorkbookPlace::kFile) << Describe(error);
    EXPECT_EQ(error->systemError, ENOSPC) << Describe(error);
    EXPECT_EQ(test::OpenFilesIn(folder_.Path()), 0);
    // The scratch folder still contains the mount point itself, so ExpectNothingLeft would fail
    // here; emptiness is asked of `disk` instead.
    EXPECT_TRUE(fs::is_empty(folder_.Path() / "disk"));
}

// The room a temporary folder is asked for before the rows: never more than the work takes
// (or a folder that could hold it would be refused), and no less than half of it, so that a
// folder far too small is refused before the first row.
TEST(WorkbookTemporaryBytes, AtMostWhatTheRowsTakeTwiceAndNotFarBelowIt) {
    SongTable mixed;
    for (int row = 0; row < 3000; ++row) {
        // 東风破 and 周杰伦 in GBK, a text with markup to escape, an empty cell.
        mixed.AppendRecord({std::to_string(20000000 + row), "\x96\x7c\xb7\xe7\xc6\xc6",
                            "\xd6\xdc\xbd\xdc\xc2\xd7", "<R&B>", ""},
                           "\r\n");
        mixed.AppendRow();  // a row with no text, which the library leaves out
        // Each round appends two rows, so songs sit at the even indexes. Of the 6000 rows, 0, 6,
        // 12 and so on are checked, 1000 in all.
        mixed.SetRowChecked(row * 2, row % 3 == 0);
    }
    // The length is passed because a plain literal would already end at its NUL before reaching
    // the table.
    mixed.SetCellText(0, 4, std::string("ab\0cd", 5));  // a text ends at its NUL
    struct BoundCase {
        const char* name;
        std::function<std::optional<WorkbookError>(const WorkbookOptions&, const fs::path&)> write;
        std::uint64_t least;
    };
    // Each bound is worked out from the same table and the same choice of rows as the write it is
    // compared with.
    const BoundCase cases[] = {
        {"every row as it stands",
         [&](const WorkbookOptions& o, const fs::path& f) { return WriteWorkbook(mixed, f, o); },
         LeastWorkbookTemporaryBytes(mixed)},
        {"the checked songs under a header",
         [&](const WorkbookOptions& o, const fs::path& f) {
             return WriteDetailWorkbook(mixed, DetailRows::kChecked, f, o);
         },
         LeastDetailWorkbookTemporaryBytes(mixed, DetailRows::kChecked)},
        {"every song under a header",
         [&](const WorkbookOptions& o, const fs::path& f) {
             return WriteDetailWorkbook(mixed, DetailRows::kAll, f, o);
         },
         LeastDetailWorkbookTemporaryBytes(mixed, DetailRows::kAll)},
    };
    test::ScratchFolder folder;
    IconvGbkToUtf8 iconv;
    for (const BoundCase& bound : cases) {
        SCOPED_TRACE(bound.name);
        WorkbookOptions options;
        options.toUtf8 = iconv.Converter();
        options.tempFolder = folder.Path();
        const fs::path file = folder / "bound.xlsx";
        ASSERT_EQ(Describe(bound.write(options, file)), "");
        // The worksheet's part is the rows with a head and a tail of under 1 KB.
        const std::optional<std::uint32_t> sheet = ZipEntrySize(file, "xl/worksheets/sheet1.xml");
        ASSERT_TRUE(sheet.has_value());
        // Taking off a full 1024 for a head and tail that are smaller makes `rows` slightly too
        // low, which makes the upper check stricter. A part of 2,001,024 bytes gives 2,000,000, so
        // the bound must lie between 2,000,000 and 4,000,000.
        const std::uint64_t rows = *sheet - 1024;
        EXPECT_LE(bound.least, 2 * rows);
        EXPECT_GE(bound.least, rows);
    }
    // A table without rows and one whose single row has no text both need no room, so neither can
    // lead to a refusal.
    EXPECT_EQ(LeastWorkbookTemporaryBytes(SongTable()), 0u);
    SongTable blank;
    blank.AppendRow();
    EXPECT_EQ(LeastWorkbookTemporaryBytes(blank), 0u);
}

}  // namespace
}  // namespace qordale
