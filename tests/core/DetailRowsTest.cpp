/*
 * Checks the tab-separated text made from a SongTable: a GBK header line, then one line for each
 * row that a DetailRows value selects, or bare lines for an explicit list of row indexes. Most
 * tests start from FourSongs(), check or overwrite cells, and compare whole byte strings, so
 * separators and line ends are tested along with the values. The bytes stay in GBK; only the
 * header test converts them, to compare with readable names.
 */
#include "DetailRows.h"

#include <gtest/gtest.h>

#include <string>

#include "IconvGbkToUtf8.h"
#include "SongTable.h"

namespace qordale {
namespace {

constexpr char kHeaderLine[] =
    "\xb1\xe0\xc2\xeb\t\xb8\xe8\xc3\xfb\t\xb8\xe8\xca\xd6\t\xc0\xe0\xb1\xf0\t\xd3\xef\xd6\xd6\r\n";

// 東风破 by 周杰伦: the title's first byte pair ends in "|" (0x7C).
SongTable FourSongs() {
    SongTable table;
    // The second argument is the record's line end. The expected texts hold one CR LF per row, so
    // the one carried here must not be doubled on output.
    table.AppendRecord(
        {"20001234", "\x96\x7c\xb7\xe7\xc6\xc6", "\xd6\xdc\xbd\xdc\xc2\xd7", "pop", "zh"}, "\r\n");
    table.AppendRecord({"20002222", "b", "c", "d", "e"}, "\r\n");
    table.AppendRecord({"20003333", "x", "", "y", "z"}, "\r\n");
    table.AppendRecord({"20004444", "p", "q", "r", "s"}, "\r\n");
    return table;
}

TEST(DetailRows, TheHeaderIsTheFiveColumnNamesInGbk) {
    IconvGbkToUtf8 iconv;
    std::string utf8;
    ASSERT_TRUE(iconv.Convert(kHeaderLine, utf8));
    EXPECT_EQ(utf8, "编码\t歌名\t歌手\t类别\t语种\r\n");
}

TEST(DetailRows, TextHasTheHeaderThenEverySongInFileOrder) {
    const std::string expected =
        std::string(kHeaderLine) +
        "20001234\t\x96\x7c\xb7\xe7\xc6\xc6\t\xd6\xdc\xbd\xdc\xc2\xd7\tpop\tzh\r\n"
        "20002222\tb\tc\td\te\r\n"
        "20003333\tx\t\ty\tz\r\n"
        "20004444\tp\tq\tr\ts\r\n";
    EXPECT_EQ(DetailText(FourSongs(), DetailRows::kAll), expected);
    EXPECT_EQ(CountDetailRows(FourSongs(), DetailRows::kAll), 4);
}

TEST(DetailRows, CheckedTextKeepsFileOrderWhateverOrderTheChecksCameIn) {
    SongTable table = FourSongs();
    // Rows count from 0, so this checks 20004444 before 20002222; the text must still list
    // 20002222 first.
    table.SetRowChecked(3, 1);
    table.SetRowChecked(1, 1);
    const std::string expected =
        std::string(kHeaderLine) + "20002222\tb\tc\td\te\r\n20004444\tp\tq\tr\ts\r\n";
    EXPECT_EQ(DetailText(table, DetailRows::kChecked), expected);
    EXPECT_EQ(CountDetailRows(table, DetailRows::kChecked), 2);
}

TEST(DetailRows, TextWithoutSongsIsTheHeaderAlone) {
    EXPECT_EQ(DetailText(SongTable(), DetailRows::kAll), kHeaderLine);
    EXPECT_EQ(DetailText(FourSongs(), DetailRows::kChecked), kHeaderLine);
    EXPECT_EQ(CountDetailRows(FourSongs(), DetailRows::kChecked), 0);
}

TEST(DetailRows, TabsAndLineBreaksInsideAValueBecomeOneSpace) {
    // CR LF counts as one break, but LF CR as two: "a\n\rb" gets two spaces, and "\t\r\n" one for
    // the tab and one for the pair. The last case keeps the trail byte 0x7C and replaces only the
    // tab after it.
    const std::pair<std::string, std::string> cases[] = {
        {"a\tb", "a b"},
        {"a\r\nb", "a b"},
        {"a\rb\nc", "a b c"},
        {"a\n\rb", "a  b"},
        {"\t\r\n", "  "},
        {"two\r\n", "two "},  // the value's own line end, before Analyze's
        {"\x96\x7c\tx", "\x96\x7c x"},
    };
    for (const auto& [cell, field] : cases) {
        SongTable table;
        table.AppendRecord({"1", cell, "3", "4", "5"}, "\r\n");
        EXPECT_EQ(DetailText(table, DetailRows::kAll),
                  std::string(kHeaderLine) + "1\t" + field + "\t3\t4\t5\r\n")
            << cell;
    }
}

TEST(DetailRows, LinesOfGivenRowsInTheirOrderWithoutHeaderOrLastLineEnd) {
    SongTable table = FourSongs();
    // A single line end closing a cell is dropped, not turned into a space, so this prints as "tab
    // here".
    table.SetCellText(2, 1, "tab\there\r\n");
    const int rows[] = {2, 0, 3};
    EXPECT_EQ(DetailLines(table, rows),
              "20003333\ttab here\t\ty\tz\r\n"
              "20001234\t\x96\x7c\xb7\xe7\xc6\xc6\t\xd6\xdc\xbd\xdc\xc2\xd7\tpop\tzh\r\n"
              "20004444\tp\tq\tr\ts");
    const int empty[] = {1};
    table.SetCellText(1, 0, "");
    // A cell holding only CR LF prints like an empty one, so five such cells leave just the four
    // tabs between them.
    for (int column = 1; column < kSongColumnCount; ++column) table.SetCellText(1, column, "\r\n");
    const int twice[] = {1, 1};
    EXPECT_EQ(DetailLines(table, empty), "\t\t\t\t");
    EXPECT_EQ(DetailLines(table, twice), "\t\t\t\t\r\n\t\t\t\t") << "an empty row is still a row";
    EXPECT_EQ(DetailLines(table, {}), "");
}

TEST(DetailRows, ThePresetRowKeepsItsTextsAsTheyAre) {
    // "无内容：" and "请浏览搜歌文件后点分析！", set before any Analyze, end in no line break.
    SongTable table;
    // Nothing here supplies a line end, yet the expected row closes with CR LF: the formatter adds
    // it. The three cells left unset still get their tabs.
    table.AppendRow();
    table.SetCellText(0, 0, "\xce\xde\xc4\xda\xc8\xdd\xa3\xba");
    table.SetCellText(0, 1, "\xc7\xeb\xe4\xaf\xc0\xc0\xcb\xd1\xb8\xe8\xce\xc4\xbc\xfe\xba\xf3");
    EXPECT_EQ(DetailText(table, DetailRows::kAll),
              std::string(kHeaderLine) +
                  "\xce\xde\xc4\xda\xc8\xdd\xa3\xba\t"
                  "\xc7\xeb\xe4\xaf\xc0\xc0\xcb\xd1\xb8\xe8\xce\xc4\xbc\xfe\xba\xf3\t\t\t\r\n");
}

}  // namespace
}  // namespace qordale
