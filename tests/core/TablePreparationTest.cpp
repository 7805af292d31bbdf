#include "TablePreparation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CharacterUse.h"
#include "RecordParser.h"
#include "ShownSongs.h"
#include "SongFileGenerator.h"

namespace qordale {
namespace {

using Rows = std::vector<int>;

// What a sort of the kept rows in file order gives: the order a worked-out one must match.
Rows SortedByHand(const SongTable& table, SortOrder order, const std::vector<std::uint8_t>& keep) {
    Rows rows;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        if (keep.empty() || keep[static_cast<std::size_t>(row)])
            rows.push_back(row);
    }
    SortRows(table, rows, order);
    return rows;
}

std::vector<std::string> ValueTexts(const ColumnValues& values) {
    std::vector<std::string> texts;
    for (int value = 0; value < values.ValueCount(); ++value)
        texts.emplace_back(values.Text(value));
    return texts;
}

class TablePreparationTest : public testing::Test {
  protected:
    // Forty singers over 3000 songs, and seven categories and languages: runs of equal cells
    // in every column but the code's, whose runs come from codes equal as numbers.
    void SetUp() override {
        std::string text = GenerateSongFile(3000, 21, 40).text;
        for (const char* code : {"00012345", "12345", "012345"})
            text += std::string("0||") + code + "||X||T||1||0||C||L||S\r\n";
        ParseSongText(text, table_);
    }

    SongTable table_;
    TablePreparation prepared_{table_};
};

TEST_F(TablePreparationTest, EveryColumnsOrderIsTheSortsOrderInBothDirections) {
    prepared_.Start();
    prepared_.Wait();
    std::vector<std::uint8_t> everyThird(static_cast<std::size_t>(table_.GetRowCount()), 0);
    for (std::size_t row = 0; row < everyThird.size(); row += 3) everyThird[row] = 1;
    for (int column = 0; column < kSongColumnCount; ++column) {
        const ColumnOrder* order = prepared_.Order(column);
        ASSERT_NE(order, nullptr) << "column " << column;
        for (SortDirection direction : {SortDirection::kAscending, SortDirection::kDescending}) {
            for (const auto* keep : {&everyThird, static_cast<decltype(&everyThird)>(nullptr)}) {
                SCOPED_TRACE(testing::Message() << "column " << column << ", descending "
                                                << (direction == SortDirection::kDescending)
                                                << ", every third " << (keep != nullptr));
                const std::vector<std::uint8_t> none;
                const auto& kept = keep ? *keep : none;
                EXPECT_EQ(order->Rows(direction, kept),
                          SortedByHand(table_, {column, direction}, kept));
            }
        }
    }
}

// A content's values and orders are never given out for another: the values are worked out
// on the spot when no work was started for the content, and its orders wait for the work.
TEST_F(TablePreparationTest, GivesOnlyWhatWasWorkedOutForTheTableAsItIsNow) {
    prepared_.Start();
    const NarrowValues& first = prepared_.Values();
    NarrowValues expected;
    expected.Prepare(table_);
    for (int list = 0; list < kNarrowListCount; ++list)
        EXPECT_EQ(ValueTexts(first.List(list)), ValueTexts(expected.List(list)));
    prepared_.Wait();
    ASSERT_NE(prepared_.Order(kTitleColumn), nullptr);

    prepared_.Stop();
    ParseSongText(GenerateSongFile(500, 5).text, table_);
    for (int column = 0; column < kSongColumnCount; ++column)
        EXPECT_EQ(prepared_.Order(column), nullptr) << "column " << column;
    const NarrowValues& second = prepared_.Values();
    expected.Prepare(table_);
    EXPECT_TRUE(second.PreparedFor(table_));
    for (int list = 0; list < kNarrowListCount; ++list)
        EXPECT_EQ(ValueTexts(second.List(list)), ValueTexts(expected.List(list)));
    EXPECT_EQ(prepared_.Order(kSingerColumn), nullptr) << "not worked out for this content";

    prepared_.Start();
    prepared_.Wait();
    const ColumnOrder* order = prepared_.Order(kSingerColumn);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->Rows(SortDirection::kDescending, {}),
              SortedByHand(table_, {kSingerColumn, SortDirection::kDescending}, {}));
}

