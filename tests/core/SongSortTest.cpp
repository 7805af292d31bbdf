#include "SongSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "IconvGbkToUtf8.h"
#include "RecordParser.h"
#include "SongFileGenerator.h"
#include "SongQuery.h"

namespace qordale {
namespace {

constexpr SortOrder kTitleUp{kTitleColumn, SortDirection::kAscending};
constexpr SortOrder kTitleDown{kTitleColumn, SortDirection::kDescending};
constexpr SortOrder kCodeUp{kCodeColumn, SortDirection::kAscending};
constexpr SortOrder kCodeDown{kCodeColumn, SortDirection::kDescending};

SongTable TableOfCells(int column, const std::vector<std::string>& cells) {
    SongTable table;
    for (const std::string& cell : cells) {
        SongTable::Cells record;
        record[static_cast<std::size_t>(column)] = cell;
        table.AppendRecord(record, "\r\n");
    }
    return table;
}

std::vector<int> Sorted(const SongTable& table, SortOrder order) {
    std::vector<int> rows(static_cast<std::size_t>(table.GetRowCount()));
    std::iota(rows.begin(), rows.end(), 0);
    SortRows(table, rows, order);
    return rows;
}

TEST(SongSort, HeaderClicksGoAscendingDescendingThenFileOrder) {
    SortOrder order;
    EXPECT_TRUE(order.InFileOrder());
    order = NextSortOrder(order, kTitleColumn);
    EXPECT_EQ(order, kTitleUp);
    order = NextSortOrder(order, kTitleColumn);
    EXPECT_EQ(order, kTitleDown);
    order = NextSortOrder(order, kTitleColumn);
    EXPECT_TRUE(order.InFileOrder());
    EXPECT_EQ(NextSortOrder(kTitleDown, kCodeColumn), kCodeUp) << "another column starts afresh";
    EXPECT_EQ(NextSortOrder(kTitleUp, kCodeColumn), kCodeUp);
}

TEST(SongSort, TiesKeepFileOrderInBothDirections) {
    // Rows 0, 2, 4 share a title, as do 1 and 5; equal texts longer than a key's eight bytes
    // (rows 3 and 6) are ties too.
    const SongTable table = TableOfCells(
        kTitleColumn, {"b", "a", "b", "long title x", "b", "a", "long title x", "long title w"});
    EXPECT_EQ(Sorted(table, kTitleUp), (std::vector<int>{1, 5, 0, 2, 4, 7, 3, 6}));
    EXPECT_EQ(Sorted(table, kTitleDown), (std::vector<int>{3, 6, 7, 0, 2, 4, 1, 5}));
    EXPECT_EQ(Sorted(table, SortOrder{}), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));

    std::vector<int> shuffled = {6, 2, 0, 5, 3};
    SortRows(table, shuffled, kTitleUp);
    EXPECT_EQ(shuffled, (std::vector<int>{5, 0, 2, 3, 6})) << "ties in file order, not input order";
    SortRows(table, shuffled, SortOrder{});
    EXPECT_EQ(shuffled, (std::vector<int>{0, 2, 3, 5, 6}));
}

TEST(SongSort, TextIsOrderedByUnsignedGbkBytes) {
    const std::vector<std::string> titles = {
        Gbk("周杰伦"), Gbk("阿杜"), "Zebra",        "apple", "",          Gbk("爱"),
        "abcdefgh",    "abcdefghi", "abcdefgh\x01", "abc",   Gbk("時光"), "abcdefgz",
    };
    const SongTable table = TableOfCells(kTitleColumn, titles);
    std::vector<std::string> expected = titles;
    std::stable_sort(
        expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
            return std::lexicographical_compare(
                a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
                    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
                });
        });
    std::vector<std::string> got;
    for (int row : Sorted(table, kTitleUp))
        got.emplace_back(CellContent(table.GetCellText(row, kTitleColumn)));
    EXPECT_EQ(got, expected);
    // GB2312's first level is in pinyin order, so 阿杜 < 爱 < 周杰伦, after every ASCII text.
    EXPECT_EQ(got.back(), Gbk("周杰伦"));
    EXPECT_EQ(got.front(), "");
}

