/*
 * Drives the song list with header clicks and the find box and compares the rows shown with the
 * expected order. Within a test each click starts from the sort state the one before left, so the
 * steps can't be reordered. The header's arrow tells which column sorts and which way.
 */
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include "SongListFixture.h"

namespace qordale {
namespace {

using Songs = std::vector<int>;

class SongListSort : public test::SongListTest {};

// GB2312's first level is in pinyin order, so the titles sort 爱 < 稻香 < 东风破 < 青花瓷, and
// songs 1 and 4 share a title.
TEST_F(SongListSort, ThreeClicksSortAscendingDescendingThenFileOrder) {
    LoadSongs({{"20000001", L"东风破", L"周杰伦", L"流行", L"国语"},
               {"20000002", L"爱", L"王菲", L"流行", L"国语"},
               {"20000003", L"青花瓷", L"周杰伦", L"流行", L"国语"},
               {"20000004", L"东风破", L"周传雄", L"怀旧", L"国语"},
               {"20000005", L"稻香", L"周杰伦", L"流行", L"国语"}});
    EXPECT_EQ(HeaderText(1), L"歌名");

    ClickHeader(1);
    EXPECT_EQ(ShownSongs(), (Songs{2, 5, 1, 4, 3})) << "ties in file order";
    EXPECT_EQ(HeaderText(1), L"歌名 ▲");
    ClickHeader(1);
    // Descending is not the ascending list read backwards, which would give 3, 4, 1, 5, 2.
    EXPECT_EQ(ShownSongs(), (Songs{3, 1, 4, 5, 2})) << "ties still in file order";
    EXPECT_EQ(HeaderText(1), L"歌名 ▼");
    ClickHeader(1);
    EXPECT_EQ(ShownSongs(), (Songs{1, 2, 3, 4, 5}));
    EXPECT_EQ(HeaderText(1), L"歌名");

    ClickHeader(2);  // singers: 王 < 周传雄 < 周杰伦 (杰 after 传)
    EXPECT_EQ(ShownSongs(), (Songs{2, 4, 1, 3, 5}));
    ClickHeader(3);  // another column starts ascending, and takes the arrow
    // The four songs that tie stand in file order, not in the 2, 1, 3, 5 that the singer sort
    // left.
    EXPECT_EQ(ShownSongs(), (Songs{4, 1, 2, 3, 5})) << "怀旧 before 流行";
    EXPECT_EQ(HeaderText(3), L"类别 ▲");
    EXPECT_EQ(HeaderText(2), L"歌手");
}

TEST_F(SongListSort, CodesOfDigitsSortAsNumbersAndTheFilterKeepsTheOrder) {
    LoadSongs({{"20000010", L"十", L"甲", L"流行", L"国语"},
               {"9", L"九", L"乙", L"流行", L"国语"},
               {"20000002", L"二", L"甲", L"流行", L"国语"},
               {"100", L"百", L"甲", L"流行", L"国语"}});
    ClickHeader(0);
    // Compared as text these would run 100, 20000002, 20000010, 9.
    EXPECT_EQ(Shown(0), (std::vector<std::wstring>{L"9", L"100", L"20000002", L"20000010"}));
    ASSERT_TRUE(OpenFindWithKeys());
    SetFindText(L"甲");
    EXPECT_EQ(Shown(0), (std::vector<std::wstring>{L"100", L"20000002", L"20000010"}));
    ClickHeader(0);
    EXPECT_EQ(Shown(0), (std::vector<std::wstring>{L"20000010", L"20000002", L"100"}));
    // Song 9, hidden until now by its singer 乙, comes back in last place: the click made during
    // the find turned the order of the hidden rows too.
    SetFindText(L"");
    EXPECT_EQ(Shown(0), (std::vector<std::wstring>{L"20000010", L"20000002", L"100", L"9"}));
}

}  // namespace
}  // namespace qordale