// Stopped at any moment, the work leaves nothing half done behind: what was not finished is
// worked out when asked for, and a later start finishes every order.
TEST_F(TablePreparationTest, StoppingAtOnceLosesNothing) {
    for (int round = 0; round < 20; ++round) {
        prepared_.Start();
        prepared_.Stop();
        const NarrowValues& values = prepared_.Values();
        EXPECT_TRUE(values.PreparedFor(table_));
        EXPECT_EQ(values.List(2).RowValues().size(),
                  static_cast<std::size_t>(table_.GetRowCount()));
    }
    prepared_.Start();
    prepared_.Wait();
    for (int column = 0; column < kSongColumnCount; ++column)
        EXPECT_NE(prepared_.Order(column), nullptr) << "column " << column;
}

// The characters of every shown column of every row are counted after the values and orders,
// which are not kept waiting for them. A preparation not working for the table as it is
// gives an empty list, so that no one waits for characters that never come.
TEST(TablePreparationCharacters, AreCountedAfterTheOrdersForTheTableAsItIsNow) {
    SongTable table;
    ParseSongText(std::string("0||00000001||X||\xD6\xDC||1||0||\xC1\xF7\xD0\xD0||a||b\r\n") +
                      "0||00000002||X||\xD6\xDC\xD6\xDC||1||0||C||L||S\r\n",
                  table);
    CharacterUse expected;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        for (int column = 0; column < kSongColumnCount; ++column)
            expected.Count(table.GetCellText(row, column));
    }
    TablePreparation prepared(table);
    EXPECT_EQ(prepared.CharactersByUse(), std::vector<std::uint16_t>());  // not started
    prepared.Start();
    prepared.Wait();
    std::optional<std::vector<std::uint16_t>> counted;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(counted = prepared.CharactersByUse()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_TRUE(counted.has_value());
    EXPECT_EQ(*counted, expected.ByUse());
    EXPECT_EQ(counted->front(), '0');  // of the codes, fourteen times

    ParseSongText("0||00000003||X||T||1||0||C||L||S\r\n", table);  // a new content
    EXPECT_EQ(prepared.CharactersByUse(), std::vector<std::uint16_t>());
    prepared.Stop();
    EXPECT_EQ(prepared.CharactersByUse(), std::vector<std::uint16_t>());
}

// A header click on a worked-out order sorts the shown songs as a sort of them would, under a
// query and a narrowing, through every click of every column.
TEST_F(TablePreparationTest, ShownSongsSortedByWorkedOutOrdersMatchASortOfThem) {
    ShownSongs shown(table_);
    shown.Update();
    shown.Preparation().Wait();
    const SongQuery query("1", SearchScope::kAllColumns);
    shown.SetQuery(query);
    Narrowing narrowing;
    narrowing.chosen[0] = {std::string(shown.Values().List(0).Text(0))};
    shown.SetNarrowing(narrowing);
    const NarrowingMask mask(shown.Values(), narrowing);
    std::vector<std::uint8_t> keep(static_cast<std::size_t>(table_.GetRowCount()), 0);
    for (int row = 0; row < table_.GetRowCount(); ++row)
        keep[static_cast<std::size_t>(row)] =
            query.RowMatches(table_, row) && mask.RowPasses(shown.Values(), row);
    ASSERT_GT(shown.Count(), 300);
    for (int column = 0; column < kSongColumnCount; ++column) {
        for (int click = 0; click < 3; ++click) {
            const SortOrder order = NextSortOrder(shown.Sort(), column);
            shown.SetSort(order);
            SCOPED_TRACE(testing::Message() << "column " << column << ", click " << click);
            EXPECT_EQ(shown.Rows(), SortedByHand(table_, order, keep));
        }
    }
}

}  // namespace
}  // namespace qordale
