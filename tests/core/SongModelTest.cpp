#include "SongModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace qordale {
namespace {

using Rows = std::vector<int>;

constexpr char kTwoSongs[] =
    "1||20000001||a||Title A||x||x||Pop||Mandarin||Singer A\r\n"
    "short||line\r\n"
    "2||20000002||b||Title B||x||x||Rock||Cantonese||Singer B\r\n";

// Eight songs: rows 1, 3, 5 and 7 are sung by "Odd", the others by "Even".
std::string EightSongs() {
    std::string text;
    for (int row = 0; row < 8; ++row) {
        text += "1||" + std::to_string(20000001 + row) + "||x||Title||x||x||Pop||Mandarin||" +
                (row % 2 ? "Odd" : "Even") + "\r\n";
    }
    return text;
}

Rows Checked(const SongModel& model) {
    Rows rows;
    for (int row = 0; row < model.songs.GetRowCount(); ++row) {
        if (model.songs.GetRowChecked(row) == 1)
            rows.push_back(row);
    }
    return rows;
}

// How the list shows the eight songs while a rule runs.
enum class View { kAll, kAllSorted, kOdd, kOddSorted };

const char* Name(View view) {
    switch (view) {
        case View::kAll:
            return "every song in file order";
        case View::kAllSorted:
            return "every song, codes descending";
        case View::kOdd:
            return "\"Odd\" found";
        case View::kOddSorted:
            return "\"Odd\" found, codes descending";
    }
    return "";
}

// The eight songs analysed and shown as `view` says, rows 1 and 2 checked: one of them is
// hidden under the find query, the other shown.
class EightSongModel : public testing::Test {
  protected:
    void Show(View view) {
        model.rawText.Set(EightSongs());
        model.Analyze();
        const bool found = view == View::kOdd || view == View::kOddSorted;
        const bool sorted = view == View::kAllSorted || view == View::kOddSorted;
        model.shown.SetQuery(found ? SongQuery("Odd", SearchScope::kSinger) : SongQuery());
        model.shown.SetSort(sorted ? SortOrder{kCodeColumn, SortDirection::kDescending}
                                   : SortOrder{});
        const Rows marked = {1, 2};
        model.MarkRows(marked, 1);
    }

