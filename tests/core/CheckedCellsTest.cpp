#include "CheckedCells.h"

#include <gtest/gtest.h>

#include <string>

namespace qordale {
namespace {

SongTable Songs(int rows) {
    SongTable table;
    for (int r = 0; r < rows; ++r) {
        const std::string n = std::to_string(r);
        table.AppendRecord({"c" + n, "t" + n, "s" + n, "k" + n, "l" + n}, "\r\n");
    }
    return table;
}

TEST(CheckedCells, AppendsTheCellsOfCheckedRowsInRowOrder) {
    SongTable table = Songs(5);
    table.SetRowChecked(3, 1);
    table.SetRowChecked(1, 1);
    std::string codes;
    CheckedCells codeWalk(table, kCodeColumns);
    while (codeWalk.AppendNext(codes)) {
    }
    EXPECT_EQ(codes, "c1\r\nc3\r\n");

    std::string details;
    CheckedCells detailWalk(table, kDetailColumns);
    EXPECT_TRUE(detailWalk.AppendNext(details));
    EXPECT_EQ(details, "c1\r\nt1\r\ns1\r\nk1\r\nl1\r\n");
    EXPECT_TRUE(detailWalk.AppendNext(details));
    EXPECT_FALSE(detailWalk.AppendNext(details));
    EXPECT_EQ(details.size(), 2 * 5 * 4u);
}

// Between steps the window may run another handler: a mark changed then counts for the
// rows not yet reached, and rows removed meanwhile end the walk without reading past them.
TEST(CheckedCells, ChangesBetweenStepsCountForRowsNotYetVisited) {
    SongTable table = Songs(4);
    table.SetRowChecked(0, 1);
    table.SetRowChecked(1, 1);
    std::string out;
    CheckedCells walk(table, kCodeColumns);
    ASSERT_TRUE(walk.AppendNext(out));
    table.SetRowChecked(0, 0);  // already visited: stays collected
    table.SetRowChecked(1, 0);  // not yet: skipped
    table.SetRowChecked(3, 1);
    ASSERT_TRUE(walk.AppendNext(out));
    EXPECT_FALSE(walk.AppendNext(out));
    EXPECT_EQ(out, "c0\r\nc3\r\n");

    SongTable shrinking = Songs(3);
    shrinking.SetAllChecked(1);
    std::string cut;
    CheckedCells early(shrinking, kCodeColumns);
    ASSERT_TRUE(early.AppendNext(cut));
    shrinking.Clear();
    EXPECT_FALSE(early.AppendNext(cut));
    EXPECT_EQ(cut, "c0\r\n");
}

}  // namespace
}  // namespace qordale
