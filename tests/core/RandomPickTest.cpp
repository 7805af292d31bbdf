#include "RandomPick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <random>
#include <vector>

namespace qordale {
namespace {

SongTable TableOf(int rows) {
    SongTable table;
    for (int i = 0; i < rows; ++i) table.AppendRow();
    return table;
}

std::vector<int> CheckedRows(const SongTable& table) {
    std::vector<int> rows;
    for (int r = 0; r < table.GetRowCount(); ++r) {
        if (table.GetRowChecked(r) == 1)
            rows.push_back(r);
    }
    return rows;
}

TEST(RandomPick, ChecksExactlyTheAskedNumberOfRows) {
    struct Case {
        int rows;
        int count;
        std::size_t checked;
    };
    const Case cases[] = {{10, 3, 3},       {10, 1, 1},        {10, 9, 9}, {10, 10, 10},
                          {10, 11, 10},     {10, INT_MAX, 10}, {10, 0, 0}, {10, -1, 0},
                          {10, INT_MIN, 0}, {0, 5, 0},         {1, 1, 1},  {1000, 500, 500}};
    std::mt19937_64 random(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, pick " << c.count);
        SongTable table = TableOf(c.rows);
        PickRandomRows(table, c.count, random);
        EXPECT_EQ(CheckedRows(table).size(), c.checked);
        EXPECT_EQ(table.GetRowCount(), c.rows);
    }
}

TEST(RandomPick, KeepsEarlierChecks) {
    std::mt19937_64 random(2);
    SongTable table = TableOf(20);
    const std::vector<int> before = {0, 7, 19};
    for (int r : before) table.SetRowChecked(r, 1);

    PickRandomRows(table, 5, random);
    std::vector<int> after = CheckedRows(table);
    for (int r : before) EXPECT_EQ(table.GetRowChecked(r), 1) << "row " << r;
    EXPECT_GE(after.size(), 5u);
    EXPECT_LE(after.size(), 8u);
    EXPECT_EQ(table.CheckedCount(), static_cast<int>(after.size()));

    // A second pick adds to the first; nothing is cleared in between.
    PickRandomRows(table, 5, random);
    for (int r : after) EXPECT_EQ(table.GetRowChecked(r), 1) << "row " << r;
    EXPECT_EQ(table.CheckedCount(), static_cast<int>(CheckedRows(table).size()));
    PickRandomRows(table, 0, random);
    PickRandomRows(table, -3, random);
    for (int r : after) EXPECT_EQ(table.GetRowChecked(r), 1) << "row " << r;
}

// Hit counts of a fair pick are binomial; five standard deviations leave a fixed seed room
// while a row that is never drawn, or drawn at a different rate, falls far outside.
void ExpectNear(int hits, double expected, double p, int trials, const char* what, int which) {
    const double bound = 5 * std::sqrt(trials * p * (1 - p));
    EXPECT_NEAR(hits, expected, bound) << what << " " << which;
}

TEST(RandomPick, EveryRowIsDrawnEquallyOften) {
    struct Case {
        int rows;
        int count;
        int trials;
    };
    for (const Case c : {Case{10, 3, 20000}, Case{1000, 500, 400}, Case{100, 1, 10000}}) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, pick " << c.count);
        std::mt19937_64 random(3);
        SongTable table = TableOf(c.rows);
        std::vector<int> hits(static_cast<std::size_t>(c.rows));
        for (int t = 0; t < c.trials; ++t) {
            table.SetAllChecked(0);
            PickRandomRows(table, c.count, random);
            for (int r : CheckedRows(table)) ++hits[static_cast<std::size_t>(r)];
        }
        const double p = static_cast<double>(c.count) / c.rows;
        for (int r = 0; r < c.rows; ++r) {
            ExpectNear(hits[static_cast<std::size_t>(r)], p * c.trials, p, c.trials, "row", r);
        }
    }
}

// Even hit counts allow a biased pick (a random start and the rows after it); every set of
// rows must be equally likely.
TEST(RandomPick, EverySetOfRowsIsEquallyLikely) {
    std::mt19937_64 random(4);
    const int trials = 30000;
    SongTable table = TableOf(6);
    std::map<std::vector<int>, int> sets;
    for (int t = 0; t < trials; ++t) {
        table.SetAllChecked(0);
        PickRandomRows(table, 3, random);
        ++sets[CheckedRows(table)];
    }
    ASSERT_EQ(sets.size(), 20u);  // 6 choose 3
    int which = 0;
    for (const auto& [rows, hits] : sets) {
        ExpectNear(hits, trials / 20.0, 1 / 20.0, trials, "set", which++);
    }
}

// A filter's pick draws among the shown rows alone, each set of them equally likely, and
// never touches a row that is not shown.
TEST(RandomPick, DrawsAmongTheCandidatesOnly) {
    std::mt19937_64 random(5);
    const std::vector<int> candidates = {8, 2, 5, 11};  // shown order, not row order
    SongTable table = TableOf(12);
    std::map<std::vector<int>, int> sets;
    const int trials = 12000;
    for (int t = 0; t < trials; ++t) {
        table.SetAllChecked(0);
        PickRandomRows(table, candidates, 2, random);
        const std::vector<int> rows = CheckedRows(table);
        ASSERT_EQ(rows.size(), 2u);
        for (int r : rows)
            ASSERT_NE(std::find(candidates.begin(), candidates.end(), r), candidates.end())
                << "row " << r;
        ++sets[rows];
    }
    ASSERT_EQ(sets.size(), 6u);  // 4 choose 2
    int which = 0;
    for (const auto& [rows, hits] : sets) {
        ExpectNear(hits, trials / 6.0, 1 / 6.0, trials, "set", which++);
    }

    table.SetAllChecked(0);
    table.SetRowChecked(0, 1);
    PickRandomRows(table, candidates, 99, random);  // more than shown: every shown row
    EXPECT_EQ(CheckedRows(table), (std::vector<int>{0, 2, 5, 8, 11}));
    table.SetAllChecked(0);
    PickRandomRows(table, candidates, 0, random);
    PickRandomRows(table, {}, 3, random);
    EXPECT_EQ(table.CheckedCount(), 0);
}

}  // namespace
}  // namespace qordale
