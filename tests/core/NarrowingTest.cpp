/*
 * Checks which songs remain when values are chosen in three lists beside a text search, and how
 * many songs and checked songs each value counts. A song remains if it matches the query and, in
 * each list with a choice, has one of the chosen values; a list's own choice does not limit its
 * own counts. Generated tables are compared with slow counts made row by row, the table of four
 * songs with results written by hand. ShownSongs is built on a table that may change later, and
 * Update tells it that the rows were replaced.
 */
#include "Narrowing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "IconvGbkToUtf8.h"
#include "RecordParser.h"
#include "ShownSongs.h"
#include "SongFileGenerator.h"
#include "SongModel.h"

namespace qordale {
namespace {

using Rows = std::vector<int>;
using Chosen = std::array<std::vector<std::string>, kNarrowListCount>;

// Gives the value as the lists compare it, without the line end a last cell may carry, and as a
// copy that can serve as a map key.
std::string Content(const SongTable& table, int row, int list) {
    return std::string(CellContent(table.GetCellText(row, kNarrowColumns[list])));
}

// No choice lets every song pass, while a choice of the empty text is a choice: it passes just the
// songs whose cell is empty.
bool PassesList(const SongTable& table, int row, const Chosen& chosen, int list) {
    const auto& values = chosen[list];
    return values.empty() ||
           std::find(values.begin(), values.end(), Content(table, row, list)) != values.end();
}

// What the lists must count, worked out the slow way: per list, text of the value → tally,
// over the rows that match the query and pass the other two lists.
using BruteTally = std::array<std::map<std::string, ValueTally>, kNarrowListCount>;

BruteTally CountByBruteForce(const SongTable& table, const SongQuery& query, const Chosen& chosen) {
    BruteTally tally;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        if (!query.Empty() && !query.RowMatches(table, row))
            continue;
        // Each list is judged by the other two only. With 国语 chosen and nothing else, the language
        // list still counts 粤语, while categories and singers count just the songs in 国语.
        for (int list = 0; list < kNarrowListCount; ++list) {
            bool others = true;
            for (int other = 0; other < kNarrowListCount; ++other) {
                if (other != list)
                    others = others && PassesList(table, row, chosen, other);
            }
            if (!others)
                continue;
            // operator[] starts a new value at zero, and a value gets an entry only when a song
            // counts for it; this is why AsTexts leaves out zero tallies.
            ValueTally& value = tally[list][Content(table, row, list)];
            ++value.songs;
            value.checked += table.GetRowChecked(row);
        }
    }
    return tally;
}

// Gives the rows in ascending order, as ShownSongs has to without a sort.
Rows ShownByBruteForce(const SongTable& table, const SongQuery& query, const Chosen& chosen) {
    Rows rows;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        bool passes = query.Empty() || query.RowMatches(table, row);
        for (int list = 0; list < kNarrowListCount; ++list)
            passes = passes && PassesList(table, row, chosen, list);
        if (passes)
            rows.push_back(row);
    }
    return rows;
}

// The tallies as a map of value texts, with the zero counts left out, to compare with the
// brute force's.
BruteTally AsTexts(const NarrowValues& values, const NarrowTallies& tallies) {
    BruteTally texts;
    for (int list = 0; list < kNarrowListCount; ++list) {
        const ColumnValues& column = values.List(list);
        // Tallies are indexed by value number, so there must be one for each value the loop reads.
        // EXPECT stands here because ASSERT needs a function returning void.
        EXPECT_EQ(tallies[list].values.size(), static_cast<std::size_t>(column.ValueCount()));
        ValueTally total;
        for (int value = 0; value < column.ValueCount(); ++value) {
            const ValueTally tally = tallies[list].values[static_cast<std::size_t>(value)];
            total.songs += tally.songs;
            total.checked += tally.checked;
            if (tally.songs > 0)
                texts[list][std::string(column.Text(value))] = tally;
        }
        // Each counted song has exactly one value in a list, so the total must be the sum over the
        // list's values.
        EXPECT_EQ(tallies[list].total, total);
    }
    return texts;
}

// shown must already have this query and narrowing set; they are passed again for the slow count.
void ExpectCounts(ShownSongs& shown, const SongTable& table, const SongQuery& query,
                  const Chosen& chosen) {
    EXPECT_EQ(AsTexts(shown.Values(), shown.CountValues()),
              CountByBruteForce(table, query, chosen));
    EXPECT_EQ(shown.Rows(), ShownByBruteForce(table, query, chosen));
}

