#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include "SongListFixture.h"
#include "UserInput.h"

namespace qordale {
namespace {

using test::Caption;
using Songs = std::vector<int>;

class FindSongs : public test::SongListTest {
  protected:
    Songs Find(const std::wstring& text) {
        SetFindText(text);
        return ShownSongs();
    }
};

TEST_F(FindSongs, TheScopesAreAllColumnsThenEachColumn) {
    LoadSongs({{"20000001", L"青花瓷", L"周杰伦", L"流行", L"国语"}});
    ASSERT_TRUE(OpenFindWithKeys());
    HWND scopes = GetDlgItem(FindWindowHandle(), 查找范围);
    const std::vector<std::wstring> expected = {L"全部列", L"编码", L"歌名",
                                                L"歌手",   L"类别", L"语种"};
    std::vector<std::wstring> names;
    const LRESULT count = SendMessageW(scopes, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::wstring name(static_cast<std::size_t>(SendMessageW(scopes, CB_GETLBTEXTLEN, i, 0)),
                          L'\0');
        SendMessageW(scopes, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(name.data()));
        names.push_back(name);
    }
    EXPECT_EQ(names, expected);
    EXPECT_EQ(SendMessageW(scopes, CB_GETCURSEL, 0, 0), 0);
}

// 發 is 0xB0 0x6C ("l"), 時 0x95 0x72 ("r"), 長 0xE9 0x4C ("L"), 閘 0xE9 0x6C ("l"); the
// middle bytes of 啊啊 are those of “.
TEST_F(FindSongs, TermsMatchOnlyWhereACharacterStarts) {
    LoadSongs({{"20000001", L"發over", L"歌手", L"流行", L"国语"},
               {"20000002", L"Lover", L"歌手", L"流行", L"国语"},
               {"20000003", L"時光", L"歌手", L"流行", L"国语"},
               {"20000004", L"長城", L"閘", L"流行", L"国语"},
               {"20000005", L"啊啊", L"歌手", L"流行", L"国语"}});
    ASSERT_TRUE(OpenFindWithKeys());
    EXPECT_EQ(Caption(FindWindowHandle()), L"查找歌曲");
    EXPECT_EQ(GetWindow(FindWindowHandle(), GW_OWNER), window.Window());
    EXPECT_EQ(CountLine(), L"显示 5 首，共 5 首");

    EXPECT_EQ(Find(L"lover"), (Songs{2}));
    EXPECT_EQ(Find(L"LOVER"), (Songs{2}));
    EXPECT_EQ(Find(L"over"), (Songs{1, 2}));
    EXPECT_EQ(Find(L"r"), (Songs{1, 2}));
    EXPECT_EQ(Find(L"長"), (Songs{4}));
    EXPECT_EQ(Find(L"閘"), (Songs{4}));
    EXPECT_EQ(Find(L"“"), (Songs{}));
    EXPECT_EQ(Find(L"發o"), (Songs{1}));
    EXPECT_EQ(Find(L"over 發"), (Songs{1})) << "every term must match";
    EXPECT_EQ(CountLine(), L"显示 1 首，共 5 首");
    EXPECT_EQ(Caption(Control(标签4)), L"1");
    EXPECT_EQ(Shown(1), (std::vector<std::wstring>{L"發over"}));
}

TEST_F(FindSongs, LettersFindTheInitialsOfTitlesAndSingers) {
    LoadSongs({{"20000001", L"青花瓷", L"周杰伦", L"流行", L"国语"},
               {"20000002", L"忘情水", L"刘德华", L"流行", L"国语"},
               {"20000003", L"吻别", L"张学友", L"流行", L"国语"},
               {"20000004", L"月亮代表我的心", L"邓丽君", L"怀旧", L"国语"},
               {"20000005", L"K歌之王", L"陈奕迅", L"流行", L"粤语"},
               {"20000006", L"红豆", L"王菲", L"流行", L"国语"},
               {"20000007", L"长城谣", L"合唱", L"民歌", L"国语"}});
    ASSERT_TRUE(OpenFindWithKeys());
    const struct {
        const wchar_t* text;
        Songs songs;
    } cases[] = {
        {L"zjl", {1}},
        {L"ZJL", {1}},
        {L"qhc", {1}},
        {L"ldh", {2}},
        {L"wqs", {2}},
        {L"zxy", {3}},
        {L"dlj", {4}},
        {L"yldb", {4}},
        {L"kgzw", {5}},
        {L"cyx", {5}},
        {L"wf", {6}},
        {L"hd", {6}},
        {L"ccy", {7}},
        {L"zcy", {7}},  // 长 reads cháng and
                        // zhǎng
        {L"jl", {}},    // initials count from the first character only
        {L"lx", {}},    // not those of a category
        {L"zjl qhc", {1}},
        {L"w", {2, 3, 6}},
    };
    for (const auto& c : cases) EXPECT_EQ(Find(c.text), c.songs) << c.text;

    ChooseScope(3);  // 歌手
    EXPECT_EQ(ShownSongs(), (Songs{6})) << "w: 王菲 only, the titles left out";
    EXPECT_EQ(Find(L"qhc"), (Songs{}));
    EXPECT_EQ(Find(L"zjl"), (Songs{1}));
    ChooseScope(1);  // 编码
    EXPECT_EQ(ShownSongs(), (Songs{}));
    EXPECT_EQ(Find(L"0000005"), (Songs{5}));
}

TEST_F(FindSongs, ClosingOrEmptyingBringsEveryRowBack) {
    LoadSongs({{"20000001", L"青花瓷", L"周杰伦", L"流行", L"国语"},
               {"20000002", L"忘情水", L"刘德华", L"流行", L"国语"},
               {"20000003", L"稻香", L"周杰伦", L"流行", L"国语"}});
    const Songs all{1, 2, 3};
    ASSERT_TRUE(OpenFindWithKeys());
    EXPECT_EQ(Find(L"周杰伦"), (Songs{1, 3}));
    EXPECT_EQ(Find(L""), all) << "an empty text";
    EXPECT_EQ(Caption(Control(标签4)), L"3");
    EXPECT_EQ(Find(L"  "), all) << "spaces only";

    // Esc, typed in the find window.
    EXPECT_EQ(Find(L"周杰伦"), (Songs{1, 3}));
    test::PressKeys({VK_ESCAPE});
    ASSERT_TRUE(test::PumpProgramUntil(window, [&] { return !FindWindowHandle(); }));
    EXPECT_EQ(ShownSongs(), all);
    EXPECT_EQ(Caption(Control(标签4)), L"3");

    // The close box; a new opening starts from an empty text.
    ASSERT_TRUE(OpenFindWithKeys());
    EXPECT_EQ(Caption(GetDlgItem(FindWindowHandle(), 查找文本)), L"");
    EXPECT_EQ(ShownSongs(), all);
    EXPECT_EQ(Find(L"刘德华"), (Songs{2}));
    SendMessageW(FindWindowHandle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(test::PumpProgramUntil(window, [&] { return !FindWindowHandle(); }));
    EXPECT_EQ(ShownSongs(), all);
    EXPECT_FALSE(window.Model().shown.Filtered()) << "no hidden filter left behind";
}

// A selection names list indexes, which a new find or order gives to other songs: each lets
// go of the selection and the focus, rows selected past the new count included, and the list
// takes a new selection as before.
TEST_F(FindSongs, ANewFindOrOrderLetsGoOfTheSelectionAndTheFocus) {
    LoadSongs({{"20000001", L"青花瓷", L"周杰伦", L"流行", L"国语"},
               {"20000002", L"忘情水", L"刘德华", L"流行", L"国语"},
               {"20000003", L"稻香", L"周杰伦", L"流行", L"国语"},
               {"20000004", L"红豆", L"王菲", L"流行", L"国语"},
               {"20000005", L"晴天", L"周杰伦", L"流行", L"国语"}});
    HWND list = List();
    const auto select = [list](std::initializer_list<int> indexes) {
        for (int index : indexes) {
            ListView_SetItemState(list, index, LVIS_SELECTED | LVIS_FOCUSED,
                                  LVIS_SELECTED | LVIS_FOCUSED);
        }
    };
    const auto noneSelected = [list] {
        return ListView_GetSelectedCount(list) == 0 &&
               ListView_GetNextItem(list, -1, LVNI_SELECTED) < 0 &&
               ListView_GetNextItem(list, -1, LVNI_FOCUSED) < 0;
    };
    ASSERT_TRUE(OpenFindWithKeys());
    select({1, 3});  // 3 lies past the three songs found
    EXPECT_EQ(Find(L"周杰伦"), (Songs{1, 3, 5}));
    EXPECT_TRUE(noneSelected()) << "after a find";

    select({0, 2});
    ClickHeader(1);  // 稻香 < 青花瓷 < 晴天
    EXPECT_EQ(ShownSongs(), (Songs{3, 1, 5}));
    EXPECT_TRUE(noneSelected()) << "after a sort";

    select({1});
    EXPECT_EQ(Find(L""), (Songs{3, 4, 1, 5, 2})) << "every song, still by title";
    EXPECT_TRUE(noneSelected()) << "after the text was emptied";
    select({4});
    EXPECT_EQ(ListView_GetSelectedCount(list), 1);
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), 4);
}

TEST_F(FindSongs, AnalyzeWithTheFindWindowOpenFiltersTheNewList) {
    LoadSongs({{"20000001", L"青花瓷", L"周杰伦", L"流行", L"国语"},
               {"20000002", L"忘情水", L"刘德华", L"流行", L"国语"}});
    ASSERT_TRUE(OpenFindWithKeys());
    EXPECT_EQ(Find(L"周"), (Songs{1}));
    LoadSongs({{"20000001", L"稻香", L"周杰伦", L"流行", L"国语"},
               {"20000002", L"晴天", L"周杰伦", L"流行", L"国语"},
               {"20000003", L"红豆", L"王菲", L"流行", L"国语"},
               {"20000004", L"周大侠", L"周华健", L"流行", L"国语"}});
    EXPECT_EQ(ShownSongs(), (Songs{1, 2, 4}));
    EXPECT_EQ(CountLine(), L"显示 3 首，共 4 首");
    EXPECT_EQ(Caption(Control(标签4)), L"3");
    EXPECT_EQ(Caption(Control(编辑框3)), L"1.5") << "half of the songs shown";
}

// Keys typed faster than a find of 30,000 songs: each change starts a find at once, a newer
// one replaces an older, and the list, its count and 标签4 end with the final text's songs.
TEST_F(FindSongs, FastTypingShowsTheSongsOfTheFinalText) {
    constexpr int kSongs = 30000;
    const wchar_t* const singers[] = {L"周杰伦", L"周华健", L"刘德华"};
    std::vector<Song> songs;
    Songs wanted;
    for (int song = 1; song <= kSongs; ++song) {
        songs.push_back(
            {std::to_string(20000000 + song), L"歌", singers[song % 3], L"流行", L"国语"});
        if (song % 3 == 0)
            wanted.push_back(song);
    }
    LoadSongs(songs);
    ASSERT_TRUE(OpenFindWithKeys());
    HWND text = GetDlgItem(FindWindowHandle(), 查找文本);
    // 周华健, then two back and 杰伦: 周, 周华 and 周杰 show other songs on the way.
    for (const wchar_t ch : std::wstring(L"周华健\b\b杰伦")) PostMessageW(text, WM_CHAR, ch, 0);
    ASSERT_TRUE(test::PumpProgramUntil(
        window, [&] { return Caption(text) == L"周杰伦" && !window.Model().finds.Unfinished(); }));
    PumpUntilFound();
    EXPECT_EQ(ShownSongs(), wanted);
    const std::wstring count = std::to_wstring(wanted.size());
    EXPECT_EQ(CountLine(), L"显示 " + count + L" 首，共 " + std::to_wstring(kSongs) + L" 首");
    EXPECT_EQ(Caption(Control(标签4)), count);
}

}  // namespace
}  // namespace qordale
