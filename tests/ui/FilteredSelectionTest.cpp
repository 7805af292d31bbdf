/*
 * Drives the main window's song list with the find window narrowing it, and checks how check-all,
 * the random pick and the code export treat songs the filter hides. The fixture loads ten songs
 * whose singer depends on odd or even number, so filtering by singer shows exactly five. Rows are
 * clicked by list index, while results are compared by song number or exported code, which stay
 * the same when sorting or filtering moves a row.
 */
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include "SongListFixture.h"
#include "UserInput.h"

namespace qordale {
namespace {

using test::Caption;
using Songs = std::vector<int>;

// Ten songs; the odd ones are 周杰伦's, the even ones 刘德华's.
class FilteredSelection : public test::SongListTest {
  protected:
    void SetUp() override {
        SongListTest::SetUp();
        std::vector<Song> songs;
        for (int n = 1; n <= 10; ++n) {
            songs.push_back({std::to_string(20000000 + n), L"歌" + std::to_wstring(n),
                             n % 2 ? L"周杰伦" : L"刘德华", L"流行", L"国语"});
        }
        LoadSongs(songs);
    }
    void ShowSinger(const std::wstring& singer) {
        if (!FindWindowHandle()) {
            ASSERT_TRUE(OpenFindWithKeys());
        }
        SetFindText(singer);
    }
    // `index` is a list position counted from 0: with all songs shown in file order, index 1 is
    // song 2.
    void ClickCheckBoxOf(int index) {
        test::ClickAt(List(), CheckBoxPoint(index));
        const int before = window.Model().songs.CheckedCount();
        test::PumpUntil([&] { return window.Model().songs.CheckedCount() != before; }, 3000);
    }
};

TEST_F(FilteredSelection, CheckAllChecksAndClearsTheShownSongsOnly) {
    ClickCheckBoxOf(1);  // song 2, soon hidden
    ShowSinger(L"周杰伦");
    ASSERT_EQ(ShownSongs(), (Songs{1, 3, 5, 7, 9}));
    Click(选择框1);
    EXPECT_EQ(CheckedSongs(), (Songs{1, 2, 3, 5, 7, 9}));
    // Index 4 is the fifth of the shown songs 1, 3, 5, 7, 9.
    EXPECT_EQ(ListView_GetCheckState(List(), 4), TRUE) << "the list shows song 9 checked";
    EXPECT_EQ(Caption(window.Window()), L"QordaleV1.0 - songs.txt - 已勾选 6 / 10");
    Click(选择框1);
    EXPECT_EQ(CheckedSongs(), (Songs{2})) << "the hidden song keeps its mark";
    SetFindText(L"");
    Click(选择框1);
    EXPECT_EQ(CheckedSongs().size(), 10u) << "with every song shown, every song";
}

TEST_F(FilteredSelection, ThePickDrawsAmongTheShownSongsAndComparesWithTheirCount) {
    EXPECT_EQ(Caption(Control(编辑框3)), L"5");
    ShowSinger(L"刘德华");
    EXPECT_EQ(Caption(Control(标签4)), L"5");
    EXPECT_EQ(Caption(Control(编辑框3)), L"5") << "the pick count stays as it was";

    // 6 lies between the 5 shown songs and the 10 loaded, so a refusal proves the comparison uses
    // the shown count.
    SetWindowTextW(Control(编辑框3), L"6");
    const test::MessageBoxSeen seen = ClickExpectingMessage(按钮6);
    EXPECT_EQ(seen.text, L"您输入的数值大于实际歌曲数量，请检查数值！");
    EXPECT_EQ(window.Model().songs.CheckedCount(), 0);

    SetWindowTextW(Control(编辑框3), L"2");
    for (int round = 0; round < 5; ++round) {
        Click(按钮6);
        for (int song : CheckedSongs()) EXPECT_EQ(song % 2, 0) << "song " << song << " was hidden";
    }
    // Only a lower bound, since marks from earlier rounds may add up.
    EXPECT_GE(CheckedSongs().size(), 2u);
    // Picking 5 of 5 leaves nothing to chance, so the exact set can be expected.
    SetWindowTextW(Control(编辑框3), L"5");
    Click(按钮6);
    EXPECT_EQ(CheckedSongs(), (Songs{2, 4, 6, 8, 10}));
    EXPECT_EQ(Caption(window.Window()), L"QordaleV1.0 - songs.txt - 已勾选 5 / 10");
}

TEST_F(FilteredSelection, HiddenCheckedSongsAreExportedInFileOrder) {
    // Checked out of order, before sorting and filtering, so neither click order nor list order
    // matches the expected file.
    for (int index : {7, 2, 1}) ClickCheckBoxOf(index);  // songs 8, 3 and 2
    ClickHeader(1);
    ClickHeader(1);  // titles descending
    ShowSinger(L"周杰伦");
    ASSERT_EQ(ShownSongs(), (Songs{9, 7, 5, 3, 1}));
    const std::wstring target = folder.File(L"codes.txt");
    {
        // The driver must exist before the click, which does not return until the save dialog is
        // answered.
        test::ModalDriver driver([&] { test::AnswerFileDialog(window.Window(), target); });
        Click(按钮3);
    }
    EXPECT_EQ(test::ReadFileBytes(target), "20000002\r\n20000003\r\n20000008\r\n");
}

}  // namespace
}  // namespace qordale