class GeneratedSongs : public testing::Test {
  protected:
    void SetUp() override {
        ParseSongText(GenerateSongFile(3000, 16).text, table_);
        std::mt19937 random(7);
        for (int row = 0; row < table_.GetRowCount(); ++row)
            table_.SetRowChecked(row, random() % 3 == 0 ? 1 : 0);
    }
    // `count` distinct values of a list, taken from rows spread over the table.
    std::vector<std::string> SomeValues(int list, int count, int seed) const {
        std::set<std::string> values;
        std::mt19937 random(static_cast<unsigned>(seed));
        // Duplicates vanish in the set, so drawing goes on until count distinct values are found;
        // the list must hold that many or the loop does not end. A count of 0 returns nothing,
        // which means no choice.
        while (static_cast<int>(values.size()) < count)
            values.insert(Content(table_, static_cast<int>(random() % table_.GetRowCount()), list));
        return {values.begin(), values.end()};
    }

    SongTable table_;
};

TEST_F(GeneratedSongs, DrillDownCountsMatchABruteForceCount) {
    constexpr int kLanguage = 0, kCategory = 1, kSinger = 2;
    struct Case {
        const char* name;
        // How many values to choose in the language, category and singer list; 0 leaves a list
        // open.
        std::array<int, kNarrowListCount> chosenPerList;
        const char* text;  // UTF-8
        SearchScope scope;
    };
    const Case cases[] = {
        {"nothing chosen", {0, 0, 0}, "", SearchScope::kAllColumns},
        {"one language", {1, 0, 0}, "", SearchScope::kAllColumns},
        {"two languages", {2, 0, 0}, "", SearchScope::kAllColumns},
        {"categories and languages", {2, 3, 0}, "", SearchScope::kAllColumns},
        {"singers alone", {0, 0, 40}, "", SearchScope::kAllColumns},
        {"all three lists", {3, 4, 300}, "", SearchScope::kAllColumns},
        {"a text term alone", {0, 0, 0}, "Love", SearchScope::kTitle},
        {"a text term and one list", {0, 2, 0}, "1", SearchScope::kAllColumns},
        {"a text term and three lists", {2, 3, 500}, "a", SearchScope::kAllColumns},
        {"initials and a category", {0, 1, 0}, "z", SearchScope::kSinger},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Narrowing narrowing;
        // The seed depends on the list alone, so the cases draw from the same sequence, and the
        // single language of one case is among the two of the next.
        for (int list : {kLanguage, kCategory, kSinger})
            narrowing.chosen[list] = SomeValues(list, c.chosenPerList[list], list + 1);
        const SongQuery query(Gbk(c.text), c.scope);
        ShownSongs shown(table_);
        shown.SetQuery(query);
        shown.SetNarrowing(narrowing);
        EXPECT_EQ(shown.Filtered(), !query.Empty() || !narrowing.Empty());
        ExpectCounts(shown, table_, query, narrowing.chosen);
        // Counted aside, while the rows are read, as the window counts while it draws them.
        ShownSongs aside(table_);
        aside.SetQuery(query);
        aside.SetNarrowing(narrowing);
        // Asked for before the rows are read; CountValues below must then give the same tallies as
        // the direct count above.
        aside.CountValuesAside();
        EXPECT_EQ(aside.Rows(), ShownByBruteForce(table_, query, narrowing.chosen));
        EXPECT_EQ(AsTexts(aside.Values(), aside.CountValues()),
                  CountByBruteForce(table_, query, narrowing.chosen));
        // The same under a sort: the rows in its order, the counts the same.
        shown.SetSort({kTitleColumn, SortDirection::kDescending});
        // The expected order comes from SortRows itself, so this checks that ShownSongs sorts the
        // right rows, not the sort rule.
        Rows sorted = ShownByBruteForce(table_, query, narrowing.chosen);
        SortRows(table_, sorted, shown.Sort());
        EXPECT_EQ(shown.Rows(), sorted);
        EXPECT_EQ(AsTexts(shown.Values(), shown.CountValues()),
                  CountByBruteForce(table_, query, narrowing.chosen));
    }
}

