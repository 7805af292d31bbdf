// The SSE2 split, and pieces parsed on threads, against the byte-by-byte split on one thread.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "RecordParser.h"
#include "SongFileGenerator.h"

namespace qordale {
namespace {

constexpr ParseMethod kReference = {FieldSplit::Scalar, 1, 0};
const std::pair<const char*, ParseMethod> kOthers[] = {
    {"SSE2", {FieldSplit::Sse2, 1, 0}},
    {"SSE2 on threads", {FieldSplit::Sse2, 4, 1}},
    {"scalar on threads", {FieldSplit::Scalar, 4, 1}},
    {"SSE2 in large pieces", {FieldSplit::Sse2, 3, 4096}},
    {"default", FastestParseMethod()},
};

void ExpectSameTables(const SongTable& expected, const SongTable& actual) {
    ASSERT_EQ(actual.GetRowCount(), expected.GetRowCount());
    for (int row = 0; row < expected.GetRowCount(); ++row) {
        ASSERT_EQ(actual.GetRowChecked(row), 0) << "row " << row;
        for (int column = 0; column < kSongColumnCount; ++column) {
            ASSERT_EQ(actual.GetCellText(row, column), expected.GetCellText(row, column))
                << "row " << row << ", column " << column;
        }
    }
}

// Parses `text` every way and compares with the reference; returns its record count.
int ExpectEveryWayAlike(std::string_view text) {
    SongTable expected;
    const SongTextSummary want = ParseSongText(text, expected, kReference);
    for (const auto& [name, method] : kOthers) {
        SCOPED_TRACE(name);
        SongTable table;
        table.AppendRecord({"stale", "", "", "", ""}, "");
        table.SetAllChecked(1);
        const SongTextSummary got = ParseSongText(text, table, method);
        EXPECT_EQ(got.records, want.records);
        EXPECT_EQ(got.skippedLines, want.skippedLines);
        EXPECT_EQ(got.firstSkippedLine, want.firstSkippedLine);
        EXPECT_EQ(got.tableFull, want.tableFull);
        ExpectSameTables(expected, table);
    }
    return want.records;
}

TEST(RecordParserSplit, EdgeTextsSplitAlikeEveryWay) {
    int records = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Cut short at every length near a block's end, where the last block is padded.
        const std::string text = GenerateEdgeText(2000 + seed * 37, seed);
        records += ExpectEveryWayAlike(text);
        for (std::size_t cut = 1; cut <= 66; ++cut) {
            ExpectEveryWayAlike(std::string_view(text).substr(0, text.size() - cut));
        }
    }
    EXPECT_GT(records, 100);  // the texts hold records, not only skipped lines
}

TEST(RecordParserSplit, GeneratedSongFilesSplitAlikeEveryWay) {
    for (const auto& [lines, seed] : {std::pair{1, 3}, {50, 5}, {3000, 7}, {30000, 11}}) {
        SCOPED_TRACE("lines " + std::to_string(lines));
        const GeneratedSongFile file = GenerateSongFile(lines, static_cast<std::uint64_t>(seed));
        EXPECT_EQ(ExpectEveryWayAlike(file.text), file.records);
    }
}

// Pieces on threads count their lines apart; the first skipped line is counted in the
// whole text wherever it falls.
TEST(RecordParserSplit, FirstSkippedLineCountsInTheWholeText) {
    const std::string record = "0||1||2||3||4||5||6||7||8\r\n";
    for (int shortLine : {1, 2, 700, 1999, 2000}) {
        std::string text;
        for (int line = 1; line <= 2000; ++line) text += line == shortLine ? "a||b\r\n" : record;
        for (const auto& [name, method] : kOthers) {
            SongTable table;
            const SongTextSummary summary = ParseSongText(text, table, method);
            EXPECT_EQ(summary.firstSkippedLine, static_cast<std::size_t>(shortLine)) << name;
            EXPECT_EQ(summary.skippedLines, 1u) << name;
            EXPECT_EQ(summary.records, 1999) << name;
        }
    }
}

TEST(RecordParserSplit, FuzzCorpusSplitsAlikeEveryWay) {
    const std::filesystem::path corpus =
        std::filesystem::path(QORDALE_SOURCE_DIR) / "tests" / "fuzz" / "corpus";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        ExpectEveryWayAlike(text);
        ++files;
    }
    EXPECT_GT(files, 0);
}

// Each lead byte, its character's second byte a bar, ends the title at every offset of a
// block: the bar stays in the title and the "||" after it separates.
TEST(RecordParserSplit, BarSecondByteEndsAFieldAtEveryOffset) {
    for (const auto& [name, method] : kOthers) {
        SCOPED_TRACE(name);
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (std::size_t pad = 0; pad < 34; ++pad) {
                const std::string title = std::string(pad, 'a') + static_cast<char>(lead) + "|";
                SongTable table;
                ParseSongText("0||1||2||" + title + "||4||5||6||7||8\r\n", table, method);
                ASSERT_EQ(table.GetRowCount(), 1) << "lead " << lead << ", pad " << pad;
                ASSERT_EQ(table.GetCellText(0, 1), title + "\r\n")
                    << "lead " << lead << ", pad " << pad;
                ASSERT_EQ(table.GetCellText(0, 4), "7\r\n") << "lead " << lead << ", pad " << pad;
            }
        }
    }
}

// Runs of lead bytes take bytes in pairs from the run's start, across block ends too: an
// even run leaves the bars after it to separate, an odd run takes the first of them.
TEST(RecordParserSplit, LeadRunsPairFromTheirStart) {
    for (const auto& [name, method] : kOthers) {
        SCOPED_TRACE(name);
        for (std::size_t run = 1; run <= 70; ++run) {
            for (std::size_t pad = 0; pad < 34; ++pad) {
                const std::string title = std::string(pad, 'a') + std::string(run, '\xb6');
                SongTable table;
                ParseSongText("0||1||2||" + title + "||4||5||6||7||8||9\r\n", table, method);
                ASSERT_EQ(table.GetRowCount(), 1);
                if (run % 2 == 0) {
                    EXPECT_EQ(table.GetCellText(0, 1), title + "\r\n") << "run " << run;
                    EXPECT_EQ(table.GetCellText(0, 2), "8\r\n") << "run " << run;
                } else {  // the title is the character and its bar, then "|4"
                    EXPECT_EQ(table.GetCellText(0, 1), title + "||4\r\n") << "run " << run;
                    EXPECT_EQ(table.GetCellText(0, 2), "9\r\n") << "run " << run;
                }
            }
        }
    }
}

}  // namespace
}  // namespace qordale
