#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <climits>
#include <vector>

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

TEST_F(SongListAdapter, ChangesOfTheModelReachTheControl) {
    SongTable songs = window.Model().songs;
    for (int i = 0; i < 40; ++i) EXPECT_EQ(songs.AppendRow(), i + 1);
    songs.SetCellText(40, 3, "Pop\r\n");
    window.Model().ReplaceSongs(std::move(songs));
    EXPECT_EQ(window.Model().songs.GetRowCount(), 41);
    EXPECT_EQ(ListView_GetItemCount(List()), 41);
    EXPECT_EQ(window.Model().songs.GetCellText(40, 3), "Pop\r\n");
    EXPECT_EQ(Shown(40, 3), L"Pop");

    MarkRows({40}, 1);
    EXPECT_EQ(window.Model().songs.GetRowChecked(40), 1);
    EXPECT_EQ(ListView_GetCheckState(List(), 40), TRUE);
    MarkRows({40}, 0);
    EXPECT_EQ(ListView_GetCheckState(List(), 40), FALSE);
    const int toggled[] = {40};
    window.Model().ToggleRows(toggled, MarkStepKind::kToggleClicked);
    EXPECT_EQ(ListView_GetCheckState(List(), 40), TRUE);

    window.SongList().EnsureRowVisible(40);
    const int top = ListView_GetTopIndex(List());
    EXPECT_LE(top, 40);
    EXPECT_GE(top + ListView_GetCountPerPage(List()), 40);
}

TEST_F(SongListAdapter, IndexesOutsideTheListAreIgnored) {
    SongModel& model = window.Model();
    const std::vector<int> outside = {-1, 1, 2, INT_MAX, INT_MIN};
    for (int mark : {1, 0}) model.MarkRows(outside, mark);
    model.ToggleRows(outside, MarkStepKind::kToggleSelected);
    for (int row : outside) {
        for (int column : {-1, 0, 4, 5}) EXPECT_EQ(model.songs.GetCellText(row, column), "");
        EXPECT_EQ(model.songs.GetRowChecked(row), 0);
        window.SongList().EnsureRowVisible(row);
    }
    EXPECT_EQ(model.songs.GetRowCount(), 1);
    EXPECT_EQ(ListView_GetItemCount(List()), 1);
    EXPECT_EQ(Shown(0, 0), L"无内容：");
    EXPECT_EQ(model.songs.GetRowChecked(0), 0);
    EXPECT_EQ(ListView_GetCheckState(List(), 0), FALSE);
}

}  // namespace
}  // namespace qordale