// Languages 国语 and 粤语, categories 流行 and 摇滚, one song without a language.
class FourSongs : public testing::Test {
  protected:
    void SetUp() override {
        // The cases below name these songs by row number, 0 to 3 in this order.
        Add("国语", "流行", "周杰伦");
        Add("粤语", "流行", "张学友");
        Add("国语", "摇滚", "张学友");
        Add("", "摇滚", "Beyond");
    }
    void Add(const char* language, const char* category, const char* singer) {
        const std::string code = std::to_string(20000001 + table_.GetRowCount());
        // Language is the last cell of the record, the one the CR LF belongs to. The lists count
        // the other way: 0 is language, 1 category, 2 singer.
        table_.AppendRecord({code, "x", Gbk(singer), Gbk(category), Gbk(language)}, "\r\n");
    }
    Narrowing Choose(std::vector<const char*> languages, std::vector<const char*> categories,
                     std::vector<const char*> singers = {}) {
        Narrowing narrowing;
        for (const char* text : languages) narrowing.chosen[0].push_back(Gbk(text));
        for (const char* text : categories) narrowing.chosen[1].push_back(Gbk(text));
        for (const char* text : singers) narrowing.chosen[2].push_back(Gbk(text));
        return narrowing;
    }
    // A list's values and song counts in the order it shows them.
    std::vector<std::pair<std::string, int>> Listed(int list, ValueOrder order) {
        const NarrowTallies tallies = shown_.CountValues();
        // Takes the narrowing from shown_ and not from the caller, because chosen values that no
        // song has are already dropped there.
        const NarrowingMask mask(shown_.Values(), shown_.Narrowed());
        std::vector<std::pair<std::string, int>> listed;
        const ColumnValues& column = shown_.Values().List(list);
        for (int value : ListedValues(column, tallies[list], mask.Chosen(list), order)) {
            listed.emplace_back(std::string(column.Text(value)),
                                tallies[list].values[static_cast<std::size_t>(value)].songs);
        }
        return listed;
    }

    // Declared before shown_, which is built on it; members are initialised in this order.
    SongTable table_;
    ShownSongs shown_{table_};
};

