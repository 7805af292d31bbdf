/*
 * Checks SongModel, which joins the raw text, the song table, the shown list and the history of
 * marks. Analyze turns the raw text into songs, and the marking rules then change checks either on
 * the shown rows or on given table rows. The first tests cover analysing, counting, marking and
 * random picks under several views. The history tests undo and redo such steps while the view
 * changes, and check what starts a new history and how much memory it takes. Checks are compared
 * over the whole table, so a change to a hidden song shows up.
 */
#include "SongModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace qordale {
namespace {

using Rows = std::vector<int>;

// The short line between the songs is skipped, so the second song becomes row 1 and Analyze
// reports one skipped line.
constexpr char kTwoSongs[] =
    "1||20000001||a||Title A||x||x||Pop||Mandarin||Singer A\r\n"
    "short||line\r\n"
    "2||20000002||b||Title B||x||x||Rock||Cantonese||Singer B\r\n";

// Songs whose odd rows are sung by "Odd", the others by "Even".
std::string Songs(int count) {
    // Codes rise with the row, so sorting them in descending order lists the rows backwards.
    // Titles are all equal, which leaves a title sort nothing but ties.
    std::string text;
    for (int row = 0; row < count; ++row) {
        text += "1||" + std::to_string(20000001 + row) + "||x||Title||x||x||Pop||Mandarin||" +
                (row % 2 ? "Odd" : "Even") + "\r\n";
    }
    return text;
}

// Reads the table, not the shown list, so hidden rows count too. The result is in ascending row
// order whatever the sort, and can be compared with a plain list.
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
    // Reached only by a value that is none of the enumerators. The switch has no default, so a
    // compiler can warn when a new view lacks a name.
    return "";
}

