/*
 * Checks that a list of codes finds the right songs and that the marking it leads to is counted
 * right. MatchCodes compares the listed codes with the table's code cells and gives the matching
 * rows in ascending order, along with what stayed unmatched. CountCodeMarking takes such rows and
 * tells how many already have the wanted mark and how many the current query hides. Small tables
 * with known rows are used for the single rules, a large random one is compared with a multimap,
 * and the last test goes the whole way from export to checking again.
 */
#include "CodeMatch.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "CheckedCells.h"
#include "DetailRows.h"
#include "RecordParser.h"
#include "SongFileGenerator.h"

namespace qordale {
namespace {

using Rows = std::vector<int>;

// Codes as Analyze leaves them, each cell ended by CR LF, and two cells that are not: the
// preset row's, without it, and one with a second CR LF of its own.
SongTable Songs() {
    // The cases below name rows by this order, counted from 0: the shared code is in rows 0 and 2,
    // the empty cell in row 4, the GBK code in row 5, the doubled line end in row 6 and "plain" in
    // row 7.
    SongTable table;
    for (const char* code :
         {"20000001", "20000002", "20000001", "20000003", "", "\xb6\xab\xb7\xe7", "20000009\r\n"}) {
        table.AppendRecord({code, "t", "s", "c", "l"}, "\r\n");
    }
    table.AppendRecord({"plain", "t", "s", "c", "l"}, "");
    return table;
}

// Numbers the codes' lines from 1. A ListedCode only refers to its characters, so the arguments
// must be string literals or something else that outlives the result.
std::vector<ListedCode> Listed(std::initializer_list<const char*> codes) {
    std::vector<ListedCode> listed;
    std::size_t line = 0;
    for (const char* code : codes) listed.push_back({code, ++line});
    return listed;
}

struct MatchCase {
    const char* name;
    std::vector<ListedCode> codes;
    Rows rows;
    // Counts entries of the list, not distinct codes: a missing code listed twice adds two.
    std::size_t unmatched;
    std::string firstUnmatched;
    std::size_t firstUnmatchedLine;
};

void PrintTo(const MatchCase& c, std::ostream* out) {
    *out << c.name;
}

class MatchCases : public testing::TestWithParam<MatchCase> {};

TEST_P(MatchCases, FindEverySongWithAListedCode) {
    const MatchCase& c = GetParam();
    // The table is a temporary, gone after this statement, so nothing checked below may point into
    // it.
    const CodeMatch match = MatchCodes(Songs(), c.codes);
    EXPECT_EQ(match.rows, c.rows);
    EXPECT_EQ(match.unmatched, c.unmatched);
    EXPECT_EQ(match.firstUnmatched, c.firstUnmatched);
    EXPECT_EQ(match.firstUnmatchedLine, c.firstUnmatchedLine);
}

// In the counting case x, y and x again make 3 unmatched, and the line reported is the one given
// with the first x, not its place in the list. Byte for byte, the trailing space, the missing
// digit and the extra digit each miss, while \x31 is just the digit 1 and finds rows 0 and 2. Row
// 6 still ends in CR LF after one is taken off, so 20000009 does not equal it.
INSTANTIATE_TEST_SUITE_P(
    Codes, MatchCases,
    testing::Values(
        MatchCase{"songs that share a code are all found", Listed({"20000001"}), {0, 2}, 0, "", 0},
        MatchCase{"in row order, whatever the list's",
                  Listed({"20000003", "20000002", "20000001"}),
                  {0, 1, 2, 3},
                  0,
                  "",
                  0},
        MatchCase{"a code listed twice finds its songs once",
                  Listed({"20000002", "20000002"}),
                  {1},
                  0,
                  "",
                  0},
        MatchCase{"codes that match nothing are counted, the first named",
                  {{"x", 3}, {"20000002", 4}, {"y", 7}, {"x", 9}},
                  {1},
                  3,
                  "x",
                  3},
        MatchCase{"byte for byte",
                  Listed({"20000001 ", "2000000", "200000011", "2000000\x31"}),
                  {0, 2},
                  3,
                  "20000001 ",
                  1},
        MatchCase{"gbk codes", Listed({"\xb6\xab\xb7\xe7"}), {5}, 0, "", 0},
        MatchCase{"a cell without its line end", Listed({"plain"}), {7}, 0, "", 0},
        MatchCase{"only one line end comes off", Listed({"20000009"}), {}, 1, "20000009", 1},
        MatchCase{"nothing listed", {}, {}, 0, "", 0}));

// Many codes, many of them shared or listed twice, against a plain multimap.
TEST(MatchCodes, AgreesWithAMultimapOnALargeList) {
    // The fixed seed gives the same table and list on every run.
    std::mt19937 random(17);
    SongTable table;
    std::unordered_multimap<std::string, int> rowsOf;
    // 200000 rows draw from 150000 codes, so some rows are bound to share one.
    for (int row = 0; row < 200000; ++row) {
        const std::string code = std::to_string(random() % 150000);
        table.AppendRecord({code, "", "", "", ""}, "\r\n");
        rowsOf.emplace(code, row);
    }
    std::vector<std::string> texts;
    // Half of this range lies above the table's codes and cannot match. The texts are complete
    // before the codes refer to them: a growing vector moves its strings, and short ones take
    // their characters along.
    for (int i = 0; i < 120000; ++i) texts.push_back(std::to_string(random() % 300000));
    std::vector<ListedCode> codes;
    for (std::size_t i = 0; i < texts.size(); ++i) codes.push_back({texts[i], i + 1});

    // A set, because a code listed twice finds the same rows again, and because the rows are
    // expected in ascending order.
    std::set<int> expected;
    std::size_t unmatched = 0;
    std::size_t firstUnmatchedLine = 0;
    for (const ListedCode& listed : codes) {
        const auto [begin, end] = rowsOf.equal_range(std::string(listed.code));
        // The increment runs just for a code without rows, and its old value is 0 for the first of
        // them alone, so later misses are counted without changing the line.
        if (begin == end && unmatched++ == 0)
            firstUnmatchedLine = listed.line;
        for (auto it = begin; it != end; ++it) expected.insert(it->second);
    }
    const CodeMatch match = MatchCodes(table, codes);
    EXPECT_EQ(match.rows, Rows(expected.begin(), expected.end()));
    EXPECT_EQ(match.unmatched, unmatched);
    EXPECT_EQ(match.firstUnmatchedLine, firstUnmatchedLine);
}

// Rows 0, 2 and 4 have the singer 周, rows 1, 3 and 5 have 王; rows 0 and 3 start checked.
class Marking : public testing::Test {
  protected:
    Marking() {
        for (int n = 1; n <= 6; ++n) {
            const std::string singer = n % 2 ? "\xd6\xdc" : "\xcd\xf5";  // 周 or 王
            table.AppendRecord({"2000000" + std::to_string(n), "t", singer, "c", "l"}, "\r\n");
        }
        table.SetRowChecked(0, 1);
        table.SetRowChecked(3, 1);
    }
    SongTable table;
    // Must stay declared after the table it is built on, as members are initialized in that order.
    // The songs are appended later, in the constructor's body, and have to count as shown all the
    // same.
    ShownSongs shown{table};
};

TEST_F(Marking, CountsWhatIsAlreadySoForEitherMark) {
    // Rows 0 and 3 are checked, 1 and 5 are not, so either mark finds 2 already so.
    const Rows rows = {0, 1, 3, 5};
    const CodeMarkCounts checking = CountCodeMarking(table, shown, rows, 1);
    EXPECT_EQ(checking.songs, 4);
    EXPECT_EQ(checking.alreadySo, 2);
    EXPECT_EQ(checking.hidden, 0);
    const CodeMarkCounts clearing = CountCodeMarking(table, shown, rows, 0);
    EXPECT_EQ(clearing.alreadySo, 2);
}

TEST_F(Marking, CountsTheSongsTheFindQueryHides) {
    shown.SetQuery(SongQuery("\xd6\xdc", SearchScope::kSinger));  // rows 0, 2 and 4 shown
    // The query leaves out 1, 3 and 5 of these.
    const CodeMarkCounts counts = CountCodeMarking(table, shown, Rows{0, 1, 3, 4, 5}, 1);
    EXPECT_EQ(counts.songs, 5);
    EXPECT_EQ(counts.hidden, 3);
    // The sort is added to the query, which still hides both rows; once the query is cleared the
    // sort stays, and reordering alone must not count as hiding.
    shown.SetSort({.column = 0, .direction = SortDirection::kDescending});
    EXPECT_EQ(CountCodeMarking(table, shown, Rows{1, 3}, 1).hidden, 2) << "sorted and found";
    shown.SetQuery(SongQuery());
    EXPECT_EQ(CountCodeMarking(table, shown, Rows{1, 3}, 1).hidden, 0) << "sorted hides none";
}

// Export the checked songs, clear every mark, check by the file: the same songs come back,
// with those that share a code with one of them.
class RoundTrip : public testing::TestWithParam<int> {};

TEST_P(RoundTrip, ThroughAnExportCheckTheSameSongs) {
    SongTable table;
    ParseSongText(GenerateSongFile(3000, 5).text, table);
    std::mt19937 random(3);
    // These views point into the table's cells; from here on only marks change, so they stay
    // valid.
    std::set<std::string_view> checkedCodes;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        if (random() % 3 == 0) {
            table.SetRowChecked(row, 1);
            checkedCodes.insert(CellContent(table.GetCellText(row, kCodeColumn)));
        }
    }
    std::string text;
    if (GetParam() == 0) {
        CheckedCells walk(table, kCodeColumns);
        while (walk.AppendNext(text)) {
        }
    } else {
        text = DetailText(table, DetailRows::kChecked);
    }
    // Worked out from codes, not marks: an unchecked song that shares a checked song's code comes
    // back too, while a song with an empty code cannot, since an empty code is never read from a
    // list.
    Rows expected;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        const std::string_view code = CellContent(table.GetCellText(row, kCodeColumn));
        if (!code.empty() && checkedCodes.contains(code))
            expected.push_back(row);
    }
    // About a third of the songs are checked; with few or none expected, the last comparison would
    // prove little.
    ASSERT_GT(expected.size(), 900u);

    // Marks left from above would hide a code that the file failed to give back.
    table.SetAllChecked(0);
    // The list refers to characters in the exported text, which therefore has to stay unchanged
    // until the match is done.
    const CodeList list = ReadCodeList(text);
    const CodeMatch match = MatchCodes(table, list.codes);
    EXPECT_EQ(match.unmatched, 0u);
    for (const int row : match.rows) table.SetRowChecked(row, 1);
    Rows checked;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        if (table.GetRowChecked(row) == 1)
            checked.push_back(row);
    }
    EXPECT_EQ(checked, expected);
}

// 0 exports the code column through CheckedCells, 1 takes DetailText; the function gives the two
// runs readable names in place of an index.
INSTANTIATE_TEST_SUITE_P(Exports, RoundTrip, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? "CodeExport" : "DetailText";
                         });

}  // namespace
}  // namespace qordale
