/*
 * Checks how ParseSongText cuts a text into song rows. Small helpers build input lines and,
 * separately, the cells expected from them, and a set of named cases runs under the default parse
 * method and four fixed ones that differ in field splitting and threads. Each of those runs fills
 * a fresh SongTable, which is compared cell by cell, along with the returned summary. The
 * remaining tests use the default method for a literal line, refilling a used table, a large
 * generated file and texts without a song line.
 */
#include "RecordParser.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "SongFileGenerator.h"

namespace qordale {
namespace {

using Row = std::array<std::string, kSongColumnCount>;  // cells without their CR LF

std::string Join(std::initializer_list<std::string_view> fields) {
    std::string line;
    // A flag, not line.empty(), tells whether a separator is due, so an empty first field still
    // gets its bars: {"", "a"} gives "||a".
    bool first = true;
    for (std::string_view field : fields) {
        if (!first)
            line += "||";
        line += field;
        first = false;
    }
    return line;
}

// Nine fields whose used ones name the song, so a row shows which line it came from.
std::string Song(int n) {
    const std::string i = std::to_string(n);
    return Join(
        {"0", "2000000" + i, "x", "Title " + i, "4", "0", "Cat " + i, "Lang " + i, "Singer " + i});
}

// The columns code, title, singer, category and language take fields 1, 3, 8, 6 and 7 of Song(n),
// counting from 0. Fields 0, 2, 4 and 5 reach no cell.
Row SongRow(int n) {
    const std::string i = std::to_string(n);
    return {"2000000" + i, "Title " + i, "Singer " + i, "Cat " + i, "Lang " + i};
}

// Songs are numbered from 1, and the last line gets its break too; a case that wants an unfinished
// last line cuts two bytes off the result.
std::string Lines(int count, std::string_view end = "\r\n") {
    std::string text;
    for (int n = 1; n <= count; ++n) text += Song(n) + std::string(end);
    return text;
}

// Row r holds song r + 1, matching Lines(count) line for line.
std::vector<Row> SongRows(int count) {
    std::vector<Row> rows;
    for (int n = 1; n <= count; ++n) rows.push_back(SongRow(n));
    return rows;
}

// A line whose title field is `title`, to probe where a field ends.
std::string TitleLine(std::string_view title) {
    // No CR LF follows, so the ninth field runs to the end of the text.
    return Join({"0", "20001234", "x", title, "4", "0", "Pop", "Mandarin", "Singer A"});
}
Row TitleRow(std::string title) {
    return {"20001234", title, "Singer A", "Pop", "Mandarin"};
}

struct ParseCase {
    const char* name;
    std::string text;
    std::vector<Row> rows;
    std::size_t skippedLines = 0;
    // Lines count from 1, so 0 means that no line was skipped.
    std::size_t firstSkippedLine = 0;
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// ParseCase. Without it a failure would print the raw bytes of the object.
void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << c.name;
}

class ParseSongTextCases : public testing::TestWithParam<ParseCase> {};

// Every way of running the parse, pieces of one line each on threads included, must give
// what the case expects.
const std::pair<const char*, ParseMethod> kMethods[] = {
    {"default", FastestParseMethod()},
    {"scalar", {FieldSplit::Scalar, 1, 0}},
    {"SSE2", {FieldSplit::Sse2, 1, 0}},
    {"scalar on threads", {FieldSplit::Scalar, 3, 1}},
    {"SSE2 on threads", {FieldSplit::Sse2, 3, 1}},
};

TEST_P(ParseSongTextCases, FillsExactlyTheRecords) {
    const ParseCase& c = GetParam();
    for (const auto& [name, method] : kMethods) {
        SCOPED_TRACE(name);
        // A new table for each method keeps the rows of one run from passing for those of the
        // next.
        SongTable table;
        const SongTextSummary summary = ParseSongText(c.text, table, method);

        EXPECT_EQ(summary.records, static_cast<int>(c.rows.size()));
        EXPECT_EQ(summary.skippedLines, c.skippedLines);
        EXPECT_EQ(summary.firstSkippedLine, c.firstSkippedLine);
        EXPECT_FALSE(summary.tableFull);
        // The loop below indexes c.rows by table row, so a table with too many rows must end the
        // test here.
        ASSERT_EQ(table.GetRowCount(), static_cast<int>(c.rows.size()));
        for (int r = 0; r < table.GetRowCount(); ++r) {
            for (int col = 0; col < kSongColumnCount; ++col) {
                // The CR LF is expected in each cell, also for fields from the middle of a line
                // and for a last line that had no break.
                EXPECT_EQ(table.GetCellText(r, col),
                          c.rows[static_cast<std::size_t>(r)][col] + "\r\n")
                    << "row " << r << ", column " << col;
            }
            EXPECT_EQ(table.GetRowChecked(r), 0);
        }
    }
}

// In the title "Sky東" the bytes after "Sky" are 96 7C, and the separator adds 7C 7C. Taking the
// first two 7C as the separator would cut the character in half and hand a bar to the next field.
const std::string kDong = "\x96\x7c";        // 東: its second byte is the byte of "|"
const std::string kDongSimple = "\xb6\xab";  // 东: both bytes above 0x80

INSTANTIATE_TEST_SUITE_P(
    RecordParser, ParseSongTextCases,
    testing::Values(
        ParseCase{"ThreeLines", Lines(3), SongRows(3)},
        ParseCase{"TwentyFiveLines", Lines(25), SongRows(25)},
        ParseCase{"NoFinalLineBreak", Lines(3).substr(0, Lines(3).size() - 2), SongRows(3)},
        ParseCase{"TwelveFieldsIgnoreTheRest", Song(1) + "||a||b||c\r\n", SongRows(1)},
        ParseCase{"SingleBarsStayInFields",
                  Join({"0", "2000|1234", "x", "|Night", "4", "0", "P|o|p", "M|x", "A|"}) + "\r\n",
                  {{"2000|1234", "|Night", "A|", "P|o|p", "M|x"}}},
        // "a|||b" is "a" and "|b": the title's bar becomes the next field's and fields shift.
        ParseCase{"TripleBarSplitsAtTheFirstPair",
                  TitleLine("a|||b"),
                  {{"20001234", "a", "Mandarin", "0", "Pop"}}},
        ParseCase{"EmptyTitle", TitleLine(""), {TitleRow("")}},
        ParseCase{"EmptyLastFieldEndsInBars",
                  Join({"0", "20001234", "x", "T", "4", "0", "Pop", "Mandarin", ""}) + "\r\n",
                  {{"20001234", "T", "", "Pop", "Mandarin"}}},
        ParseCase{"NineEmptyFields", "||||||||||||||||\r\n", {{"", "", "", "", ""}}},
        ParseCase{"LoneLfIsOrdinary",
                  Song(1) + "\n" + Song(2) + "\n",
                  {{"20000001", "Title 1", "Singer 1\n0", "Cat 1", "Lang 1"}}},
        ParseCase{"LoneCrIsOrdinary",
                  "\r" + Song(1) + "\r\r\n" + Song(2) + "\n\r",
                  {{"20000001", "Title 1", "Singer 1\r", "Cat 1", "Lang 1"},
                   {"20000002", "Title 2", "Singer 2\n\r", "Cat 2", "Lang 2"}}},
        ParseCase{"EmptyText", "", {}}, ParseCase{"OnlyALineBreak", "\r\n", {}, 1, 1},
        ParseCase{"ShortAndEmptyLinesAreSkipped",
                  Song(1) + "\r\n" + "a||b||c||d||e||f||g||h\r\n" + Song(3) + "\r\n\r\n" + Song(5) +
                      "\r\n" + "only one field",
                  {SongRow(1), SongRow(3), SongRow(5)},
                  3,
                  2},
        ParseCase{"EightFieldsAndFinalBarsMakeNine",
                  "a||b||c||d||e||f||g||h||\r\n",
                  {{"b", "d", "", "g", "h"}}},
        ParseCase{
            "BarTrailCharacterEndsAField", TitleLine("Sky" + kDong), {TitleRow("Sky" + kDong)}},
        ParseCase{"BarTrailCharactersInARow", TitleLine(kDong + kDong), {TitleRow(kDong + kDong)}},
        ParseCase{"BarTrailCharacterBeforeABar", TitleLine(kDong + "|b"), {TitleRow(kDong + "|b")}},
        ParseCase{
            "BarsAfterAHighTrailByteSeparate", TitleLine(kDongSimple), {TitleRow(kDongSimple)}},
        // 0x96 0x78 is one character whose second byte is ASCII "x": the bars after it do
        // separate, although a lead byte stands two bytes before them.
        ParseCase{"BarsAfterAnAsciiTrailByteSeparate", TitleLine("\x96x"), {TitleRow("\x96x")}},
        ParseCase{"BarTrailCharacterEndsTheSinger",
                  Join({"0", "1", "2", "3", "4", "5", "6", "7", "S" + kDong, "MTV"}) + "\r\n" +
                      Join({"0", "1", "2", "3", "4", "5", "6", "7", kDong}) + "\r\n",
                  {{"1", "3", "S" + kDong, "6", "7"}, {"1", "3", kDong, "6", "7"}}},
        // A lead byte at a line's end takes no byte of the CR LF, which still ends the line.
        ParseCase{"LeadByteBeforeTheLineBreak",
                  Song(1) + "\x96\r\n" + Song(2) + "\x96",
                  {{"20000001", "Title 1", "Singer 1\x96", "Cat 1", "Lang 1"},
                   {"20000002", "Title 2", "Singer 2\x96", "Cat 2", "Lang 2"}}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// Input and cells are written out in full, so a mistake shared by Join and the expected-row
// helpers cannot hide here.
TEST(RecordParser, WorkedExampleCellsByteForByte) {
    SongTable table;
    ParseSongText("7||20001234||x||Night Sky||4||0||Pop||Mandarin||Singer A\r\n", table);
    ASSERT_EQ(table.GetRowCount(), 1);
    EXPECT_EQ(table.GetCellText(0, 0), "20001234\r\n");
    EXPECT_EQ(table.GetCellText(0, 1), "Night Sky\r\n");
    EXPECT_EQ(table.GetCellText(0, 2), "Singer A\r\n");
    EXPECT_EQ(table.GetCellText(0, 3), "Pop\r\n");
    EXPECT_EQ(table.GetCellText(0, 4), "Mandarin\r\n");
}

TEST(RecordParser, ParseReplacesEveryEarlierRowAndCheck) {
    SongTable table;
    table.AppendRecord({"\xce\xde\xc4\xda\xc8\xdd\xa3\xba", "preset", "", "", ""}, "");
    table.SetAllChecked(1);

    ParseSongText(Lines(3), table);
    ASSERT_EQ(table.GetRowCount(), 3);
    EXPECT_EQ(table.GetCellText(0, 0), "20000001\r\n");
    // Checked again so that the next parse, which yields the same number of rows, has marks to
    // clear.
    table.SetAllChecked(1);

    ParseSongText(Lines(3), table);
    ASSERT_EQ(table.GetRowCount(), 3);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(table.GetCellText(r, 1), SongRow(r + 1)[1] + "\r\n");
        EXPECT_EQ(table.GetRowChecked(r), 0);
    }

    // Going from three rows to one shows that the surplus rows go: reading row 1 then gives an
    // empty text, not an old cell.
    ParseSongText(Song(9) + "\r\n", table);
    ASSERT_EQ(table.GetRowCount(), 1);
    EXPECT_EQ(table.GetCellText(0, 2), "Singer 9\r\n");
    EXPECT_EQ(table.GetCellText(1, 0), "");

    ParseSongText("", table);
    EXPECT_EQ(table.GetRowCount(), 0);
}

TEST(RecordParser, GeneratedFileKeepsEveryRecord) {
    const GeneratedSongFile file = GenerateSongFile(20000, 7);
    // Without short lines in the generated file, the comparisons of skipped lines below would
    // prove nothing.
    ASSERT_GT(file.shortLines, 0u);
    SongTable table;
    const SongTextSummary summary = ParseSongText(file.text, table);
    EXPECT_EQ(summary.records, file.records);
    EXPECT_EQ(summary.skippedLines, file.shortLines);
    EXPECT_EQ(summary.firstSkippedLine, file.firstShortLine);
    ASSERT_EQ(table.GetRowCount(), file.records);
    for (int r = 0; r < table.GetRowCount(); ++r) {
        const std::string_view code = table.GetCellText(r, 0);
        // Eight digits and CR LF make 10 bytes, and the first byte that is no digit is then at
        // index 8. A cell cut one byte off would fail one of the two checks.
        ASSERT_EQ(code.size(), 10u) << "row " << r;
        EXPECT_EQ(code.find_first_not_of("0123456789"), 8u) << "row " << r;
    }
}

TEST(RecordParser, TellsATextWithoutAnySongLine) {
    struct Case {
        const char* name;
        std::string text;
        bool noSongLine;
    };
    // The answer is true only if there are lines and none reaches nine fields. In the case with
    // lone line feeds, "c\nd" and "f\ng" are one field each, so its single line has exactly nine.
    // An empty text has no line to judge and gives false.
    const Case cases[] = {
        {"eight fields on every line", "a||b||c||d||e||f||g||h\r\nx||y\r\n", true},
        {"comma-separated values", "code,title,singer\r\n20001234,Sky,A\r\n", true},
        {"only line breaks", "\r\n\r\n", true},
        {"one song among other lines", "notes\r\n" + Song(1) + "\r\n\r\n", false},
        {"nine fields across lone line feeds", "a||b||c\nd||e||f\ng||h||i||j||k", false},
        {"empty text, so no lines", "", false},
    };
    for (const Case& c : cases) {
        SongTable table;
        EXPECT_EQ(ParseSongText(c.text, table).NoLineHasNineFields(), c.noSongLine) << c.name;
    }
    SongTable table;
    EXPECT_FALSE(ParseSongText(GenerateSongFile(200, 5).text, table).NoLineHasNineFields());
}

}  // namespace
}  // namespace qordale