// The eight songs analysed and shown as `view` says, rows 1 and 2 checked: one of them is
// hidden under the find query, the other shown.
class EightSongModel : public testing::Test {
  protected:
    // Can be called again and again on one model: Analyze replaces the songs and drops their
    // checks. The query and sort outlive Analyze, so both are set each time, to empty ones if the
    // view needs none.
    void Show(View view) {
        model.rawText.Set(Songs(8));
        model.Analyze();
        const bool found = view == View::kOdd || view == View::kOddSorted;
        const bool sorted = view == View::kAllSorted || view == View::kOddSorted;
        model.shown.SetQuery(found ? SongQuery("Odd", SearchScope::kSinger) : SongQuery());
        model.shown.SetSort(sorted ? SortOrder{kCodeColumn, SortDirection::kDescending}
                                   : SortOrder{});
        // Under the "Odd" query row 1 is shown and row 2 is hidden. MarkRows takes table rows, so
        // it reaches both.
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
    // No value differs from 0: here there is nothing to count yet, while the analysed file without
    // songs at the end of this test counts 0.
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
    // The preset row's check went with the row and did not pass to the new row 0.
    EXPECT_EQ(model.songs.CheckedCount(), 0);

    // No line here has nine fields, so the table ends up empty, yet the model still counts as
    // analysed.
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
    // Analyze takes over the path that was loaded when it ran; loading another path later needs
    // another Analyze to show here.
    EXPECT_EQ(model.analyzedPath, "songs.txt");
    model.shown.SetQuery(SongQuery("singer", SearchScope::kSinger));
    model.shown.SetSort({kCodeColumn, SortDirection::kDescending});
    // The query "singer" finds "Singer A" and "Singer B" whatever the case, and descending codes
    // put row 1 first.
    EXPECT_EQ(model.shown.Rows(), (std::vector<int>{1, 0}));

    model.loadedPath = "more.txt";
    model.rawText.Set(std::string(kTwoSongs) +
                      "3||20000003||c||C||x||x||Pop||Mandarin||Nobody\r\n" +
                      "4||20000004||d||D||x||x||Pop||Mandarin||Singer D\r\n");
    model.Analyze();
    EXPECT_EQ(model.analyzedPath, "more.txt");
    // Row 2 is sung by "Nobody" and stays hidden; the new row 3 has the highest code and comes
    // first. The test calls no Update, because Analyze brings the list up to date itself.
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
    // Of the given rows 0, 2 and 5 exist. With 1 and 2 checked before, 0 and 5 go on and 2 goes
    // off, leaving 0, 1 and 5. Row 5 is given twice; toggling it twice would leave it unchecked.
    const Rule toggleGiven = [&](SongModel& m) {
        m.ToggleRows(given, MarkStepKind::kToggleSelected);
    };
    const Rows kNone, kAll = {0, 1, 2, 3, 4, 5, 6, 7};
    // Rules on the shown songs leave hidden ones alone. Under "Odd" the rows 1, 3, 5 and 7 are
    // shown and row 2 is checked but hidden: checking all gives 1, 2, 3, 5, 7, clearing all leaves
    // 2, and inverting turns 1 off and 3, 5, 7 on, which gives 2, 3, 5, 7. The sort never changes
    // the outcome, only the order of the list.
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
        // Set after Show, whose own Analyze and marking would otherwise be counted as notices.
        model.SetOnSongsChanged([&] {
            ++notices;
            // Reads the count inside the notice, so a notice sent halfway through a change would
            // record a number other than the final one.
            checkedAtNotice = model.songs.CheckedCount();
        });
        c.apply(model);
        // The callback refers to locals of this round. It must be removed before they go, since
        // the next Show changes the songs again.
        model.SetOnSongsChanged(nullptr);
        EXPECT_EQ(Checked(model), c.checked);
        // The model's own count must agree with the checks found by walking the table.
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
        // Bounds on the checked rows after the pick. A pick of 3 among all eight ends with 3 if it
        // draws rows 1 and 2, and with 5 if it draws neither. Picking all four odd rows always
        // gives 5: rows 1, 3, 5, 7 and the hidden 2. A count above the number shown takes them
        // all, and zero or less takes none.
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
            // Each round starts from the same two marks. Picks keep earlier marks, so without this
            // they would pile up from round to round.
            Show(c.view);
            // A fixed seed per round gives varied draws that a failing run can repeat.
            model.random.seed(round);
            EXPECT_EQ(model.PickableCount(), c.pickable);
            model.PickShown(c.count);
            const Rows checked = Checked(model);
            EXPECT_GE(checked.size(), static_cast<size_t>(c.least));
            EXPECT_LE(checked.size(), static_cast<size_t>(c.most));
            EXPECT_EQ(model.songs.GetRowChecked(1), 1);
            EXPECT_EQ(model.songs.GetRowChecked(2), 1) << "a hidden song keeps its mark";
            if (c.view == View::kOdd || c.view == View::kOddSorted) {
                // Row 2 is the one even row allowed, because it was checked before the pick;
                // another even row would mean that a hidden song was drawn.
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
    // A find without hits still counts, and gives 0 rather than no value.
    model.shown.SetQuery(SongQuery("none", SearchScope::kAllColumns));
    EXPECT_EQ(model.CountedSongs(), 0);
}

SongQuery OddSongs() {
    return SongQuery("Odd", SearchScope::kSinger);
}

TEST(SongModelHistory, EveryKindOfStepIsTakenBackToTheStartAndDoneAgainToTheEnd) {
    SongModel model;
    model.rawText.Set(Songs(200));  // a 全选 is kept as bits, a click as a row
    model.Analyze();
    // The lists overlap on purpose. The click checks row 3, and toggling rows 3 to 6 then clears
    // it and checks 4, 5 and 6, so one step changes marks in both directions and undo has to
    // restore each row's own state.
    const Rows clicked = {3}, selected = {3, 4, 5, 6}, menuChecked = {0, 1, 2},
               menuCleared = {1, 3};
    // Each step carries the view it runs under and the kind that the history should record for it.
    // MarkShown, for one, gives a check or a clear step depending on its value.
    const struct {
        MarkStepKind kind;
        SongQuery query;
        SortOrder sort;
        std::function<void(SongModel&)> apply;
    } steps[] = {
        {MarkStepKind::kToggleClicked,
         {},
         {},
         [&](SongModel& m) { m.ToggleRows(clicked, MarkStepKind::kToggleClicked); }},
        {MarkStepKind::kToggleSelected,
         {},
         {},
         [&](SongModel& m) { m.ToggleRows(selected, MarkStepKind::kToggleSelected); }},
        {MarkStepKind::kPick,
         OddSongs(),
         {kCodeColumn, SortDirection::kDescending},
         [](SongModel& m) { m.PickShown(20); }},
        {MarkStepKind::kCheckShown, OddSongs(), {}, [](SongModel& m) { m.MarkShown(1); }},
        {MarkStepKind::kCheckRows, {}, {}, [&](SongModel& m) { m.MarkRows(menuChecked, 1); }},
        {MarkStepKind::kClearRows,
         {},
         {kTitleColumn, SortDirection::kAscending},
         [&](SongModel& m) { m.MarkRows(menuCleared, 0); }},
        {MarkStepKind::kInvertShown,
         {},
         {kCodeColumn, SortDirection::kDescending},
         [](SongModel& m) { m.InvertShown(); }},
        {MarkStepKind::kInvertShown, OddSongs(), {}, [](SongModel& m) { m.InvertShown(); }},
        {MarkStepKind::kClearShown, OddSongs(), {}, [](SongModel& m) { m.MarkShown(0); }},
        {MarkStepKind::kPick, {}, {}, [](SongModel& m) { m.PickShown(50); }},
        {MarkStepKind::kCheckShown, {}, {}, [](SongModel& m) { m.MarkShown(1); }},
        {MarkStepKind::kClearShown, {}, {}, [](SongModel& m) { m.MarkShown(0); }},
    };
    std::vector<Rows> marks = {Checked(model)};  // before each step, and after the last
    for (const auto& step : steps) {
        model.shown.SetQuery(step.query);
        model.shown.SetSort(step.sort);
        step.apply(model);
        marks.push_back(Checked(model));
        // Two equal neighbours would let an undo that does nothing pass unseen in the loops below.
        ASSERT_NE(marks.back(), marks[marks.size() - 2]) << "each step changes some mark";
    }
    const std::size_t count = std::size(steps);
    // Queries and sorts were set between the steps, yet only the marking steps are counted:
    // changing the view is no step.
    ASSERT_EQ(model.History().UndoCount(), count);

    int notices = 0;
    model.SetOnSongsChanged([&] { ++notices; });
    // The index is unsigned, so it is tested before it is lowered. The body sees count - 1 down to
    // 0, where a test for step >= 0 would never end.
    for (std::size_t step = count; step-- > 0;) {
        SCOPED_TRACE(testing::Message() << "undo of step " << step);
        // Whatever is shown meanwhile, undo takes back the step in the whole table.
        model.shown.SetQuery(step % 2 ? OddSongs() : SongQuery());
        const Rows shown = model.shown.Rows();
        ASSERT_NE(model.History().NextUndo(), nullptr);
        EXPECT_EQ(model.History().NextUndo()->kind, steps[step].kind);
        // Read before Undo, because afterwards NextUndo gives the step before this one, or null
        // after the last.
        const int changed = model.History().NextUndo()->rows.Count();
        EXPECT_TRUE(model.Undo());
        EXPECT_EQ(Checked(model), marks[step]);
        EXPECT_EQ(model.songs.CheckedCount(), static_cast<int>(marks[step].size()));
        // The step just undone is now the next to redo, and it still covers the same number of
        // rows.
        EXPECT_EQ(model.History().NextRedo()->rows.Count(), changed);
        EXPECT_EQ(model.shown.Rows(), shown) << "what is shown stays";
    }
    // With no step left, Undo returns false and sends no notice, which the count of notices at the
    // end relies on.
    EXPECT_FALSE(model.Undo());
    for (std::size_t step = 0; step < count; ++step) {
        SCOPED_TRACE(testing::Message() << "redo of step " << step);
        model.shown.SetSort(step % 3 ? SortOrder{}
                                     : SortOrder{kTitleColumn, SortDirection::kDescending});
        EXPECT_EQ(model.History().NextRedo()->kind, steps[step].kind);
        EXPECT_TRUE(model.Redo());
        // marks[step] is the state before a step and marks[step + 1] the state after it, so a redo
        // must land on the latter.
        EXPECT_EQ(Checked(model), marks[step + 1]);
    }
    EXPECT_FALSE(model.Redo());
    // Twelve steps, each undone and redone once, give 24 notices; the two calls that returned
    // false add none.
    EXPECT_EQ(notices, static_cast<int>(2 * count))
        << "a notice for each undo and redo, none for nothing";
}

TEST(SongModelHistory, UndoUnderANarrowingTakesBackTheHiddenSongsToo) {
    SongModel model;
    model.rawText.Set(Songs(10));
    model.Analyze();
    const Rows hand = {0, 1};
    model.MarkRows(hand, 1);
    // Rows 0 and 1 are already checked, so this step changes rows 2 to 9 only. Its undo must
    // therefore keep 0 and 1 checked.
    model.MarkShown(1);
    model.shown.SetQuery(OddSongs());
    model.shown.SetSort({kCodeColumn, SortDirection::kDescending});
    const Rows shown = model.shown.Rows();
    ASSERT_EQ(shown, (Rows{9, 7, 5, 3, 1}));
    EXPECT_TRUE(model.Undo());
    EXPECT_EQ(Checked(model), hand) << "the hidden even songs are cleared too";
    EXPECT_EQ(model.shown.Rows(), shown);
    EXPECT_TRUE(model.Redo());
    EXPECT_EQ(model.songs.CheckedCount(), 10);

    // A step under the narrowing, taken back once another find hides every song it changed.
    model.MarkShown(0);
    // Only the shown odd rows were cleared, and the even ones keep the checks that the redo gave
    // back.
    EXPECT_EQ(Checked(model), (Rows{0, 2, 4, 6, 8}));
    model.shown.SetQuery(SongQuery("Even", SearchScope::kSinger));
    EXPECT_TRUE(model.Undo());
    EXPECT_EQ(model.songs.CheckedCount(), 10);
    // Undo restored rows that this find hides, and the list still holds the even rows with codes
    // descending, as the sort was never changed.
    EXPECT_EQ(model.shown.Rows(), (Rows{8, 6, 4, 2, 0}));
}

TEST(SongModelHistory, NewSongsStartANewHistory) {
    SongModel model;
    model.rawText.Set(Songs(4));
    // Checks all songs and tells whether that is the only step in the history. A second step would
    // mean that older ones had survived.
    const auto stepped = [&] {
        model.MarkShown(1);
        return model.History().UndoCount() == 1;
    };
    model.Analyze();
    ASSERT_TRUE(stepped());
    model.Analyze();
    EXPECT_EQ(model.History().NextUndo(), nullptr) << "after Analyze";
    ASSERT_TRUE(stepped());
    // Leaves a step waiting to be redone, so that replacing the songs has a redo to drop. It also
    // clears the marks, so the next call of stepped has songs to check.
    model.Undo();
    // Passes a copy, so the model is not given its own table to replace itself with.
    model.ReplaceSongs(SongTable(model.songs));
    EXPECT_EQ(model.History().NextRedo(), nullptr) << "after the songs were replaced";
    ASSERT_TRUE(stepped());
    model.StartNewHistory();
    EXPECT_EQ(model.History().NextUndo(), nullptr) << "after another file was loaded";
    EXPECT_EQ(model.songs.CheckedCount(), 4) << "which leaves the marks as they are";
}

TEST(SongModelHistory, AHundredStepsOfAMillionSongsTakeABitASongEach) {
    constexpr int kSongs = 1000000;
    SongModel model;
    SongTable songs;
    songs.Reserve(kSongs, 0);
    for (int row = 0; row < kSongs; ++row) songs.AppendRow();
    model.ReplaceSongs(std::move(songs));

    const int one[] = {123456};
    model.ToggleRows(one, MarkStepKind::kToggleClicked);
    EXPECT_LE(model.History().MemoryBytes(), 256u) << "a click costs a row, not the table";
    model.PickShown(500000);
    // One bit a song: 1,000,000 / 8 is 125,000 bytes.
    const std::size_t kBitsOfTheTable = kSongs / 8;
    EXPECT_LE(model.History().MemoryBytes(), kBitsOfTheTable + 512);

    // Even steps check every song and odd ones clear them, so from the second on each changes all
    // million. The last, step 149, leaves them all clear.
    for (int step = 0; step < 150; ++step) model.MarkShown(step % 2 ? 0 : 1);
    // More steps were taken than the history holds, so the oldest were dropped: the click, the
    // pick and steps 0 to 49 of the loop above.
    EXPECT_EQ(model.History().UndoCount(), MarkHistory::kMaxSteps);
    // About 12.5 MB: what the steps changed, a bit a song, and a few bytes a step besides.
    EXPECT_LE(model.History().MemoryBytes(), MarkHistory::kMaxSteps * (kBitsOfTheTable + 256));
    for (std::size_t step = 0; step < MarkHistory::kMaxSteps; ++step) {
        ASSERT_TRUE(model.Undo());
        // The first undo takes back the clearing of step 149, so every song is checked again; the
        // next takes back the checking of step 148, leaving none. The last one undoes step 50 and
        // leaves none as well.
        ASSERT_EQ(model.songs.CheckedCount(), step % 2 ? 0 : kSongs) << step;
    }
    EXPECT_FALSE(model.Undo()) << "the steps before the last hundred are gone";
    // Redoes the oldest step still kept, number 50, which checked every song.
    EXPECT_TRUE(model.Redo());
    EXPECT_EQ(model.songs.CheckedCount(), kSongs);
}

}  // namespace
}  // namespace qordale
