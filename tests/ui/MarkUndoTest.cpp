/*
 * Drives undo and redo of check marks as a user would, with clicks, shortcut keys and the list's
 * context menu, and reads the result from the caption, the model and the list. The helpers send
 * the input and run messages until the caption or the checked count has changed. The order of
 * steps matters, as each undo or redo starts from the state the one before it left. Shortcuts act
 * on the marks while the list has the focus, and on the typed text while a text box has it.
 */
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include "SongListFixture.h"
#include "UserInput.h"

namespace qordale {
namespace {

using test::Caption;
using test::PressKeys;
using Songs = std::vector<int>;
using Texts = std::vector<std::wstring>;

// Eight songs; the odd ones are 周杰伦's, the even ones 王菲's.
class MarkUndo : public test::SongListTest {
  protected:
    void SetUp() override {
        SongListTest::SetUp();
        std::vector<Song> songs;
        for (int n = 1; n <= 8; ++n) {
            songs.push_back({std::to_string(20000000 + n), L"歌" + std::to_wstring(n),
                             n % 2 ? L"周杰伦" : L"王菲", L"流行", L"国语"});
        }
        LoadSongs(songs);
    }
    std::wstring CheckedCaption(int checked) {
        return L"QordaleV1.0 - songs.txt - 已勾选 " + std::to_wstring(checked) + L" / 8";
    }
    void ClickCheckBoxOf(int index) {
        const int before = window.Model().songs.CheckedCount();
        test::ClickAt(List(), CheckBoxPoint(index));
        // Waiting for the change keeps the next step from acting on old marks; a wait that runs
        // out is not reported here.
        test::PumpUntil([&] { return window.Model().songs.CheckedCount() != before; }, 3000);
    }
    // Keys as the user presses them, with the list focused, until the caption says `checked`.
    bool PressUntilChecked(std::initializer_list<WORD> keys, int checked) {
        // Keys go to the focused window, and in a text box Ctrl+Z would undo typing instead.
        FocusList();
        PressKeys(keys);
        return test::PumpProgramUntil(
            window, [&] { return Caption(window.Window()) == CheckedCaption(checked); }, 3000);
    }
    // The menu's first two items, as it shows them.
    struct UndoItems {
        Texts texts;
        std::vector<bool> enabled;
    };
    UndoItems ReadUndoItems() {
        UndoItems items;
        EXPECT_TRUE(DriveMenu([&] { RightClick(); }, L"", &items.texts, &items.enabled));
        // Cuts off the menu's later items, so a change to them does not disturb these comparisons.
        items.texts.resize(2);
        items.enabled.resize(2);
        return items;
    }
    bool ChooseFromMenu(const std::wstring& item) {
        return DriveMenu([&] { RightClick(); }, item);
    }
    void RightClick() {
        FocusList();
        test::ClickAt(List(), CellPoint(0, 1), test::MouseButton::kRight);
    }
};

TEST_F(MarkUndo, CtrlZAfterAnAccidentalCheckAllBringsBackTheHandMadeMarks) {
    // Rows count from 0 and songs from 1, so rows 1, 4 and 6 are songs 2, 5 and 7.
    for (int index : {1, 4, 6}) ClickCheckBoxOf(index);
    ASSERT_EQ(CheckedSongs(), (Songs{2, 5, 7}));
    Click(选择框1);  // 全选, twice by accident: every mark is gone
    Click(选择框1);
    ASSERT_EQ(Caption(window.Window()), CheckedCaption(0));

    // The counts run back through the history: from 0 to the 8 of the first click on 全选, then the
    // 3 hand-made marks, then 2 without song 7.
    ASSERT_TRUE(PressUntilChecked({VK_CONTROL, 'Z'}, 8)) << "the clearing taken back";
    ASSERT_TRUE(PressUntilChecked({VK_CONTROL, 'Z'}, 3)) << "the 全选 taken back";
    EXPECT_EQ(CheckedSongs(), (Songs{2, 5, 7}));
    EXPECT_EQ(ListView_GetCheckState(List(), 1), TRUE);
    EXPECT_EQ(ListView_GetCheckState(List(), 2), FALSE);
    ASSERT_TRUE(PressUntilChecked({VK_CONTROL, 'Z'}, 2)) << "the last click taken back";
    EXPECT_EQ(CheckedSongs(), (Songs{2, 5}));

    ASSERT_TRUE(PressUntilChecked({VK_CONTROL, 'Y'}, 3));
    ASSERT_TRUE(PressUntilChecked({VK_CONTROL, 'Y'}, 8));
    // Ctrl+Shift+Z is the second shortcut for redo; here it repeats the clearing, from 8 to 0.
    ASSERT_TRUE(PressUntilChecked({VK_CONTROL, VK_SHIFT, 'Z'}, 0));
    EXPECT_EQ(window.Model().History().NextRedo(), nullptr) << "everything done again";
    EXPECT_EQ(SendMessageW(Control(选择框1), BM_GETCHECK, 0, 0), BST_UNCHECKED)
        << "the box stays as the last click left it";
}

TEST_F(MarkUndo, TheMenuNamesTheStepAndUndoesItUnderAFind) {
    UndoItems undo = ReadUndoItems();
    EXPECT_EQ(undo.texts, (Texts{L"撤销\tCtrl+Z", L"重做\tCtrl+Y"}));
    EXPECT_EQ(undo.enabled, (std::vector<bool>{false, false})) << "nothing to take back yet";

    Click(选择框1);
    undo = ReadUndoItems();
    EXPECT_EQ(undo.texts, (Texts{L"撤销 全选（8 首）\tCtrl+Z", L"重做\tCtrl+Y"}));
    EXPECT_EQ(undo.enabled, (std::vector<bool>{true, false}));

    // Under a find that hides half of them, the menu takes back all eight marks.
    ASSERT_TRUE(OpenFindWithKeys());
    SetFindText(L"王菲");
    ASSERT_EQ(ShownSongs(), (Songs{2, 4, 6, 8}));
    // Kept to show that taking back marks leaves the find result alone.
    const std::wstring countLine = CountLine();
    ASSERT_TRUE(ChooseFromMenu(L"撤销 全选（8 首）\tCtrl+Z"));
    EXPECT_EQ(CheckedSongs(), (Songs{}));
    EXPECT_EQ(Caption(window.Window()), CheckedCaption(0));
    EXPECT_EQ(ListView_GetCheckState(List(), 0), FALSE);
    EXPECT_EQ(ShownSongs(), (Songs{2, 4, 6, 8})) << "what is shown stays";
    EXPECT_EQ(CountLine(), countLine);
    // The label counts the shown songs, not the checked ones.
    EXPECT_EQ(Caption(Control(标签4)), L"4");
    undo = ReadUndoItems();
    EXPECT_EQ(undo.texts, (Texts{L"撤销\tCtrl+Z", L"重做 全选（8 首）\tCtrl+Y"}));
    EXPECT_EQ(undo.enabled, (std::vector<bool>{false, true}));

    SetWindowTextW(Control(编辑框3), L"0");
    Click(按钮6);  // a pick of none changes no mark: no step, and the redo stays
    // Had the empty pick been recorded as a step, the redo would be gone and this item missing.
    ASSERT_TRUE(ChooseFromMenu(L"重做 全选（8 首）\tCtrl+Y"));
    EXPECT_EQ(Caption(window.Window()), CheckedCaption(8));
    EXPECT_EQ(ListView_GetCheckState(List(), 0), TRUE);
    undo = ReadUndoItems();
    EXPECT_EQ(undo.texts, (Texts{L"撤销 全选（8 首）\tCtrl+Z", L"重做\tCtrl+Y"}));

    // Loading another file starts anew.
    Load(test::Records(3), L"other.txt");
    undo = ReadUndoItems();
    EXPECT_EQ(undo.enabled, (std::vector<bool>{false, false})) << "after loading another file";
}

TEST_F(MarkUndo, InATextBoxTheKeysAreTheBoxsOwn) {
    ClickCheckBoxOf(0);
    ClickCheckBoxOf(2);
    // An open redo gives a stray Ctrl+Y something to change, so the checks below can notice it.
    ASSERT_TRUE(window.Model().Undo());  // song 3's mark could be done again
    HWND box = Control(编辑框3);
    ASSERT_EQ(Caption(box), L"4");
    SetForegroundWindow(window.Window());
    SetFocus(box);
    // With everything selected, the typed 7 replaces the 4 and gives the box a change to undo.
    SendMessageW(box, EM_SETSEL, 0, -1);
    PressKeys({'7'});
    ASSERT_TRUE(test::PumpProgramUntil(
        window, [&] { return Caption(box) == L"7"; }, 3000));
    PressKeys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(test::PumpProgramUntil(
        window, [&] { return Caption(box) == L"4"; }, 3000))
        << "the box takes back its typing: " << Caption(box);
    PressKeys({VK_CONTROL, 'Y'});
    PressKeys({VK_CONTROL, VK_SHIFT, 'Z'});
    // The condition is never met, so this waits the full 300 ms and gives a wrongly handled key
    // time to act.
    test::PumpProgramUntil(
        window, [] { return false; }, 300);
    EXPECT_EQ(CheckedSongs(), (Songs{1})) << "the marks stay as they were";
    EXPECT_EQ(Caption(box), L"4");
    // Song 3's mark can still be done again, so the keys did not use that step up.
    EXPECT_NE(window.Model().History().NextRedo(), nullptr);
}

}  // namespace
}  // namespace qordale
