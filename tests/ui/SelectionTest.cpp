/*
 * Drives the ways of checking songs, which are the check-all box, the pick of a given number of
 * rows and the user's own click or Space. A test first fills the list through a load and an
 * Analyze, then acts on a control and compares the checks with the count expected. Some steps also
 * read the list view's own check state, because the model and the list must agree.
 */
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include "SongFileFixture.h"

namespace qordale {
namespace {

using test::Caption;
using test::SongFileTest;

class Selection : public SongFileTest {
  protected:
    void LoadAndAnalyze(int records) {
        Load(test::Records(records));
        Analyze();
    }
    void SetPickCount(const wchar_t* text) { SetWindowTextW(Control(编辑框3), text); }
};

TEST_F(Selection, CheckAllChecksAndClearsEveryRow) {
    // Before any Analyze the preset row is a row like any other.
    Click(选择框1);
    EXPECT_EQ(window.Model().songs.GetRowChecked(0), 1);
    EXPECT_EQ(ListView_GetCheckState(Control(超级列表框1), 0), TRUE);
    Click(选择框1);
    EXPECT_EQ(CheckedCount(), 0);

    LoadAndAnalyze(40);
    // One row is checked beforehand, so the click on the box starts from a mixed list and must
    // check the other 39 without clearing this one.
    MarkRows({3}, 1);
    Click(选择框1);
    EXPECT_EQ(SendMessageW(Control(选择框1), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(CheckedCount(), 40);
    MarkRows({7}, 0);  // a row cleared by hand leaves the box as it is
    EXPECT_EQ(SendMessageW(Control(选择框1), BM_GETCHECK, 0, 0), BST_CHECKED);
    // The box is still checked although row 7 is clear, so this click clears the remaining 39 rows
    // rather than checking row 7 again.
    Click(选择框1);
    EXPECT_EQ(CheckedCount(), 0);
}

TEST_F(Selection, APickLargerThanTheSongCountIsRefused) {
    LoadAndAnalyze(10);
    SetPickCount(L"11");
    const test::MessageBoxSeen seen = ClickExpectingMessage(按钮6);
    EXPECT_EQ(seen.text, L"您输入的数值大于实际歌曲数量，请检查数值！");
    EXPECT_TRUE(seen.title == L"Error" || seen.title == L"错误") << "the system's own title";
    EXPECT_EQ(CheckedCount(), 0);
    EXPECT_EQ(Caption(Control(编辑框3)), L"11");
}

TEST_F(Selection, PicksCheckThatManyDistinctRows) {
    // A pick equal to the song count is allowed, a fraction is dropped (12.5 checks 12), and zero
    // or a negative number checks nothing.
    const struct {
        int songs;
        const wchar_t* pick;
        int checked;
    } cases[] = {
        {10, L"3", 3},  {10, L"10", 10},   {10, L"0", 0},
        {10, L"-4", 0}, {25, L"12.5", 12}, {100, L"9", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.songs << " songs, pick " << c.pick);
        // Each case loads and analyzes anew, which unchecks every song; otherwise the 10 checks of
        // the second case would still stand when the third expects 0.
        LoadAndAnalyze(c.songs);
        SetPickCount(c.pick);
        Click(按钮6);
        EXPECT_EQ(CheckedCount(), c.checked);
    }
}

TEST_F(Selection, RepeatedPicksKeepEarlierChecks) {
    LoadAndAnalyze(100);
    MarkRows({0}, 1);
    SetPickCount(L"30");
    Click(按钮6);
    const int afterFirst = CheckedCount();
    // The pick takes 30 distinct rows out of 100 without regard to row 0: 30 are checked if row 0
    // is among them, 31 if not.
    EXPECT_GE(afterFirst, 30);
    EXPECT_LE(afterFirst, 31);
    EXPECT_EQ(window.Model().songs.GetRowChecked(0), 1);
    Click(按钮6);
    // The second pick may hit rows already checked, so the count may stay or grow but must not
    // fall.
    EXPECT_GE(CheckedCount(), afterFirst);
    EXPECT_GE(CheckedCount(), 30);
}

TEST_F(Selection, APickCountThatIsNotANumberAsksForOne) {
    LoadAndAnalyze(10);
    // Digits followed by other text are refused as a whole; "5 songs" is not read as 5.
    for (const wchar_t* text : {L"", L"abc", L"5 songs"}) {
        SetPickCount(text);
        const test::MessageBoxSeen seen = ClickExpectingMessage(按钮6);
        EXPECT_NE(seen.text.find(L"数字"), std::wstring::npos) << seen.text;
        EXPECT_EQ(CheckedCount(), 0);
    }
}

TEST_F(Selection, TheUsersClicksAndSpaceBarToggleARow) {
    LoadAndAnalyze(5);
    HWND list = Control(超级列表框1);
    RECT item;
    ListView_GetItemRect(list, 2, &item, LVIR_BOUNDS);
    // The check box sits at the left end of the row.
    const LPARAM at = MAKELPARAM(item.left + 8, (item.top + item.bottom) / 2);
    LVHITTESTINFO hit{};
    hit.pt = {item.left + 8, (item.top + item.bottom) / 2};
    // Makes sure the point lies on the check box of row 2 before clicking, so a changed layout
    // fails here and not as a missing toggle.
    ASSERT_EQ(ListView_HitTest(list, &hit), 2);
    ASSERT_TRUE(hit.flags & LVHT_ONITEMSTATEICON);
    // Both messages are posted before either is handled, because a list view may wait for the
    // button's release while it handles the press.
    PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(list, WM_LBUTTONUP, 0, at);
    EXPECT_TRUE(test::PumpUntil([&] { return window.Model().songs.GetRowChecked(2) == 1; }));
    EXPECT_EQ(ListView_GetCheckState(list, 2), TRUE);

    SetFocus(list);
    // Space acts on the focused row, so row 4 gets the focus and the selection first.
    ListView_SetItemState(list, 4, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    PostMessageW(list, WM_KEYDOWN, VK_SPACE, 0);
    PostMessageW(list, WM_KEYUP, VK_SPACE, 0);
    EXPECT_TRUE(test::PumpUntil([&] { return window.Model().songs.GetRowChecked(4) == 1; }));
    EXPECT_EQ(CheckedCount(), 2);
}

}  // namespace
}  // namespace qordale
