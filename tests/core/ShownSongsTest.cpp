/*
 * Checks which table rows a ShownSongs lists, and in what order, under a query, a sort, both or
 * neither. The fixture parses five songs into a table that the list refers to. Each test then
 * changes the query or sort and compares the row numbers listed. When the table itself is refilled
 * under a query or sort, Update has to be called before the list is read.
 */
#include "ShownSongs.h"

#include <gtest/gtest.h>

#include <vector>

#include "IconvGbkToUtf8.h"
#include "RecordParser.h"

namespace qordale {
namespace {

using Rows = std::vector<int>;

class ShownSongsTest : public testing::Test {
  protected:
    void SetUp() override {
        // Rows 0 to 4; titles sort as 1, 3, 0, 4, 2 and rows 1 and 4 share their title.
        Parse({{"20000003", "青花瓷", "周杰伦"},
               {"20000001", "东风破", "周杰伦"},
               {"20000005", "吻别", "张学友"},
               {"20000002", "后来", "刘若英"},
               {"20000004", "东风破", "周传雄"}});
    }
    struct Song {
        const char* code;
        const char* title;
        const char* singer;
    };
    // Replaces the whole table but leaves shown_ untold, so a test that calls this again calls
    // Update itself.
    void Parse(std::initializer_list<Song> songs) {
        std::string text;
        for (const Song& song : songs) {
            text += "0||" + std::string(song.code) + "||x||" + Gbk(song.title) + "||4||0||" +
                    Gbk("流行") + "||" + Gbk("国语") + "||" + Gbk(song.singer) + "\r\n";
        }
        ParseSongText(text, table_);
    }
    Rows Listed() const {
        Rows rows;
        for (int index = 0; index < shown_.Count(); ++index) rows.push_back(shown_.RowAt(index));
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(rows, shown_.Rows());
        return rows;
    }

    SongTable table_;
    // Declared after table_, since members are initialised in that order and this one is built
    // from it.
    ShownSongs shown_{table_};
};

TEST_F(ShownSongsTest, WithoutQueryOrSortTheListIsTheTable) {
    EXPECT_TRUE(shown_.Plain());
    EXPECT_EQ(shown_.Count(), 5);
    EXPECT_EQ(Listed(), (Rows{0, 1, 2, 3, 4}));
    EXPECT_EQ(shown_.RowAt(-1), -1);
    EXPECT_EQ(shown_.RowAt(5), -1);
    EXPECT_EQ(shown_.IndexOf(3), 3);
    EXPECT_EQ(shown_.IndexOf(5), -1);
}

TEST_F(ShownSongsTest, AQueryShowsItsRowsInTheCurrentOrder) {
    shown_.SetQuery(SongQuery(Gbk("周"), SearchScope::kSinger));
    EXPECT_FALSE(shown_.Plain());
    EXPECT_EQ(Listed(), (Rows{0, 1, 4}));
    EXPECT_EQ(shown_.IndexOf(4), 2);
    EXPECT_EQ(shown_.IndexOf(2), -1) << "hidden";

    shown_.SetSort({kTitleColumn, SortDirection::kAscending});
    EXPECT_EQ(Listed(), (Rows{1, 4, 0})) << "东风破 twice, in file order, then 青花瓷";
    // Descending does not simply reverse the list: rows 1 and 4 share a title and keep their file
    // order both ways.
    shown_.SetSort({kTitleColumn, SortDirection::kDescending});
    EXPECT_EQ(Listed(), (Rows{0, 1, 4}));
    shown_.SetSort({kCodeColumn, SortDirection::kDescending});
    EXPECT_EQ(Listed(), (Rows{4, 0, 1}));

    shown_.SetQuery(SongQuery());
    EXPECT_EQ(Listed(), (Rows{2, 4, 0, 3, 1})) << "every row again, still sorted";
    shown_.SetSort({});
    EXPECT_TRUE(shown_.Plain());
    EXPECT_EQ(Listed(), (Rows{0, 1, 2, 3, 4}));
}

TEST_F(ShownSongsTest, UpdateAppliesQueryAndSortToNewRows) {
    shown_.SetSort({kCodeColumn, SortDirection::kAscending});
    shown_.SetQuery(SongQuery("zjl", SearchScope::kAllColumns));
    EXPECT_EQ(Listed(), (Rows{1, 0}));
    Parse({{"30000002", "晴天", "周杰伦"}, {"30000001", "稻香", "周杰伦"}, {"1", "x", "y"}});
    shown_.Update();
    EXPECT_EQ(Listed(), (Rows{1, 0}));
    EXPECT_EQ(shown_.Count(), 2);
    // The sort outlives the query: codes "1", "30000001" and "30000002" stand in rows 2, 1 and 0.
    shown_.SetQuery(SongQuery());
    EXPECT_EQ(Listed(), (Rows{2, 1, 0}));
}

}  // namespace
}  // namespace qordale
