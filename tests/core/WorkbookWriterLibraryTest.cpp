#include "WorkbookWriterLibrary.h"

#include <gtest/gtest.h>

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

namespace qordale {
namespace {

namespace fs = std::filesystem;
using Phase = WorkbookProgress::Phase;
using test::Describe;

// Enough rows that the packing reads its temporary files many times over.
SongTable ManySongs(int rows) {
    SongTable table;
    for (int row = 0; row < rows; ++row) {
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
        reports_.clear();
        WorkbookOptions options;
        options.toUtf8 = iconv_.Converter();
        options.tempFolder = folder_.Path();
        options.stop = stop_.get_token();
        options.onProgress = [&](const WorkbookProgress& progress) {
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
        EXPECT_EQ(test::OpenFilesIn(folder_.Path()), 0);
        EXPECT_TRUE(fs::is_empty(folder_.Path()));
    }

    test::ScratchFolder folder_;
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
        EXPECT_EQ(rows[i].done, static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(rows[i].total, 20000);
    }
    // Rows first, then packing only; the packing moves on in many steps towards a total it
    // reaches with its last report.
    ASSERT_EQ(reports_.front().phase, Phase::kRows);
    const std::vector<WorkbookProgress> packing = Reports(Phase::kPacking);
    ASSERT_GT(packing.size(), 100u);
    EXPECT_EQ(reports_.size(), rows.size() + packing.size());
    EXPECT_EQ(reports_[rows.size()].phase, Phase::kPacking);
    const std::int64_t total = packing.front().total;
    for (std::size_t i = 0; i < packing.size(); ++i) {
        EXPECT_EQ(packing[i].total, total);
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
    struct StopCase {
        const char* name;
        std::function<bool(const WorkbookProgress&)> stopAt;
    };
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
        stop_ = std::stop_source();
        std::size_t reportsWhenStopped = 0;
        const fs::path file = folder_ / "stopped.xlsx";
        const auto error = Write(table, file, [&](const WorkbookProgress& p, std::stop_source& s) {
            if (!s.stop_requested() && stopCase.stopAt(p)) {
                s.request_stop();
                reportsWhenStopped = reports_.size();
            }
        });
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->kind, WorkbookFailure::kCancelled);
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
    EXPECT_EQ(Reports(Phase::kPacking).size(), 1u);
    ExpectNothingLeft(file);
}

TEST_F(WorkbookLibrary, AWorkbookDroppedUnsavedLeavesNothing) {
    const fs::path file = folder_ / "dropped.xlsx";
    {
        LibraryWorkbook book;
        ASSERT_EQ(Describe(book.Create(file, folder_.Path())), "");
        for (int row = 0; row < 5000; ++row) {
            ASSERT_EQ(Describe(book.WriteText(row, 0, "text", LibraryWorkbook::Style::kPlain)), "");
        }
        EXPECT_EQ(test::OpenFilesIn(folder_.Path()), 1);  // the rows' temporary file
    }
    ExpectNothingLeft(file);
}

TEST_F(WorkbookLibrary, AMissingTemporaryFolderIsNamed) {
    LibraryWorkbook book;
    const auto error = book.Create(folder_ / "out.xlsx", folder_ / "missing");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->what, "finding the folder for temporary files");
    ExpectNothingLeft(folder_ / "out.xlsx");
}

}  // namespace
}  // namespace qordale