TEST(SongSort, CodesOfDigitsOnlyAreOrderedAsNumbers) {
    const SongTable table =
        TableOfCells(kCodeColumn, {"10", "9", "20001234", "0009", "A100", "", "100",
                                   "123456789012345678901", "99999999999999999999", "1e3", "7"});
    // 9 and 0009 are equal numbers and keep file order; codes with other characters follow,
    // ordered as text; numbers too long for 64 bits still compare by value.
    EXPECT_EQ(Sorted(table, kCodeUp), (std::vector<int>{10, 1, 3, 0, 6, 2, 8, 7, 5, 9, 4}));
    EXPECT_EQ(Sorted(table, kCodeDown), (std::vector<int>{4, 9, 5, 7, 8, 2, 6, 0, 1, 3, 10}));
    // Other columns compare digits as text.
    const SongTable titles = TableOfCells(kTitleColumn, {"10", "9", "100"});
    EXPECT_EQ(Sorted(titles, kTitleUp), (std::vector<int>{0, 2, 1}));
}

// Against a plain stable sort of the cells' texts, on a generated file: the keys and the tie
// rule must give exactly that order.
// Seventy thousand codes of every kind, large enough to be sorted in buckets, against a
// stable sort by the rule: numbers by value, then the other codes by text.
TEST(SongSort, ManyCodesAreOrderedAsNumbersThenAsText) {
    std::mt19937 random(3);
    std::vector<std::string> codes;
    for (int i = 0; i < 70000; ++i) {
        std::string code = std::to_string(10000000 + random() % 90000000);
        switch (random() % 10) {
            case 0:
                code = "000" + code;
                break;
            case 1:
                code += std::to_string(random()) + std::to_string(random());
                break;
            case 2:
                code = "A" + code;
                break;
            case 3:
                if (!codes.empty())
                    code = codes[random() % codes.size()];
                break;
            default:
                break;
        }
        codes.push_back(code);
    }
    const SongTable table = TableOfCells(kCodeColumn, codes);
    const auto rank = [&](int row) {
        const std::string& code = codes[static_cast<std::size_t>(row)];
        const bool digits =
            !code.empty() && code.find_first_not_of("0123456789") == std::string::npos;
        const std::size_t first = code.find_first_not_of('0');
        const std::string value = first == std::string::npos ? "" : code.substr(first);
        return digits ? std::tuple(0, value.size(), value) : std::tuple(1, std::size_t{0}, code);
    };
    std::vector<int> expected(codes.size());
    std::iota(expected.begin(), expected.end(), 0);
    std::stable_sort(expected.begin(), expected.end(),
                     [&](int a, int b) { return rank(a) < rank(b); });
    EXPECT_EQ(Sorted(table, kCodeUp), expected);
}

// Large lists are sorted in buckets of their keys' first bytes, small ones at once: both.
TEST(SongSort, MatchesAStableSortOfTheTexts) {
    for (int lines : {3000, 70000}) {
        const GeneratedSongFile file = GenerateSongFile(lines, 17, lines / 50);
        SongTable table;
        ParseSongText(file.text, table);
        for (int column : {kTitleColumn, kSingerColumn, kCategoryColumn, kLanguageColumn}) {
            for (SortDirection direction :
                 {SortDirection::kAscending, SortDirection::kDescending}) {
                SCOPED_TRACE(testing::Message() << "column " << column);
                std::vector<int> expected(static_cast<std::size_t>(table.GetRowCount()));
                std::iota(expected.begin(), expected.end(), 0);
                const auto text = [&](int row) {
                    return CellContent(table.GetCellText(row, column));
                };
                std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
                    return direction == SortDirection::kAscending ? text(a) < text(b)
                                                                  : text(b) < text(a);
                });
                EXPECT_EQ(Sorted(table, {column, direction}), expected);
            }
        }
    }
}

}  // namespace
}  // namespace qordale