TEST_F(FourSongs, OrWithinAListAndAcrossTheListsAndWithTheText) {
    struct Case {
        const char* name;
        Narrowing narrowing;
        const char* text;
        Rows shown;
    };
    // In the case with a text, 国语 or the empty language leaves rows 0, 2 and 3, and of these only
    // row 2 has 张 in a cell. 英语 occurs nowhere, so the last case has no choice left and shows all
    // songs.
    const Case cases[] = {
        {"one language", Choose({"国语"}, {}), "", {0, 2}},
        {"either language", Choose({"国语", "粤语"}, {}), "", {0, 1, 2}},
        {"the empty language", Choose({""}, {}), "", {3}},
        {"a language and a category", Choose({"国语"}, {"摇滚"}), "", {2}},
        {"two languages and a category", Choose({"国语", "粤语"}, {"流行"}), "", {0, 1}},
        {"a singer and a category", Choose({}, {"摇滚"}, {"张学友"}), "", {2}},
        {"a language and the text", Choose({"国语", ""}, {}), "张", {2}},
        {"a value no song has", Choose({"英语"}, {}), "", {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown_.SetQuery(SongQuery(Gbk(c.text), SearchScope::kAllColumns));
        shown_.SetNarrowing(c.narrowing);
        EXPECT_EQ(shown_.Rows(), c.shown);
        EXPECT_EQ(shown_.Count(), static_cast<int>(c.shown.size()));
    }
    // Looks at what the last case of the loop left behind, so 英语 has to stay last.
    EXPECT_TRUE(shown_.Narrowed().Empty()) << "a value no song has is dropped";
}

TEST_F(FourSongs, ValuesCompareWithoutTheirCellEnd) {
    table_.SetCellText(1, kLanguageColumn, Gbk("国语"));  // no CR LF, as an edited cell has
    shown_.SetNarrowing(Choose({"国语"}, {}));
    EXPECT_EQ(shown_.Rows(), (Rows{0, 1, 2}));
    // Row 1 now has 国语 without a line end, rows 0 and 2 have it with one, yet they count as one
    // value; the empty language is the second.
    EXPECT_EQ(shown_.Values().List(0).ValueCount(), 2);
    EXPECT_EQ(shown_.Values().List(0).Find(Gbk("国语\r\n")), -1);
}

TEST_F(FourSongs, ListsOrderByCountOrGbkAndLeaveOutValuesWithoutSongs) {
    using Listing = std::vector<std::pair<std::string, int>>;
    // Ties by count in GBK order: 国语 (B9FA) before 粤语 (D4C1), the empty value first.
    EXPECT_EQ(Listed(0, ValueOrder::kByCount),
              (Listing{{Gbk("国语"), 2}, {"", 1}, {Gbk("粤语"), 1}}));
    EXPECT_EQ(Listed(0, ValueOrder::kGbk), (Listing{{"", 1}, {Gbk("国语"), 2}, {Gbk("粤语"), 1}}));
    // ASCII bytes lie below the lead bytes of GBK, so Beyond comes first although 张学友 has more
    // songs.
    EXPECT_EQ(Listed(2, ValueOrder::kGbk),
              (Listing{{"Beyond", 1}, {Gbk("张学友"), 2}, {Gbk("周杰伦"), 1}}));

    // Under 摇滚, 粤语 has no song: left out; chosen, it stays with its count of 0.
    shown_.SetNarrowing(Choose({}, {"摇滚"}));
    // Rows 2 and 3 have 摇滚, one in 国语 and one without a language; the tie puts the empty value
    // first.
    EXPECT_EQ(Listed(0, ValueOrder::kByCount), (Listing{{"", 1}, {Gbk("国语"), 1}}));
    shown_.SetNarrowing(Choose({"粤语"}, {"摇滚"}));
    EXPECT_EQ(Listed(0, ValueOrder::kByCount),
              (Listing{{"", 1}, {Gbk("国语"), 1}, {Gbk("粤语"), 0}}));
    EXPECT_EQ(Listed(1, ValueOrder::kByCount), (Listing{{Gbk("流行"), 1}, {Gbk("摇滚"), 0}}))
        << "the categories count the songs of 粤语; 摇滚, chosen, stays";
    EXPECT_TRUE(shown_.Rows().empty());
}

TEST(ListedValues, ManyValuesSortByCountAsFewDo) {
    // Enough singers with few songs each for the counting sort, ties kept in GBK order.
    SongTable table;
    std::mt19937 random(3);
    for (int row = 0; row < 5000; ++row) {
        // 5000 songs over at most 1500 singers are three or more each on average, so equal counts
        // are frequent and the order of ties matters.
        const std::string singer = "s" + std::to_string(random() % 1500);
        table.AppendRecord({"1", "x", singer, "c", "l"}, "\r\n");
    }
    NarrowValues values;
    values.Prepare(table);
    const NarrowingMask mask(values, Narrowing{});
    const NarrowTallies tallies = CountValues(values, mask, table.Marks(), nullptr);
    const std::vector<int> listed =
        ListedValues(values.List(2), tallies[2], mask.Chosen(2), ValueOrder::kByCount);
    std::vector<int> expected(values.List(2).GbkOrder().begin(), values.List(2).GbkOrder().end());
    // Starts from GBK order and must be a stable sort, or equal counts would lose that order.
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
        return tallies[2].values[static_cast<std::size_t>(a)].songs >
               tallies[2].values[static_cast<std::size_t>(b)].songs;
    });
    EXPECT_EQ(listed, expected);
}

TEST(ColumnValues, NumbersEachDistinctValueOnceAcrossManyRows) {
    SongTable table;
    // 20000 rows share 7919 names, numbered 0 to 7918, so each occurs at least twice and
    // singer7919 not at all.
    for (int row = 0; row < 20000; ++row)
        table.AppendRecord({"1", "x", "singer" + std::to_string(row % 7919), "c", ""}, "\r\n");
    ColumnValues singers;
    singers.Build(table, kSingerColumn);
    ASSERT_EQ(singers.ValueCount(), 7919);
    // For every 97th row, goes from the row to its value number, to the text, and by Find back to
    // the number.
    for (int row = 0; row < table.GetRowCount(); row += 97) {
        const auto value = static_cast<int>(singers.RowValues()[static_cast<std::size_t>(row)]);
        EXPECT_EQ(singers.Text(value), "singer" + std::to_string(row % 7919));
        EXPECT_EQ(singers.Find(singers.Text(value)), value);
    }
    EXPECT_EQ(singers.Find("singer7919"), -1);
    EXPECT_TRUE(std::is_sorted(singers.GbkOrder().begin(), singers.GbkOrder().end(),
                               [&](int a, int b) { return singers.Text(a) < singers.Text(b); }));
}

