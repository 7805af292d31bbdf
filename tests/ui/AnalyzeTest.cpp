/*
 * Loads song texts into a real main window, runs the analysis and compares the song table with
 * what the window shows. The table's cells keep a CR LF at their end while the list view shows
 * them without it, so the two are checked separately. Each test starts with Load, since the
 * analysis works on the text loaded last. The label with the count and the proposed pick, half the
 * count, are expected to follow every run.
 */
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include "SongFileFixture.h"
#include "WinText.h"

namespace qordale {
namespace {

using test::Caption;
using test::SongFileTest;

class Analysis : public SongFileTest {
  protected:
    std::string Cell(int row, int column) {
        return std::string(window.Model().songs.GetCellText(row, column));
    }
    int Rows() { return window.Model().songs.GetRowCount(); }
    int ListViewRows() { return ListView_GetItemCount(Control(超级列表框1)); }
};

TEST_F(Analysis, TheWorkedExampleFillsOneRowByteForByte) {
    // Split at "||", the fields counted from 0 are 7, 20001234, x, Night Sky, 4, 0, Pop, Mandarin,
    // Singer A. The columns take fields 1, 3, 8, 6 and 7, so the singer moves from the end of the
    // line to column 2.
    Load("7||20001234||x||Night Sky||4||0||Pop||Mandarin||Singer A\r\n");
    Analyze();
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(ListViewRows(), 1);
    EXPECT_EQ(Cell(0, 0), "20001234\r\n");
    EXPECT_EQ(Cell(0, 1), "Night Sky\r\n");
    EXPECT_EQ(Cell(0, 2), "Singer A\r\n");
    EXPECT_EQ(Cell(0, 3), "Pop\r\n");
    EXPECT_EQ(Cell(0, 4), "Mandarin\r\n");
    // The list shows the cells without their line ends.
    wchar_t shown[64];
    ListView_GetItemText(Control(超级列表框1), 0, 2, shown, 64);
    EXPECT_STREQ(shown, L"Singer A");
    EXPECT_EQ(Caption(Control(标签4)), L"1");
    EXPECT_EQ(Caption(Control(编辑框3)), L"0.5");
}

TEST_F(Analysis, CountsAndProposedPickFollowTheRecords) {
    const struct {
        int records;
        const wchar_t* count;
        const wchar_t* half;
    } cases[] = {{3, L"3", L"1.5"}, {25, L"25", L"12.5"}, {26, L"26", L"13"}};
    for (const auto& c : cases) {
        Load(test::Records(c.records));
        // Text that no analysis would produce, so the check below proves that the proposal
        // replaces what was typed.
        SetWindowTextW(Control(编辑框3), L"typed by the operator");
        Analyze();
        EXPECT_EQ(Rows(), c.records);
        EXPECT_EQ(ListViewRows(), c.records);
        EXPECT_EQ(Caption(Control(标签4)), c.count);
        EXPECT_EQ(Caption(Control(编辑框3)), c.half);
        EXPECT_EQ(CheckedCount(), 0);
    }
}

TEST_F(Analysis, GbkTextsAreKeptAndShown) {
    // 周杰伦 / 東 (its trail byte is that of "|") / 国语
    const std::string zhou = "\xd6\xdc\xbd\xdc\xc2\xd7", dong = "\x96\x7c",
                      guoyu = "\xb9\xfa\xd3\xef";
    // The separator after 東 makes three 0x7c bytes in a row. Cutting at the first two would leave
    // half a character in the cell, so the split has to step over double-byte characters whole.
    Load(test::Record("20000001", dong, zhou, "Pop", guoyu) + "\r\n");
    Analyze();
    EXPECT_EQ(Cell(0, 1), dong + "\r\n");
    EXPECT_EQ(Cell(0, 2), zhou + "\r\n");
    wchar_t shown[64];
    ListView_GetItemText(Control(超级列表框1), 0, 1, shown, 64);
    EXPECT_STREQ(shown, L"東");
    ListView_GetItemText(Control(超级列表框1), 0, 4, shown, 64);
    EXPECT_STREQ(shown, L"国语");
}

TEST_F(Analysis, ShortLinesAreSkippedWithOneMessage) {
    std::string text = test::Records(10);
    const std::string shortLine = "1||2||3\r\n";
    // Lines 4, 7 and 12 are short; line 12 is empty.
    text.insert(text.find("\r\n", text.find("Song 3")) + 2, shortLine);
    text.insert(text.find("\r\n", text.find("Song 5")) + 2, shortLine);
    text += "\r\n";
    text += test::Record("29999999", "Last", "S", "C", "L") + "\r\n";
    Load(text);
    // The message box holds up the click until it is answered, so this click needs the helper that
    // dismisses it.
    const test::MessageBoxSeen seen = ClickExpectingMessage(按钮1);
    EXPECT_EQ(seen.text, L"第 4 行等 3 行字段不足，已跳过");
    // Ten records plus the one after the empty line: skipping a line does not stop the analysis.
    EXPECT_EQ(Rows(), 11);
    EXPECT_EQ(Cell(10, 0), "29999999\r\n");
    EXPECT_EQ(Caption(Control(标签4)), L"11");
}

TEST_F(Analysis, AgainOrWithAShorterFileLeavesExactlyTheNewRecords) {
    Load(test::Records(5));
    Analyze();
    // Marks a row so that the zero count below shows that a new analysis drops old marks.
    MarkRows({2}, 1);
    Analyze();
    EXPECT_EQ(Rows(), 5);
    EXPECT_EQ(Cell(4, 0), "20000005\r\n");
    EXPECT_EQ(CheckedCount(), 0);

    Load(test::Records(2), L"short.txt");
    Analyze();
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(ListViewRows(), 2);
    EXPECT_EQ(Cell(1, 0), "20000002\r\n");
    EXPECT_EQ(Cell(2, 0), "") << "no row of the longer file stays";
    EXPECT_EQ(Caption(Control(标签4)), L"2");
}

TEST_F(Analysis, TheLastRecordIsScrolledIntoView) {
    Load(test::Records(500));
    Analyze();
    HWND list = Control(超级列表框1);
    const int top = ListView_GetTopIndex(list);
    const int perPage = ListView_GetCountPerPage(list);
    EXPECT_GE(499, top);
    // The count per page covers fully visible rows, and the extra 1 admits a last row that is
    // partly visible. With top 475 and 24 per page, rows 475 to 498 show whole and row 499 still
    // passes.
    EXPECT_LT(499, top + perPage + 1);
}

}  // namespace
}  // namespace qordale