    SongModel model;
};

TEST(SongModel, AnalyzeReplacesTheSongsAndSaysTheFileIsAnalysed) {
    SongModel model;
    EXPECT_FALSE(model.Analyzed());
    SongTable preset;
    preset.AppendRow();
    preset.SetRowChecked(0, 1);
    model.ReplaceSongs(preset);
    EXPECT_FALSE(model.Analyzed()) << "the preset row is no analysed file";
    EXPECT_EQ(model.CountedSongs(), std::nullopt) << "nothing to count before the first Analyze";
    EXPECT_EQ(model.PickableCount(), 0);
    EXPECT_EQ(model.songs.CheckedCount(), 1);

    model.rawText.Set(kTwoSongs);
    const SongTextSummary summary = model.Analyze();
    EXPECT_EQ(summary.records, 2);
    EXPECT_EQ(summary.skippedLines, 1u);
    EXPECT_TRUE(model.Analyzed());
    EXPECT_EQ(model.CountedSongs(), 2);
    EXPECT_EQ(model.PickableCount(), 2);
    EXPECT_EQ(model.songs.GetRowCount(), 2);
    EXPECT_EQ(model.songs.GetCellText(1, 2), "Singer B\r\n");
    EXPECT_EQ(model.songs.CheckedCount(), 0);

    model.rawText.Set("nothing here");
    model.Analyze();
    EXPECT_TRUE(model.Analyzed());
    EXPECT_EQ(model.songs.GetRowCount(), 0);
    EXPECT_EQ(model.CountedSongs(), 0) << "an analysed file of no songs counts them: 0";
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

    SongTable fewer;
    fewer.AppendRecord({"20000009", "", "Singer Z", "", ""}, "\r\n");
    model.ReplaceSongs(fewer);
    EXPECT_EQ(model.shown.Rows(), (std::vector<int>{0})) << "replaced songs are found anew";
}

TEST_F(EightSongModel, EachRuleChangesTheShownOrTheGivenSongs) {
    using Rule = std::function<void(SongModel&)>;
    // Given rows are table rows, shown or not, whatever the order; those outside the table
    // are ignored, and one given twice counts once.
    const Rows given = {5, 0, 2, 5, -1, 8, 99};
    const Rule checkAll = [](SongModel& m) { m.MarkShown(1); };
    const Rule clearAll = [](SongModel& m) { m.MarkShown(0); };
    const Rule invert = [](SongModel& m) { m.InvertShown(); };
    const Rule checkGiven = [&](SongModel& m) { m.MarkRows(given, 1); };
    const Rule clearGiven = [&](SongModel& m) { m.MarkRows(given, 0); };
    const Rule toggleGiven = [&](SongModel& m) { m.ToggleRows(given); };
    const Rows kNone, kAll = {0, 1, 2, 3, 4, 5, 6, 7};
    const struct {
        View view;
        const char* rule;
        const Rule& apply;
        Rows checked;
    } cases[] = {
        {View::kAll, "全选", checkAll, kAll},
        {View::kAllSorted, "全选", checkAll, kAll},
        {View::kOdd, "全选", checkAll, {1, 2, 3, 5, 7}},
        {View::kOddSorted, "全选", checkAll, {1, 2, 3, 5, 7}},
        {View::kAll, "全选 cleared", clearAll, kNone},
        {View::kAllSorted, "全选 cleared", clearAll, kNone},
        {View::kOdd, "全选 cleared", clearAll, {2}},
        {View::kOddSorted, "全选 cleared", clearAll, {2}},
        {View::kAll, "invert", invert, {0, 3, 4, 5, 6, 7}},
        {View::kAllSorted, "invert", invert, {0, 3, 4, 5, 6, 7}},
        {View::kOdd, "invert", invert, {2, 3, 5, 7}},
        {View::kOddSorted, "invert", invert, {2, 3, 5, 7}},
        {View::kAll, "check given", checkGiven, {0, 1, 2, 5}},
        {View::kOddSorted, "check given", checkGiven, {0, 1, 2, 5}},
        {View::kOdd, "clear given", clearGiven, {1}},
        {View::kAll, "toggle given", toggleGiven, {0, 1, 5}},
        {View::kOdd, "toggle given", toggleGiven, {0, 1, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rule << ", " << Name(c.view));
        Show(c.view);
        const Rows shownBefore = model.shown.Rows();
        int notices = 0;
        int checkedAtNotice = -1;
        model.SetOnSongsChanged([&] {
            ++notices;
            checkedAtNotice = model.songs.CheckedCount();
        });
        c.apply(model);
        model.SetOnSongsChanged(nullptr);
        EXPECT_EQ(Checked(model), c.checked);
        EXPECT_EQ(model.songs.CheckedCount(), static_cast<int>(c.checked.size()));
        EXPECT_EQ(notices, 1) << "one notice per change";
        EXPECT_EQ(checkedAtNotice, model.songs.CheckedCount()) << "told once it is complete";
        EXPECT_EQ(model.shown.Rows(), shownBefore) << "what is shown stays";
    }
}

TEST_F(EightSongModel, APickDrawsAmongTheShownSongsAndKeepsEarlierMarks) {
    // Rows 1 and 2 stay checked and may be drawn again, so a pick of n leaves between n and
    // n + 2 checked.
    const struct {
        View view;
        int count;
        int pickable;
        int least, most;
    } cases[] = {
        {View::kAll, 3, 8, 3, 5}, {View::kAll, 8, 8, 8, 8},       {View::kAll, 20, 8, 8, 8},
        {View::kAll, 0, 8, 2, 2}, {View::kAll, -4, 8, 2, 2},      {View::kAllSorted, 6, 8, 6, 8},
        {View::kOdd, 2, 4, 2, 4}, {View::kOdd, 4, 4, 5, 5},       {View::kOdd, 9, 4, 5, 5},
        {View::kOdd, 0, 4, 2, 2}, {View::kOddSorted, 4, 4, 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pick " << c.count << ", " << Name(c.view));
        for (unsigned round = 0; round < 20; ++round) {
            Show(c.view);
            model.random.seed(round);
            EXPECT_EQ(model.PickableCount(), c.pickable);
            model.PickShown(c.count);
            const Rows checked = Checked(model);
            EXPECT_GE(checked.size(), static_cast<size_t>(c.least));
            EXPECT_LE(checked.size(), static_cast<size_t>(c.most));
            EXPECT_EQ(model.songs.GetRowChecked(1), 1);
            EXPECT_EQ(model.songs.GetRowChecked(2), 1) << "a hidden song keeps its mark";
            if (c.view == View::kOdd || c.view == View::kOddSorted) {
                for (int row : checked) EXPECT_TRUE(row % 2 == 1 || row == 2) << row;
            }
        }
    }
}

TEST(SongModel, BeforeTheFirstAnalyzeOnlyAFindHasSongsToCount) {
    SongModel model;
    SongTable preset;
    preset.AppendRecord({"Preset", "", "", "", ""}, "");
    model.ReplaceSongs(preset);
    EXPECT_EQ(model.CountedSongs(), std::nullopt);
    model.shown.SetQuery(SongQuery("Preset", SearchScope::kAllColumns));
    EXPECT_EQ(model.CountedSongs(), 1) << "under a find, the shown songs count";
    EXPECT_EQ(model.PickableCount(), 1);
    model.shown.SetQuery(SongQuery("none", SearchScope::kAllColumns));
    EXPECT_EQ(model.CountedSongs(), 0);
}

}  // namespace
}  // namespace qordale
