/*
 * Works the song list with real mouse and keyboard input and through its context menu, then
 * compares the selected rows, the checked songs and the window caption. Selection and checks are
 * separate states: a click or Ctrl+A selects, while the check box, Space and the menu commands
 * change checks. Rows are counted from 0 and songs from 1, so with no find text row 3 is song 4.
 * Input arrives through the queue, so a test pumps messages until the expected state appears
 * before it goes on.
 */
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include "SongListFixture.h"
#include "UserInput.h"

namespace qordale {
namespace {

using test::Caption;
using test::ClickAt;
using test::MouseButton;
using test::PressKeys;
using Songs = std::vector<int>;
using Texts = std::vector<std::wstring>;

class SongListMenu : public test::SongListTest {
  protected:
    // Makes songs with the codes 20000001 onwards, the first half by one singer and the rest by
    // another, so that a find text can show just one half. With 6 songs, 1 to 3 are by 周杰伦 and 4
    // to 6 by 王菲.
    void LoadSongs(int count) {
        std::vector<Song> songs;
        for (int n = 1; n <= count; ++n) {
            songs.push_back({std::to_string(20000000 + n), L"歌名" + std::to_wstring(n),
                             n <= count / 2 ? L"周杰伦" : L"王菲", L"流行", L"国语"});
        }
        // The qualified name is needed because this overload hides the one of the base class.
        SongListTest::LoadSongs(songs);
    }
    // A real click on a cell, with keys held (VK_CONTROL, VK_SHIFT) if any; it is done once
    // the list has taken it.
    void ClickRow(int index, int column, std::initializer_list<WORD> held = {}) {
        ClickAt(List(), CellPoint(index, column), MouseButton::kLeft, held);
        // Waits for the focus and not for the selection, because a Ctrl+click can also deselect a
        // row but still moves the focus to it. If the row has the focus already, the wait ends at
        // once and the pumping below handles what is pending.
        test::PumpUntil([&] { return ListView_GetItemState(List(), index, LVIS_FOCUSED) != 0; },
                        3000);
        test::PumpPending();
    }
    std::vector<int> SelectedIndexes() const {
        std::vector<int> indexes;
        // Starting from -1 makes the search include row 0. The rows come in ascending order, so
        // tests can compare the result with a sorted list.
        for (int i = ListView_GetNextItem(List(), -1, LVNI_SELECTED); i >= 0;
             i = ListView_GetNextItem(List(), i, LVNI_SELECTED))
            indexes.push_back(i);
        return indexes;
    }
    // The second number is the count of all loaded songs, not of those the find text shows.
    std::wstring CheckedCaption(int checked, int all) {
        return L"QordaleV1.0 - songs.txt - 已勾选 " + std::to_wstring(checked) + L" / " +
               std::to_wstring(all);
    }
    // A right click on a selected row keeps the selection; on another row it selects that.
    bool RightClickMenu(int index, const std::wstring& choice, Texts* items = nullptr) {
        // An empty choice opens the menu without running a command, which serves tests that want
        // only the item texts or the effect of the right click on the selection.
        return DriveMenu(
            [&] {
                FocusList();
                ClickAt(List(), CellPoint(index, 1), MouseButton::kRight);
            },
            choice, items);
    }
};

TEST_F(SongListMenu, OnlyAClickOnTheCheckBoxTogglesARow) {
    LoadSongs(6);
    ClickAt(List(), CellPoint(2, 1));  // on the title
    // The selection shows that the click has been handled; only then does an empty list of checked
    // songs mean anything.
    ASSERT_TRUE(test::PumpUntil([&] { return SelectedIndexes() == std::vector<int>{2}; }));
    test::PumpPending();
    EXPECT_EQ(CheckedSongs(), (Songs{})) << "a click on the title selects, it does not check";
    ClickAt(List(), CheckBoxPoint(3));
    ASSERT_TRUE(test::PumpUntil([&] { return !CheckedSongs().empty(); }));
    EXPECT_EQ(CheckedSongs(), (Songs{4}));
    EXPECT_EQ(ListView_GetCheckState(List(), 3), TRUE);
    ClickAt(List(), CellPoint(3, 4));  // on the language of the same row
    // The condition is never true, so this pumps for the full 300 ms and gives an unwanted toggle
    // time to show.
    test::PumpUntil([&] { return false; }, 300);
    EXPECT_EQ(CheckedSongs(), (Songs{4}));
}

TEST_F(SongListMenu, TheMenuWorksOnTheSelection) {
    LoadSongs(6);
    Texts items;
    ASSERT_TRUE(RightClickMenu(0, L"", &items));
    EXPECT_EQ(items, (Texts{L"撤销\tCtrl+Z", L"重做\tCtrl+Y", L"", L"勾选选中的歌曲",
                            L"取消勾选选中的歌曲", L"反向勾选", L"", L"查找歌曲…\tCtrl+F", L"",
                            L"按编码列表勾选…", L"按编码列表取消勾选…", L"", L"复制所选歌曲",
                            L"导出所选歌曲明细…", L"导出全部明细…"}));

    // Rows 1 and 4 by Ctrl+click, then their marks from the menu.
    ClickRow(1, 1);
    ClickRow(4, 1, {VK_CONTROL});
    ASSERT_EQ(SelectedIndexes(), (std::vector<int>{1, 4}));
    // Row 4 belongs to the selection, so the right click keeps both rows and the command checks
    // songs 2 and 5.
    ASSERT_TRUE(RightClickMenu(4, L"勾选选中的歌曲"));
    EXPECT_EQ(CheckedSongs(), (Songs{2, 5}));
    EXPECT_EQ(Caption(window.Window()), CheckedCaption(2, 6));

    // A right click on a row not selected selects it alone.
    ASSERT_TRUE(RightClickMenu(3, L""));
    EXPECT_EQ(SelectedIndexes(), (std::vector<int>{3}));

    // A Shift+click range, cleared.
    ClickRow(0, 1);
    ClickRow(2, 1, {VK_SHIFT});
    ASSERT_EQ(SelectedIndexes(), (std::vector<int>{0, 1, 2}));
    ASSERT_TRUE(RightClickMenu(1, L"取消勾选选中的歌曲"));
    // Of songs 1 to 3 only song 2 was checked and is now cleared; song 5 lies outside the range
    // and keeps its check.
    EXPECT_EQ(CheckedSongs(), (Songs{5}));

    // Inverting takes the shown songs only.
    ASSERT_TRUE(OpenFindWithKeys());
    SetFindText(L"王菲");
    ASSERT_EQ(ShownSongs(), (Songs{4, 5, 6}));
    // The rows now show songs 4, 5 and 6, so row 0 is song 4. Song 5 loses its check while 4 and 6
    // gain one, and the caption still counts out of 6.
    ASSERT_TRUE(RightClickMenu(0, L"反向勾选"));
    EXPECT_EQ(CheckedSongs(), (Songs{4, 6}));
    EXPECT_EQ(Caption(window.Window()), CheckedCaption(2, 6));
    SendMessageW(FindWindowHandle(), WM_CLOSE, 0, 0);
    test::PumpPending();
    // The find window must be gone here, or the last check could not tell that the menu item
    // opened it.
    ASSERT_FALSE(FindWindowHandle());

    // The find item opens the find window.
    ASSERT_TRUE(RightClickMenu(0, L"查找歌曲…\tCtrl+F"));
    EXPECT_TRUE(FindWindowHandle());
}

TEST_F(SongListMenu, KeysOpenTheMenuAndWorkOnTheSelection) {
    LoadSongs(6);
    FocusList();
    EXPECT_TRUE(DriveMenu([] { PressKeys({VK_SHIFT, VK_F10}); }, L""));
    EXPECT_TRUE(DriveMenu([] { PressKeys({VK_APPS}); }, L""));

    // Ctrl+A selects every shown row; Space toggles each selected one.
    ASSERT_TRUE(OpenFindWithKeys());
    SetFindText(L"周杰伦");
    // The find window took the keyboard when it opened, so the list needs the focus back before
    // Ctrl+A.
    FocusList();
    PressKeys({VK_CONTROL, 'A'});
    ASSERT_TRUE(test::PumpUntil([&] { return SelectedIndexes().size() == 3; }));
    PressKeys({VK_SPACE});
    ASSERT_TRUE(test::PumpUntil([&] { return CheckedSongs().size() == 3; }));
    EXPECT_EQ(CheckedSongs(), (Songs{1, 2, 3}));
    EXPECT_EQ(Caption(window.Window()), CheckedCaption(3, 6));
    // A plain click reduces the selection to song 2, so the next Space clears that one and leaves
    // 1 and 3.
    ClickRow(1, 1);
    PressKeys({VK_SPACE});
    ASSERT_TRUE(test::PumpUntil([&] { return CheckedSongs().size() == 2; }));
    EXPECT_EQ(CheckedSongs(), (Songs{1, 3}));
}

// After Ctrl+A on many rows, whatever leaves one selected leaves the list drawing as before:
// a row drawn anew reaches the screen.
TEST_F(SongListMenu, AfterCtrlAOnManyRowsAClickOrAKeyLeavesOneRowSelected) {
    LoadSongs(600);
    // Tells whether the list still accepts repainting. Pending paints are handled and the update
    // region is emptied, then one visible row is asked to redraw. A list whose drawing is switched
    // off adds nothing to its update region, and the result is false.
    const auto drawsAgain = [&] {
        test::PumpPending();
        ValidateRect(List(), nullptr);
        ListView_RedrawItems(List(), ListView_GetTopIndex(List()), ListView_GetTopIndex(List()));
        RECT due{};
        return GetUpdateRect(List(), &due, FALSE) != FALSE;
    };
    const auto selectAll = [&] {
        FocusList();
        PressKeys({VK_CONTROL, 'A'});
        ASSERT_TRUE(test::PumpUntil([&] { return SelectedIndexes().size() == 600; }));
    };
    // The rows clicked below are counted from the first visible one, so that the mouse can reach
    // them.
    const int top = ListView_GetTopIndex(List());
    selectAll();
    ClickRow(top + 3, 1);
    EXPECT_EQ(SelectedIndexes(), (std::vector<int>{top + 3}));
    EXPECT_TRUE(drawsAgain());

    selectAll();
    // Ctrl+A leaves the focus on the row clicked before, top + 3, so Down moves to top + 4 and
    // selects that row alone.
    PressKeys({VK_DOWN});
    ASSERT_TRUE(test::PumpUntil([&] { return SelectedIndexes().size() == 1; }));
    EXPECT_EQ(SelectedIndexes(), (std::vector<int>{top + 4}));
    EXPECT_TRUE(drawsAgain());

    selectAll();
    // All 600 rows are selected, yet a click on a box concerns its own row only: index top + 1,
    // which is song top + 2.
    ClickAt(List(), CheckBoxPoint(top + 1));
    ASSERT_TRUE(test::PumpUntil([&] { return CheckedSongs().size() == 1; }));
    EXPECT_EQ(CheckedSongs(), (Songs{top + 2})) << "the clicked row's box alone";
    EXPECT_TRUE(drawsAgain());
}

TEST_F(SongListMenu, TheCaptionCountsTheCheckedSongsThroughEveryWayOfChecking) {
    // Until a song file is analyzed the caption has no counts, and checking the preset row must
    // not add them.
    EXPECT_EQ(Caption(window.Window()), L"QordaleV1.0");
    Click(选择框1);  // the preset row, before any Analyze
    EXPECT_EQ(Caption(window.Window()), L"QordaleV1.0");
    Click(选择框1);

    LoadSongs(8);
    EXPECT_EQ(Caption(window.Window()), CheckedCaption(0, 8));
    ClickAt(List(), CheckBoxPoint(0));
    ASSERT_TRUE(test::PumpUntil([&] { return Caption(window.Window()) == CheckedCaption(1, 8); }));
    ClickRow(2, 1);
    PressKeys({VK_SPACE});
    ASSERT_TRUE(test::PumpUntil([&] { return Caption(window.Window()) == CheckedCaption(2, 8); }));
    Click(选择框1);
    EXPECT_EQ(Caption(window.Window()), CheckedCaption(8, 8));
    Click(选择框1);
    EXPECT_EQ(Caption(window.Window()), CheckedCaption(0, 8));
    // No song is checked at this point and a pick takes distinct rows, so the count is exactly 3.
    SetWindowTextW(Control(编辑框3), L"3");
    Click(按钮6);
    EXPECT_EQ(Caption(window.Window()), CheckedCaption(3, 8));
    // All 8 songs are shown, so inverting turns 3 checked into 8 - 3 = 5, whichever rows the pick
    // took.
    ASSERT_TRUE(RightClickMenu(0, L"反向勾选"));
    EXPECT_EQ(Caption(window.Window()), CheckedCaption(5, 8));
    LoadSongs(4);  // Analyze: every song unchecked
    EXPECT_EQ(Caption(window.Window()), CheckedCaption(0, 4));
}

}  // namespace
}  // namespace qordale
