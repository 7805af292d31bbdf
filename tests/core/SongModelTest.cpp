#include "SongModel.h"

#include <gtest/gtest.h>

namespace qordale {
namespace {

constexpr char kTwoSongs[] =
    "1||20000001||a||Title A||x||x||Pop||Mandarin||Singer A\r\n"
    "short||line\r\n"
    "2||20000002||b||Title B||x||x||Rock||Cantonese||Singer B\r\n";

TEST(SongModel, AnalyzeReplacesTheSongsAndSetsTheSongCount) {
    SongModel model;
    EXPECT_EQ(model.songCount, std::nullopt);
    EXPECT_EQ(model.SongCount(), 0) << "no count before the first Analyze";
    model.songs.AppendRow();  // the preset row
    model.songs.SetRowChecked(0, 1);

    model.rawText.Set(kTwoSongs);
    const SongTextSummary summary = model.Analyze();
    EXPECT_EQ(summary.records, 2);
    EXPECT_EQ(summary.skippedLines, 1u);
    EXPECT_EQ(model.SongCount(), 2);
    EXPECT_EQ(model.songs.GetRowCount(), 2);
    EXPECT_EQ(model.songs.GetCellText(1, 2), "Singer B\r\n");
    EXPECT_EQ(model.songs.CheckedCount(), 0);

    model.rawText.Set("nothing here");
    model.Analyze();
    EXPECT_EQ(model.songCount, 0);
    EXPECT_EQ(model.songs.GetRowCount(), 0);
}

TEST(SongModel, AnalyzeShowsTheNewSongsThroughTheSameQueryAndOrder) {
    SongModel model;
    model.loadedPath = "songs.txt";
    model.rawText.Set(kTwoSongs);
    model.Analyze();
    EXPECT_EQ(model.analyzedPath, "songs.txt");
    model.shown.SetQuery(SongQuery("singer", SearchScope::kSinger));
    model.shown.SetSort({kCodeColumn, SortDirection::kDescending});
    EXPECT_EQ(model.shown.Rows(), (std::vector<int>{1, 0}));

    model.loadedPath = "more.txt";
    model.rawText.Set(std::string(kTwoSongs) +
                      "3||20000003||c||C||x||x||Pop||Mandarin||Nobody\r\n" +
                      "4||20000004||d||D||x||x||Pop||Mandarin||Singer D\r\n");
    model.Analyze();
    EXPECT_EQ(model.analyzedPath, "more.txt");
    EXPECT_EQ(model.shown.Rows(), (std::vector<int>{3, 1, 0}));
}

}  // namespace
}  // namespace qordale
