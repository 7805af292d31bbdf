/*
 * Exercises a five-column text table that keeps a one-or-zero mark beside each row, working
 * through its public calls alone. A row has to be appended before its cells or mark can be
 * written, and text is expected back byte for byte. Two things are derived from that state and
 * checked after changes to it: the number of checked rows, and the validity of cell text once its
 * storage moves. The later tests also change marks in bulk and pass the whole storage out of the
 * table and back, after which rows and count must still agree.
 */
#include "SongTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace qordale {
namespace {

TEST(SongTable, AppendedRowIsBlankAndClear) {
    SongTable table;
    EXPECT_EQ(table.GetRowCount(), 0);
    EXPECT_EQ(table.GetColumnCount(), 5);
    // The return value is the new row's index, so a caller can write to the row without asking for
    // the count.
    EXPECT_EQ(table.AppendRow(), 0);
    EXPECT_EQ(table.AppendRow(), 1);
    EXPECT_EQ(table.GetRowCount(), 2);
    for (int c = 0; c < 5; ++c) EXPECT_EQ(table.GetCellText(1, c), "");
    EXPECT_EQ(table.GetRowChecked(1), 0);
}

TEST(SongTable, CellsKeepEveryByte) {
    SongTable table;
    table.AppendRow();
    // GBK for 東 ends in the byte of "|"; CR LF, a NUL and 0xFF must all come back as stored.
    const std::string awkward("\x96\x7c|\r\n\0\xff", 7);
    // The length is given as 7 because a plain C string would end at the NUL, five bytes in, and
    // leave the last two bytes untested.
    table.SetCellText(0, 2, awkward);
    table.SetCellText(0, 4, "last\r\n");
    EXPECT_EQ(table.GetCellText(0, 2), awkward);
    EXPECT_EQ(table.GetCellText(0, 4), "last\r\n");
    // Emptying a cell that held seven bytes must not disturb the text of a later cell in the same
    // row.
    table.SetCellText(0, 2, "");
    EXPECT_EQ(table.GetCellText(0, 2), "");
    EXPECT_EQ(table.GetCellText(0, 4), "last\r\n");
}

TEST(SongTable, RecordsCarryTheSuffixOnEveryCell) {
    SongTable table;
    ASSERT_TRUE(table.AppendRecord({"20001234", "Night Sky", "", "Pop", "Mandarin"}, "\r\n"));
    EXPECT_EQ(table.GetCellText(0, 0), "20001234\r\n");
    EXPECT_EQ(table.GetCellText(0, 2), "\r\n");
    EXPECT_EQ(table.GetCellText(0, 4), "Mandarin\r\n");
    // A single-cell write replaces the suffix along with the text and adds none of its own, while
    // the neighbours keep theirs.
    table.SetCellText(0, 1, "changed");
    EXPECT_EQ(table.GetCellText(0, 1), "changed");
    EXPECT_EQ(table.GetCellText(0, 3), "Pop\r\n");
}

// The list, the find and the detail exports all see a cell through CellContent.
TEST(SongTable, CellContentLosesOnlyTheLineEndAnalyzeAdds) {
    // At most one CR LF pair comes off, and only from the very end: "two" with two line ends keeps
    // one, and a CR or LF standing alone stays.
    const std::pair<std::string, std::string> cases[] = {
        {"20001234\r\n", "20001234"},
        {"no line end", "no line end"},
        {"two\r\n\r\n", "two\r\n"},
        {"lone\n", "lone\n"},
        {"cr\r", "cr\r"},
        {"\r\n", ""},
        {"", ""},
        {"a\r\nb\r\n", "a\r\nb"},
    };
    for (const auto& [cell, value] : cases) EXPECT_EQ(CellContent(cell), value) << cell;
}

TEST(SongTable, CheckStatesAreOneOrZero) {
    SongTable table;
    for (int i = 0; i < 3; ++i) table.AppendRow();
    table.SetRowChecked(1, 1);
    table.SetRowChecked(2, 7);  // anything but 1 clears
    EXPECT_EQ(table.GetRowChecked(0), 0);
    EXPECT_EQ(table.GetRowChecked(1), 1);
    EXPECT_EQ(table.GetRowChecked(2), 0);
    table.SetAllChecked(1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(table.GetRowChecked(i), 1);
    table.SetAllChecked(0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(table.GetRowChecked(i), 0);
}

TEST(SongTable, IndexesOutsideTheTableAreIgnored) {
    SongTable table;
    table.AppendRow();
    table.SetCellText(0, 0, "kept");
    // Row 1 and column 5 are each one past the end. The extremes would overflow an int if the row
    // were multiplied by the five columns before being checked.
    const int badCells[][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 5}, {INT32_MIN, 0}, {INT32_MAX, 4}};
    for (const auto& rc : badCells) {
        table.SetCellText(rc[0], rc[1], "x");
        // Reading outside the table gives the same empty text as a blank cell, so callers cannot
        // tell the two apart by the text.
        EXPECT_EQ(table.GetCellText(rc[0], rc[1]), "");
    }
    for (int row : {-1, 1, INT32_MIN, INT32_MAX}) {
        table.SetRowChecked(row, 1);
        EXPECT_EQ(table.GetRowChecked(row), 0);
    }
    EXPECT_EQ(table.GetRowCount(), 1);
    EXPECT_EQ(table.GetCellText(0, 0), "kept");
    EXPECT_EQ(table.GetRowChecked(0), 0);
}

TEST(SongTable, ClearEmptiesAndShrinkKeepsContent) {
    SongTable table;
    // Room for far more than one row, so that shrinking has something to give back: the record's
    // text is only 5 cells of 3 bytes, 15 in all.
    table.Reserve(100, 10000);
    table.AppendRecord({"a", "b", "c", "d", "e"}, "\r\n");
    table.SetRowChecked(0, 1);
    table.ShrinkToFit();
    EXPECT_EQ(table.GetCellText(0, 4), "e\r\n");
    EXPECT_EQ(table.GetRowChecked(0), 1);
    EXPECT_LT(table.MemoryBytes(), 100u);
    table.Clear();
    EXPECT_EQ(table.GetRowCount(), 0);
    EXPECT_EQ(table.GetCellText(0, 0), "");
}

TEST(SongTable, CellsCopiedFromTheTableItselfSurviveItsGrowth) {
    SongTable table;
    table.AppendRecord({"code", "title", "singer", "", "lang"}, "\r\n");
    table.ShrinkToFit();  // no spare room: the next write moves the arena
    table.SetCellText(0, 3, table.GetCellText(0, 1));
    EXPECT_EQ(table.GetCellText(0, 3), "title\r\n");
    table.ShrinkToFit();
    // Three of the arguments are cells of this same table, so all must still be readable while the
    // row is added. Their stored CR LF counts as text, and the "|" suffix follows it.
    ASSERT_TRUE(table.AppendRecord(
        {table.GetCellText(0, 4), table.GetCellText(0, 2), "", table.GetCellText(0, 0), "x"}, "|"));
    EXPECT_EQ(table.GetCellText(1, 0), "lang\r\n|");
    EXPECT_EQ(table.GetCellText(1, 1), "singer\r\n|");
    EXPECT_EQ(table.GetCellText(1, 2), "|");
    EXPECT_EQ(table.GetCellText(1, 3), "code\r\n|");
    EXPECT_EQ(table.GetCellText(0, 1), "title\r\n");
}

// The count is what shows the checked songs without a walk; every way of changing marks,
// rows or the whole table must keep it equal to the marks themselves.
TEST(SongTable, CheckedCountFollowsEveryChange) {
    SongTable table;
    // Adding up the marks gives the count because each reads as 1 or 0.
    const auto counted = [&] {
        int n = 0;
        for (int r = 0; r < table.GetRowCount(); ++r) n += table.GetRowChecked(r);
        return n;
    };
    for (int i = 0; i < 5; ++i) table.AppendRow();
    table.SetRowChecked(1, 1);
    table.SetRowChecked(1, 1);  // checking twice counts once
    table.SetRowChecked(3, 1);
    EXPECT_EQ(table.CheckedCount(), 2);
    // Clearing twice may subtract only once: the count goes from 2 to 1 and stays there.
    table.SetRowChecked(3, 0);
    table.SetRowChecked(3, 0);
    table.SetRowChecked(9, 1);  // outside: ignored
    EXPECT_EQ(table.CheckedCount(), counted());
    table.SetAllChecked(1);
    ASSERT_TRUE(table.AppendRecord({"1", "2", "3", "4", "5"}, ""));  // new rows come clear
    EXPECT_EQ(table.CheckedCount(), 5);
    EXPECT_EQ(table.CheckedCount(), counted());
    table.SetRowChecked(0, 7);  // anything but 1 clears
    EXPECT_EQ(table.CheckedCount(), counted());
    table.SetAllChecked(0);
    EXPECT_EQ(table.CheckedCount(), 0);
    // Checks all six rows first, so that Clear has a count to reset.
    table.SetAllChecked(1);
    table.Clear();
    EXPECT_EQ(table.CheckedCount(), 0);
}

// A parser takes the buffers, refills them in place and hands them back.
TEST(SongTable, MarksFlipByBitsAndByRowsWithTheCount) {
    SongTable table;
    const int marks[] = {1, 0, 1, 0, 0, 1, 0, 0, 1, 1};
    for (int row = 0; row < 10; ++row) table.SetRowChecked(table.AppendRow(), marks[row]);
    // Bits beyond the ten rows are ignored.
    const std::uint64_t bits[] = {~std::uint64_t{0}, ~std::uint64_t{0}};
    // Flipping all ten rows turns 5 checked into 10 - 5 = 5, so the count alone would not show a
    // missed flip; the marks are compared as well.
    table.FlipMarks(std::span<const std::uint64_t>(bits));
    const std::vector<std::uint8_t> flipped = {0, 1, 0, 1, 1, 0, 1, 1, 0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(table.Marks().begin(), table.Marks().end()), flipped);
    EXPECT_EQ(table.CheckedCount(), 5);
    // The lowest bit stands for row 0. All three rows are clear at this point, so the count rises
    // from 5 to 8.
    const std::uint64_t some[] = {0b1000000101};  // rows 0, 2 and 9
    table.FlipMarks(std::span<const std::uint64_t>(some));
    EXPECT_EQ(table.Marks()[0], 1);
    EXPECT_EQ(table.Marks()[9], 1);
    EXPECT_EQ(table.CheckedCount(), 8);
    // Row 10 is one past the end. Row 3 was checked by the first flip, so this one clears it and
    // the count drops to 7.
    const int rows[] = {-1, 3, 10, 99};  // only row 3 is in the table
    table.FlipMarks(std::span<const int>(rows));
    EXPECT_EQ(table.Marks()[3], 0);
    EXPECT_EQ(table.CheckedCount(), 7);
}

TEST(SongTable, StorageHandedBackKeepsRowsAndCountsChecks) {
    SongTable table;
    ASSERT_TRUE(table.AppendRecord({"1", "2", "3", "4", "5"}, "\r\n"));
    ASSERT_TRUE(table.AppendRecord({"a", "b", "c", "d", "e"}, "\r\n"));
    table.SetRowChecked(1, 1);

    SongTable::Storage storage = table.TakeStorage();
    EXPECT_EQ(table.GetRowCount(), 0);
    EXPECT_EQ(table.CheckedCount(), 0);
    ASSERT_EQ(storage.checked.size(), 2u);
    // This mark is set while the table does not hold the storage, so the count of 2 below can only
    // come from counting the marks again on adoption: row 0 from here and row 1 from before.
    storage.checked[0] = 1;
    table.AdoptStorage(std::move(storage));

    ASSERT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(table.GetCellText(0, 4), "5\r\n");
    EXPECT_EQ(table.GetCellText(1, 0), "a\r\n");
    EXPECT_EQ(table.CheckedCount(), 2);
}

}  // namespace
}  // namespace qordale
