/*
 * Checks the find window's three value lists, for language, category and singer, which narrow the
 * song list together with the find text. Values chosen in one list are joined by or, the lists and
 * the text by and; a list counts its songs under the other filters but not under its own choice.
 * SetUp loads eleven songs and opens the find window, which holds the lists. ClickValue then
 * chooses a value, and Rows, Selected and ShownSongs read what came of it. Several waits give no
 * verdict of their own, so the expectations after them decide.
 */
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "SongListFixture.h"
#include "UserInput.h"

namespace qordale {
namespace {

using test::Caption;
using Songs = std::vector<int>;
// Each number is also the distance of the list's control id from 语种列表, so the order must match the
// ids.
constexpr int kLanguages = 0, kCategories = 1, kSingers = 2;

// Eleven songs: 国语 six of them, 粤语 five; song 8 has no category.
class NarrowByValues : public test::SongListTest {
  protected:
    void SetUp() override {
        SongListTest::SetUp();
        LoadSongs(Library(true));
        ASSERT_TRUE(OpenFindWithKeys());
    }
    // Without Beyond, song 7 goes to 黄家驹 and the other songs stay the same, so a reload changes
    // just one singer.
    static std::vector<Song> Library(bool withBeyond) {
        // Singer first, then category and language; the position in the list, counted from 1,
        // gives the song its number.
        const std::vector<std::pair<const wchar_t*, std::pair<const wchar_t*, const wchar_t*>>>
            songs = {{L"周杰伦", {L"流行", L"国语"}}, {L"刘德华", {L"流行", L"粤语"}},
                     {L"周杰伦", {L"摇滚", L"国语"}}, {L"张学友", {L"流行", L"粤语"}},
                     {L"王菲", {L"流行", L"国语"}},   {L"周杰伦", {L"流行", L"国语"}},
                     {L"Beyond", {L"摇滚", L"粤语"}}, {L"王菲", {L"", L"国语"}},
                     {L"刘德华", {L"流行", L"粤语"}}, {L"张学友", {L"怀旧", L"粤语"}},
                     {L"周杰伦", {L"流行", L"国语"}}};
        std::vector<Song> library;
        for (std::size_t n = 1; n <= songs.size(); ++n) {
            const auto& [singer, kind] = songs[n - 1];
            library.push_back({std::to_string(20000000 + n), L"歌" + std::to_wstring(n),
                               withBeyond || std::wstring(singer) != L"Beyond" ? singer : L"黄家驹",
                               kind.first, kind.second});
        }
        return library;
    }
    HWND ValueList(int list) { return GetDlgItem(FindWindowHandle(), 语种列表 + list); }
    // A list's rows as shown: value, songs, checked.
    std::vector<std::wstring> Rows(int list) {
        std::vector<std::wstring> rows;
        HWND control = ValueList(list);
        for (int index = 0; index < ListView_GetItemCount(control); ++index) {
            std::wstring row;
            for (int column = 0; column < 3; ++column) {
                wchar_t text[128] = L"";
                ListView_GetItemText(control, index, column, text, 128);
                row += (column ? L" " : L"") + std::wstring(text);
            }
            rows.push_back(row);
        }
        return rows;
    }
    std::vector<int> Selected(int list) {
        std::vector<int> selected;
        HWND control = ValueList(list);
        // Starting at -1 includes row 0 in the search, and a result of -1 ends it.
        for (int i = ListView_GetNextItem(control, -1, LVNI_SELECTED); i >= 0;
             i = ListView_GetNextItem(control, i, LVNI_SELECTED)) {
            selected.push_back(i);
        }
        return selected;
    }
    int IndexOf(int list, const std::wstring& value) {
        HWND control = ValueList(list);
        for (int index = 0; index < ListView_GetItemCount(control); ++index) {
            wchar_t text[128] = L"";
            ListView_GetItemText(control, index, 0, text, 128);
            if (value == text)
                return index;
        }
        return -1;
    }
    // Clicks a value as the user does, with `held` keys down, and waits for the song list
    // to change.
    void ClickValue(int list, const std::wstring& value, std::initializer_list<WORD> held = {}) {
        const int index = IndexOf(list, value);
        // An ASSERT in a helper leaves just the helper, so the test itself goes on without the
        // click.
        ASSERT_GE(index, 0) << "no row " << testing::PrintToString(value);
        RECT row{};
        ListView_GetItemRect(ValueList(list), index, &row, LVIR_LABEL);
        // Both states are taken before the click. Choosing （全部） after two languages that cover the
        // whole library moves the selection but leaves the shown songs as they were, so waiting
        // for the songs alone would be in vain.
        const std::vector<int> before = ShownSongs();
        const std::vector<int> selectedBefore = Selected(list);
        test::ClickAt(ValueList(list), {(row.left + row.right) / 2, (row.top + row.bottom) / 2},
                      test::MouseButton::kLeft, held);
        test::PumpProgramUntil(
            window, [&] { return ShownSongs() != before || Selected(list) != selectedBefore; });
        // Runs the messages still queued after the change before the caller reads counts and
        // selections.
        test::PumpPending();
    }
    void ClickCheckBoxOf(int index) {
        const int before = window.Model().songs.CheckedCount();
        test::ClickAt(List(), CheckBoxPoint(index));
        test::PumpUntil([&] { return window.Model().songs.CheckedCount() != before; }, 3000);
    }
};

TEST_F(NarrowByValues, AValueThenASecondWithCtrlThenAnotherList) {
    EXPECT_EQ(Rows(kLanguages),
              (std::vector<std::wstring>{L"（全部） 11 0", L"国语 6 0", L"粤语 5 0"}));
    EXPECT_EQ(Rows(kCategories),
              (std::vector<std::wstring>{L"（全部） 11 0", L"流行 7 0", L"摇滚 2 0", L"（空） 1 0",
                                         L"怀旧 1 0"}))
        << "ties in GBK order: the empty value first";
    EXPECT_EQ(Selected(kLanguages), (std::vector<int>{0}));
    EXPECT_EQ(CountLine(), L"显示 11 首，共 11 首");

    ClickValue(kLanguages, L"粤语");
    EXPECT_EQ(ShownSongs(), (Songs{2, 4, 7, 9, 10}));
    EXPECT_EQ(CountLine(), L"显示 5 首，共 11 首");
    EXPECT_EQ(Caption(Control(标签4)), L"5");
    EXPECT_EQ(Rows(kSingers), (std::vector<std::wstring>{L"（全部） 5 0", L"刘德华 2 0",
                                                         L"张学友 2 0", L"Beyond 1 0"}))
        << "the singers of 粤语 only";
    EXPECT_EQ(Rows(kLanguages)[0], L"（全部） 11 0") << "a list does not narrow its own counts";

    ClickValue(kLanguages, L"国语", {VK_CONTROL});
    EXPECT_EQ(ShownSongs(), (Songs{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})) << "国语 or 粤语";
    EXPECT_EQ(Selected(kLanguages), (std::vector<int>{1, 2}));

    ClickValue(kCategories, L"摇滚");
    EXPECT_EQ(ShownSongs(), (Songs{3, 7})) << "either language and 摇滚";
    // Songs 3 and 7 are left under 摇滚, one in each language; the two chosen languages do not
    // affect these counts.
    EXPECT_EQ(Rows(kLanguages),
              (std::vector<std::wstring>{L"（全部） 2 0", L"国语 1 0", L"粤语 1 0"}));

    ClickValue(kLanguages, L"（全部）");
    EXPECT_EQ(ShownSongs(), (Songs{3, 7}));
    EXPECT_EQ(Selected(kLanguages), (std::vector<int>{0}));
    SetFindText(L"周");
    EXPECT_EQ(ShownSongs(), (Songs{3})) << "the text and the lists";
    EXPECT_EQ(Rows(kSingers), (std::vector<std::wstring>{L"（全部） 1 0", L"周杰伦 1 0"}));
}

// A chosen value stays listed, with no songs left, until the user leaves it; choosing in a
// list redraws its values only then, and selects what was clicked either way.
TEST_F(NarrowByValues, AChosenValueWithoutSongsStaysUntilTheUserLeavesIt) {
    ClickValue(kCategories, L"怀旧");  // 张学友's
    // 周 matches the four 周杰伦 songs and 怀旧 belongs to song 10 alone, so together they leave
    // nothing.
    SetFindText(L"周");
    ASSERT_EQ(ShownSongs(), Songs{});
    EXPECT_EQ(Rows(kCategories),
              (std::vector<std::wstring>{L"（全部） 4 0", L"流行 3 0", L"摇滚 1 0", L"怀旧 0 0"}));
    // A click without Ctrl replaces the choice, so 怀旧 is no longer chosen and, having no songs,
    // drops out of the list.
    ClickValue(kCategories, L"流行");
    EXPECT_EQ(ShownSongs(), (Songs{1, 6, 11}));
    EXPECT_EQ(Rows(kCategories),
              (std::vector<std::wstring>{L"（全部） 4 0", L"流行 3 0", L"摇滚 1 0"}));
    EXPECT_EQ(Selected(kCategories), (std::vector<int>{1}));
    ClickValue(kCategories, L"摇滚", {VK_CONTROL});
    EXPECT_EQ(ShownSongs(), (Songs{1, 3, 6, 11}));
    EXPECT_EQ(Selected(kCategories), (std::vector<int>{1, 2}));
    EXPECT_EQ(Rows(kLanguages), (std::vector<std::wstring>{L"（全部） 4 0", L"国语 4 0"}));
}

TEST_F(NarrowByValues, CheckAllAndAnExportUnderTheNarrowing) {
    ClickCheckBoxOf(0);  // song 1, soon hidden
    EXPECT_EQ(Rows(kLanguages)[1], L"国语 6 1") << "a check box updates the counts at once";
    ClickValue(kSingers, L"张学友");
    ClickValue(kSingers, L"刘德华", {VK_CONTROL});
    ASSERT_EQ(ShownSongs(), (Songs{2, 4, 9, 10}));
    Click(选择框1);
    // 全选 marks the four shown songs; song 1 keeps its earlier mark although it is hidden.
    EXPECT_EQ(CheckedSongs(), (Songs{1, 2, 4, 9, 10}));
    EXPECT_EQ(Caption(window.Window()), L"QordaleV1.0 - songs.txt - 已勾选 5 / 11");
    // The language list counts the four shown songs. The singers' list ignores its own choice and
    // so counts all eleven, with song 1 making the fifth mark.
    EXPECT_EQ(Rows(kLanguages), (std::vector<std::wstring>{L"（全部） 4 4", L"粤语 4 4"}));
    EXPECT_EQ(Rows(kSingers)[0], L"（全部） 11 5");
    ClickCheckBoxOf(0);  // song 2
    EXPECT_EQ(Rows(kLanguages)[1], L"粤语 4 3");

    const std::wstring target = folder.File(L"codes.txt");
    {
        // The driver has to stand ready before the click, since the click opens a modal file
        // dialog that waits for an answer.
        test::ModalDriver driver([&] { test::AnswerFileDialog(window.Window(), target); });
        Click(按钮3);
    }
    EXPECT_EQ(test::ReadFileBytes(target), "20000001\r\n20000004\r\n20000009\r\n20000010\r\n")
        << "every checked song, the hidden one too, in file order";
}

// Only what a changed mark changes is drawn anew: the song's row, and in each list the rows
// whose checked count changed, the total among them; they must all be.
TEST_F(NarrowByValues, ACheckBoxRedrawsEveryRowWhoseCountChanged) {
    const std::vector<HWND> windows = {List(), ValueList(kLanguages), ValueList(kCategories),
                                       ValueList(kSingers)};
    // Paints what is still due, so that later update regions come from the changed mark alone.
    for (HWND control : windows) UpdateWindow(control);
    // True when some part of the row lies in the area waiting to be painted. GetUpdateRgn fills an
    // existing region, hence the empty one made first; it belongs to this function, which deletes
    // it.
    const auto awaitsPaint = [](HWND control, int index) {
        RECT row{};
        ListView_GetItemRect(control, index, &row, LVIR_BOUNDS);
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        GetUpdateRgn(control, region, FALSE);
        const bool inside = RectInRegion(region, &row) != 0;
        DeleteObject(region);
        return inside;
    };
    const int song = 0;  // 周杰伦, 流行, 国语
    // Changes the model directly and runs no messages afterwards, as a paint would empty the
    // regions before they are looked at.
    window.Model().ToggleRows(std::span<const int>(&song, 1), MarkStepKind::kToggleClicked);
    EXPECT_TRUE(awaitsPaint(List(), 0));
    EXPECT_FALSE(awaitsPaint(List(), 1)) << "its check box did not change";
    for (const auto& [list, value] :
         {std::pair{kLanguages, L"国语"}, std::pair{kCategories, L"流行"},
          std::pair{kSingers, L"周杰伦"}}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(value)));
        EXPECT_TRUE(awaitsPaint(ValueList(list), 0)) << "the total";
        EXPECT_TRUE(awaitsPaint(ValueList(list), IndexOf(list, value)));
    }
    // Now the paints may run; the row then shows 1 of 周杰伦's 4 songs as checked.
    test::PumpPending();
    EXPECT_EQ(Rows(kSingers)[IndexOf(kSingers, L"周杰伦")], L"周杰伦 4 1");
}

