/*
 * Checks the undo history of the songs' check marks in two layers. FlippedRows holds the rows
 * whose marks differ between two states; flipping them again brings the earlier state back, so one
 * set serves undo and redo alike. MarkHistory keeps such sets in order and applies them to a table
 * the caller passes in. The marks must already be changed when a step is recorded, and undo and
 * redo expect them as the neighbouring step left them.
 */
#include "MarkHistory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace qordale {
namespace {

using Marks = std::vector<std::uint8_t>;

SongTable TableWith(const Marks& marks) {
    SongTable table;
    for (std::size_t row = 0; row < marks.size(); ++row) {
        table.AppendRow();
        table.SetRowChecked(static_cast<int>(row), marks[row]);
    }
    return table;
}

Marks MarksOf(const SongTable& table) {
    return {table.Marks().begin(), table.Marks().end()};
}

Marks RandomMarks(std::size_t rows, double share, std::mt19937& random) {
    std::bernoulli_distribution checked(share);
    Marks marks(rows);
    for (std::uint8_t& mark : marks) mark = checked(random) ? 1 : 0;
    return marks;
}

TEST(FlippedRows, HoldExactlyTheRowsThatDifferAtABitASongAtMost) {
    std::mt19937 random(7);
    // Sizes about the eight-mark and 64-row steps; shares of changed rows about the point
    // (one in 32) where the list stops being the smaller.
    for (std::size_t rows : {0u, 1u, 7u, 8u, 9u, 63u, 64u, 65u, 1000u, 100003u}) {
        for (double share : {0.0, 0.001, 1.0 / 40, 1.0 / 25, 0.5, 1.0}) {
            SCOPED_TRACE(testing::Message() << rows << " rows, " << share << " changed");
            const Marks before = RandomMarks(rows, 0.5, random);
            const Marks change = RandomMarks(rows, share, random);
            Marks after = before;
            std::vector<int> expected;
            for (std::size_t row = 0; row < rows; ++row) {
                // Marks are 0 or 1, so XOR with 1 flips them in either direction. expected grows
                // in ascending order, and Rows() has to match that order too.
                after[row] ^= change[row];
                if (change[row])
                    expected.push_back(static_cast<int>(row));
            }
            const FlippedRows flipped = FlippedRows::Between(before, after);
            EXPECT_EQ(flipped.Rows(), expected);
            EXPECT_EQ(flipped.Count(), static_cast<int>(expected.size()));
            EXPECT_EQ(flipped.Empty(), expected.empty());
            // For 1000 rows the bound is 16 words of 8 bytes, 128 bytes. As four-byte row numbers,
            // 25 changed rows take 100 bytes but 40 take 160, so the larger shares cannot be held
            // as such a list. For 0 rows the bound is 0.
            EXPECT_LE(flipped.MemoryBytes(), (rows + 63) / 64 * 8) << "one bit a song at most";

            // Flipped in the table after the change, they give back the marks before it, the
            // count too; once more, the marks after it.
            SongTable table = TableWith(after);
            flipped.FlipIn(table);
            EXPECT_EQ(MarksOf(table), before);
            EXPECT_EQ(table.CheckedCount(),
                      static_cast<int>(std::count(before.begin(), before.end(), 1)));
            flipped.FlipIn(table);
            EXPECT_EQ(MarksOf(table), after);
            EXPECT_EQ(table.CheckedCount(),
                      static_cast<int>(std::count(after.begin(), after.end(), 1)));
        }
    }
}

// Steps that flip one row each, row n for step n, in a table of that many rows.
class History : public testing::Test {
  protected:
    void Step(int row) {
        // Taken before the flip; otherwise Between would see two equal states and the step would
        // count as none.
        const Marks before = MarksOf(table);
        const int flip[] = {row};
        table.FlipMarks(std::span<const int>(flip));
        history.Record(MarkStepKind::kToggleClicked, FlippedRows::Between(before, MarksOf(table)));
    }

    // All unchecked, so while each step flips a row of its own, CheckedCount equals the number of
    // steps in force.
    SongTable table = TableWith(Marks(300));
    MarkHistory history;
};

TEST_F(History, UndoAndRedoWalkTheStepsAndANewStepDropsTheRedo) {
    EXPECT_EQ(history.NextUndo(), nullptr);
    EXPECT_EQ(history.NextRedo(), nullptr);
    EXPECT_FALSE(history.Undo(table));
    EXPECT_FALSE(history.Redo(table));
    for (int row : {4, 5, 6}) Step(row);
    ASSERT_NE(history.NextUndo(), nullptr);
    EXPECT_EQ(history.NextUndo()->kind, MarkStepKind::kToggleClicked);
    EXPECT_EQ(history.NextUndo()->rows.Rows(), std::vector<int>{6});
    EXPECT_TRUE(history.Undo(table));
    EXPECT_TRUE(history.Undo(table));
    EXPECT_EQ(MarksOf(table)[4], 1);
    EXPECT_EQ(table.CheckedCount(), 1);
    // The step undone last is redone first: with 6 and then 5 taken back, 5 is next to redo and 4
    // next to undo.
    EXPECT_EQ(history.NextRedo()->rows.Rows(), std::vector<int>{5});
    EXPECT_EQ(history.NextUndo()->rows.Rows(), std::vector<int>{4});
    EXPECT_TRUE(history.Redo(table));
    EXPECT_EQ(table.CheckedCount(), 2);
    EXPECT_EQ(history.RedoCount(), 1u);

    history.Record(MarkStepKind::kPick, FlippedRows::Between(MarksOf(table), MarksOf(table)));
    EXPECT_EQ(history.RedoCount(), 1u) << "a step that changed nothing is none";
    Step(7);
    EXPECT_EQ(history.RedoCount(), 0u) << "what could have been done again is gone";
    // These are 4, 5 and 7; step 6 was undone and went when 7 was recorded.
    EXPECT_EQ(history.UndoCount(), 3u);
    while (history.Undo(table)) {
    }
    EXPECT_EQ(table.CheckedCount(), 0);
    // Undoing everything moved the three steps to the redo side, so this shows that Clear empties
    // that side too.
    history.Clear();
    EXPECT_EQ(history.NextRedo(), nullptr);
    EXPECT_EQ(history.NextUndo(), nullptr);
}

TEST_F(History, TheOldestStepsGoBeyondTheLimit) {
    for (int row = 0; row < 250; ++row) Step(row);
    EXPECT_EQ(history.UndoCount(), MarkHistory::kMaxSteps);
    for (std::size_t step = 0; step < MarkHistory::kMaxSteps; ++step)
        EXPECT_TRUE(history.Undo(table));
    EXPECT_FALSE(history.Undo(table));
    // 250 steps less the kMaxSteps undone leave 150, so these numbers hold for a limit of 100 and
    // have to change with it.
    EXPECT_EQ(table.CheckedCount(), 150) << "steps 0 to 149 are no longer taken back";
    EXPECT_EQ(MarksOf(table)[149], 1);
    EXPECT_EQ(MarksOf(table)[150], 0);
}

}  // namespace
}  // namespace qordale