// Every rule of the marks, applied under a narrowing, leaves checked counts that a brute
// force agrees with, and marks only the narrowed songs where it works on the shown ones.
TEST_F(GeneratedSongs, CheckedCountsFollowEveryWayOfChecking) {
    SongModel model;
    model.ReplaceSongs(table_);
    Narrowing narrowing;
    narrowing.chosen[0] = SomeValues(0, 2, 5);
    narrowing.chosen[1] = SomeValues(1, 3, 6);
    const SongQuery query("a", SearchScope::kAllColumns);
    model.shown.SetQuery(query);
    model.shown.SetNarrowing(narrowing);
    const Rows shownRows = model.shown.Rows();
    // The index 7 below and the pick of 10 songs need enough shown rows.
    ASSERT_GT(shownRows.size(), 20u);
    // Three rows taken from the shown ones, then table row 1, whether shown or not.
    const Rows some = {shownRows[0], shownRows[3], shownRows[7], 1};
    using Rule = std::function<void(SongModel&)>;
    struct Way {
        const char* name;
        Rule rule;
        bool onShownSongs;  // else on given rows or a step, shown or not
    };
    // The order matters: each way starts from the marks the one before left, and each must change
    // at least one mark. Clearing comes after checking, picking after clearing, and undo and redo
    // after the check box step they take back and repeat.
    const Way ways[] = {
        {"全选", [](SongModel& m) { m.MarkShown(1); }, true},
        {"全选 cleared", [](SongModel& m) { m.MarkShown(0); }, true},
        {"pick", [](SongModel& m) { m.PickShown(10); }, true},
        {"inverted", [](SongModel& m) { m.InvertShown(); }, true},
        {"menu check", [&](SongModel& m) { m.MarkRows(some, 1); }, false},
        {"menu clear", [&](SongModel& m) { m.MarkRows(some, 0); }, false},
        {"check box", [&](SongModel& m) { m.ToggleRows(some, MarkStepKind::kToggleClicked); },
         false},
        {"undo", [](SongModel& m) { m.Undo(); }, false},
        {"redo", [](SongModel& m) { m.Redo(); }, false},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const std::vector<std::uint8_t> before(model.songs.Marks().begin(),
                                               model.songs.Marks().end());
        way.rule(model);
        ExpectCounts(model.shown, model.songs, query, narrowing.chosen);
        EXPECT_NE(std::vector<std::uint8_t>(model.songs.Marks().begin(), model.songs.Marks().end()),
                  before);
        if (!way.onShownSongs)
            continue;
        for (int row = 0; row < model.songs.GetRowCount(); ++row) {
            // binary_search needs ascending rows, which holds because no sort is set on the model.
            if (!std::binary_search(shownRows.begin(), shownRows.end(), row)) {
                ASSERT_EQ(model.songs.Marks()[static_cast<std::size_t>(row)],
                          before[static_cast<std::size_t>(row)])
                    << "hidden row " << row;
            }
        }
    }
    EXPECT_EQ(model.CountedSongs(), static_cast<int>(shownRows.size()));
}

TEST_F(FourSongs, NewRowsKeepTheChosenValuesThatStillOccur) {
    shown_.SetNarrowing(Choose({"粤语", "国语"}, {"摇滚"}, {"张学友"}));
    EXPECT_EQ(shown_.Rows(), (Rows{2}));
    SongTable next;
    next.AppendRecord({"1", "x", Gbk("张学友"), Gbk("流行"), Gbk("粤语")}, "\r\n");
    next.AppendRecord({"2", "x", Gbk("张学友"), Gbk("流行"), Gbk("国语")}, "\r\n");
    next.AppendRecord({"3", "x", Gbk("周杰伦"), Gbk("流行"), Gbk("粤语")}, "\r\n");
    // shown_ stays tied to this table object while its rows are replaced, so Update has to follow
    // before anything is asked of it.
    table_ = next;
    shown_.Update();
    EXPECT_EQ(shown_.Narrowed(), Choose({"粤语", "国语"}, {}, {"张学友"}))
        << "摇滚 is gone, the rest still occurs";
    // Had 摇滚 stayed chosen, no song would remain. Row 2 is left out by its singer.
    EXPECT_EQ(shown_.Rows(), (Rows{0, 1}));
}

}  // namespace
}  // namespace qordale