TEST_F(NarrowByValues, ClosingTheWindowBringsEverySongBack) {
    ClickValue(kLanguages, L"国语");
    ClickValue(kCategories, L"流行");
    SetFindText(L"周");
    ASSERT_EQ(ShownSongs(), (Songs{1, 6, 11}));
    SendMessageW(FindWindowHandle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(test::PumpProgramUntil(window, [&] { return !FindWindowHandle(); }));
    // Waits for the full list to return; running out of time shows up in the next line.
    test::PumpProgramUntil(window, [&] { return ShownSongs().size() == 11; });
    EXPECT_EQ(ShownSongs(), (Songs{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(Caption(Control(标签4)), L"11");

    ASSERT_TRUE(OpenFindWithKeys());
    EXPECT_EQ(Selected(kLanguages), (std::vector<int>{0})) << "a new opening chooses nothing";
    EXPECT_EQ(Rows(kCategories)[0], L"（全部） 11 0");
}

TEST_F(NarrowByValues, TypingJumpsByInitialsAndTheHeaderSwitchesToGbkOrder) {
    SetForegroundWindow(FindWindowHandle());
    SetFocus(ValueList(kSingers));
    test::PressKeys({'Z'});  // 周杰伦 comes first, by count
    // X after Z makes zx, which passes over 周杰伦 and lands on 张学友; typed in quick succession they
    // count as one search.
    test::PressKeys({'X'});
    test::PumpProgramUntil(
        window,
        [&] {
            return ShownSongs() == Songs{4, 10};
        },
        3000);
    EXPECT_EQ(ShownSongs(), (Songs{4, 10})) << "zx: the initials of 张学友";
    EXPECT_EQ(Selected(kSingers), (std::vector<int>{IndexOf(kSingers, L"张学友")}));

    HWND header = ListView_GetHeader(ValueList(kSingers));
    RECT item{};
    Header_GetItemRect(header, 0, &item);
    test::ClickAt(header, {(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    // By count Beyond stands last, at index 5; in GBK order ASCII comes before hanzi, which puts
    // it at 1, right after （全部）.
    test::PumpUntil([&] { return IndexOf(kSingers, L"Beyond") == 1; }, 3000);
    EXPECT_EQ(Rows(kSingers),
              (std::vector<std::wstring>{L"（全部） 11 0", L"Beyond 1 0", L"刘德华 2 0",
                                         L"王菲 2 0", L"张学友 2 0", L"周杰伦 4 0"}))
        << "GBK order: pinyin order for common characters";
    // With ties in GBK order 张学友 stands at 4 both before and after the switch, as Beyond and 周杰伦
    // trade places.
    EXPECT_EQ(Selected(kSingers), (std::vector<int>{4})) << "张学友 stays chosen";
    EXPECT_EQ(ShownSongs(), (Songs{4, 10}));
}

TEST_F(NarrowByValues, AnalyzeKeepsTheChosenValuesThatStillOccur) {
    ClickValue(kLanguages, L"粤语");
    ClickValue(kSingers, L"Beyond", {VK_CONTROL});
    ClickValue(kSingers, L"张学友", {VK_CONTROL});
    ASSERT_EQ(ShownSongs(), (Songs{4, 7, 10}));
    // Beyond no longer occurs, so its part of the choice goes; 粤语 with 张学友 leaves songs 4 and 10.
    // Song 7 is 粤语 too, but its new singer was not chosen.
    LoadSongs(Library(false));  // Beyond's song is 黄家驹's now
    EXPECT_EQ(ShownSongs(), (Songs{4, 10}));
    EXPECT_EQ(Selected(kLanguages), (std::vector<int>{IndexOf(kLanguages, L"粤语")}));
    EXPECT_EQ(Selected(kSingers), (std::vector<int>{IndexOf(kSingers, L"张学友")}));
}

TEST_F(NarrowByValues, TheListsTakeTheRoomOfAResizedWindow) {
    RECT before{};
    GetWindowRect(ValueList(kSingers), &before);
    RECT frame{};
    GetWindowRect(FindWindowHandle(), &frame);
    SetWindowPos(FindWindowHandle(), nullptr, 0, 0, frame.right - frame.left + 90,
                 frame.bottom - frame.top + 60, SWP_NOMOVE | SWP_NOZORDER);
    test::PumpPending();
    RECT after{};
    GetWindowRect(ValueList(kSingers), &after);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top + 60);
    // The singers' list takes a third of the extra 90 in width, but the full 60 in height.
    EXPECT_EQ(after.right - after.left, before.right - before.left + 30);
    EXPECT_EQ(Caption(GetDlgItem(FindWindowHandle(), 显示数量)), L"显示 11 首，共 11 首");
}

// A list's columns take its width beside the vertical scroll bar when it has one, and the
// whole width when the bar goes: never a horizontal scroll bar.
TEST_F(NarrowByValues, TheColumnsFitBesideTheVerticalScrollBarAsItComesAndGoes) {
    // Sixty singers with one song each overfill the list. Songs 51 to 60 are 摇滚 and the odd
    // numbers are 国语, so 国语 leaves 30 singers, and 国语 with 摇滚 five: 51, 53, 55, 57 and 59.
    std::vector<Song> library;
    for (int n = 1; n <= 60; ++n) {
        library.push_back({std::to_string(20000000 + n), L"歌" + std::to_wstring(n),
                           L"歌手" + std::to_wstring(n), n > 50 ? L"摇滚" : L"流行",
                           n % 2 ? L"国语" : L"粤语"});
    }
    LoadSongs(library);
    const auto style = [&] { return GetWindowLongPtrW(ValueList(kSingers), GWL_STYLE); };
    // The client area leaves out a scroll bar that is shown, so the same sum must match with and
    // without the bar. It covers four columns, though Rows reads three.
    const auto columnsFill = [&] {
        RECT client{};
        GetClientRect(ValueList(kSingers), &client);
        int width = 0;
        for (int column = 0; column < 4; ++column)
            width += ListView_GetColumnWidth(ValueList(kSingers), column);
        return width == client.right - client.left;
    };
    // The null entry stands for no choice; the cast gives both entries one type.
    for (const wchar_t* language : {static_cast<const wchar_t*>(nullptr), L"国语"}) {
        if (language)
            ClickValue(kLanguages, language);
        SCOPED_TRACE(testing::Message() << (language ? "国语 chosen" : "all songs"));
        EXPECT_TRUE(style() & WS_VSCROLL);
        EXPECT_FALSE(style() & WS_HSCROLL);
        EXPECT_TRUE(columnsFill());
    }
    ClickValue(kCategories, L"摇滚");  // five singers left
    ASSERT_EQ(ListView_GetItemCount(ValueList(kSingers)), 6);
    EXPECT_FALSE(style() & WS_VSCROLL);
    EXPECT_FALSE(style() & WS_HSCROLL);
    EXPECT_TRUE(columnsFill());
}

}  // namespace
}  // namespace qordale
