#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <climits>

#include "UiHarness.h"

namespace qordale {
namespace {

using test::MainWindowTest;

class SongListAdapter : public MainWindowTest {
  protected:
    HWND List() { return Control(超级列表框1); }
    std::wstring Shown(int row, int column) {
        wchar_t text[64] = L"";
        ListView_GetItemText(List(), row, column, text, 64);
        return text;
    }
};

TEST_F(SongListAdapter, TheEightOperationsReachTheControl) {
    SongListView& list = window.SongList();
    EXPECT_EQ(list.GetColumnCount(), 5);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(list.AppendRow(), i + 1);
    EXPECT_EQ(list.GetRowCount(), 41);
    EXPECT_EQ(ListView_GetItemCount(List()), 41);

    list.SetCellText(40, 3, "Pop\r\n");
    EXPECT_EQ(list.GetCellText(40, 3), "Pop\r\n");
    EXPECT_EQ(Shown(40, 3), L"Pop");

    list.SetRowChecked(40, 1);
    EXPECT_EQ(list.GetRowChecked(40), 1);
    EXPECT_EQ(ListView_GetCheckState(List(), 40), TRUE);
    list.SetRowChecked(40, 0);
    EXPECT_EQ(ListView_GetCheckState(List(), 40), FALSE);

    list.EnsureRowVisible(40);
    const int top = ListView_GetTopIndex(List());
    EXPECT_LE(top, 40);
    EXPECT_GE(top + ListView_GetCountPerPage(List()), 40);
}

TEST_F(SongListAdapter, IndexesOutsideTheListAreIgnored) {
    SongListView& list = window.SongList();
    for (int row : {-1, 1, 2, INT_MAX, INT_MIN}) {
        for (int column : {-1, 0, 4, 5}) {
            list.SetCellText(row, column, "x");
            EXPECT_EQ(list.GetCellText(row, column), "");
        }
        list.SetRowChecked(row, 1);
        EXPECT_EQ(list.GetRowChecked(row), 0);
        list.EnsureRowVisible(row);
    }
    list.SetCellText(0, 5, "x");
    EXPECT_EQ(list.GetRowCount(), 1);
    EXPECT_EQ(Shown(0, 0), L"无内容：");
    EXPECT_EQ(list.GetRowChecked(0), 0);
}

}  // namespace
}  // namespace qordale
