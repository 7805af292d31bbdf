#include "SongFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <numeric>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "GbkCharacters.h"
#include "IconvGbkToUtf8.h"
#include "RecordParser.h"
#include "SongFileGenerator.h"

namespace qordale {
namespace {

constexpr SearchScope kScopes[] = {SearchScope::kAllColumns, SearchScope::kCode,
                                   SearchScope::kTitle,      SearchScope::kSinger,
                                   SearchScope::kCategory,   SearchScope::kLanguage};

// The rows that match, asked one row at a time: what the whole-table scan must agree with.
std::vector<int> MatchingRows(const SongTable& table, const SongQuery& query) {
    std::vector<int> rows;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        if (query.RowMatches(table, row))
            rows.push_back(row);
    }
    return rows;
}

// Pieces of the table's own cells make search texts that hit, miss, start inside a character
// or run over its end.
class QueryMaker {
  public:
    // With `letterForms`, also terms of letters and digits, and full-width ones.
    QueryMaker(const SongTable& table, std::uint64_t seed, bool letterForms = false)
        : table_(table), random_(seed), letterForms_(letterForms) {}

    std::string Term() {
        if (letterForms_ && Below(2) == 0)
            return Below(2) == 0 ? LettersAndDigits() : FullWidth(Letters());
        switch (Below(5)) {
            case 0:
                return Letters();
            case 1:
                return Piece(false);
            default:
                return Piece(true);
        }
    }

  private:
    std::string Piece(bool atBoundary) {
        const std::string_view cell = CellContent(table_.GetCellText(
            static_cast<int>(Below(static_cast<std::size_t>(table_.GetRowCount()))),
            static_cast<int>(Below(kSongColumnCount))));
        if (cell.empty())
            return "a";
        std::size_t start = Below(cell.size());
        if (atBoundary)
            start = MeasureGbkPrefix(cell, GbkCharCount(cell.substr(0, start))).bytes;
        std::string piece(cell.substr(start, 1 + Below(6)));
        piece.erase(std::remove(piece.begin(), piece.end(), ' '), piece.end());
        return piece.empty() ? std::string("b") : piece;
    }
    std::string Letters() {
        std::string letters;
        for (std::size_t n = 1 + Below(3); n > 0; --n)
            letters += static_cast<char>((Below(2) != 0 ? 'a' : 'A') + Below(26));
        return letters;
    }
    std::string LettersAndDigits() {
        std::string term = Letters();
        term.insert(Below(term.size() + 1), 1, static_cast<char>('0' + Below(10)));
        return term;
    }
    // GBK's full-width forms of ASCII letters and digits are 0xA3 and the ASCII byte + 0x80.
    std::string FullWidth(const std::string& ascii) {
        std::string term;
        for (const char c : ascii) {
            term += '\xA3';
            term += static_cast<char>(c + 0x80);
        }
        return term;
    }
    std::size_t Below(std::size_t bound) { return random_() % bound; }

    const SongTable& table_;
    std::mt19937_64 random_;
    bool letterForms_;
};

void ExpectFilterAgreesRowByRow(SongFilter& filter, const SongTable& table, int queries,
                                std::uint64_t seed, bool letterForms = false) {
    QueryMaker maker(table, seed, letterForms);
    for (int i = 0; i < queries; ++i) {
        std::string text = maker.Term();
        if (i % 3 == 0)
            text += " " + maker.Term();
        for (SearchScope scope : kScopes) {
            const SongQuery query(text, scope);
            ASSERT_EQ(filter.ShownRows(table, query), MatchingRows(table, query))
                << "text \"" << text << "\", scope " << static_cast<int>(scope);
        }
    }
}

// A table of `rows` songs, each cell `least` to `least + spread - 1` pieces drawn at random.
SongTable TableOfPieces(std::span<const char* const> pieces, int rows, std::uint64_t seed,
                        std::size_t least, std::size_t spread) {
    std::mt19937_64 random(seed);
    SongTable table;
    for (int row = 0; row < rows; ++row) {
        SongTable::Cells cells;
        std::array<std::string, kSongColumnCount> texts;
        for (std::size_t column = 0; column < texts.size(); ++column) {
            for (std::size_t n = least + random() % spread; n > 0; --n)
                texts[column] += Gbk(pieces[random() % pieces.size()]);
            cells[column] = texts[column];
        }
        table.AppendRecord(cells, "\r\n");
    }
    return table;
}

TEST(SongFilter, AgreesWithRowByRowMatchingOnAGeneratedFile) {
    const GeneratedSongFile file = GenerateSongFile(3000, 7);
    SongTable table;
    ParseSongText(file.text, table);
    SongFilter filter;
    ExpectFilterAgreesRowByRow(filter, table, 300, 11);
}

// Characters whose second byte is an ASCII letter, beside the letters themselves: the scan
// finds the letters everywhere and must keep only the ones that start a character.
TEST(SongFilter, AgreesWithRowByRowMatchingWhereSecondBytesAreLetters) {
    const char* const pieces[] = {"時", "發", "長", "閘", "over", "Love",
                                  "r",  "L",  "光", "城", "東",   "|"};
    const SongTable table = TableOfPieces(pieces, 400, 3, 0, 4);
    SongFilter filter;
    ExpectFilterAgreesRowByRow(filter, table, 200, 5);
}

// Letter forms, digits, Latin words and polyphones beside hanzi whose second byte is a
// letter: the scan of the bytes, the folded rows and the signatures must agree with the
// row-by-row match.
TEST(SongFilter, AgreesWithRowByRowMatchingWithLetterFormsDigitsAndWords) {
    const char* const pieces[] = {"Ａ",  "ｂ", "Ｌ", "é",  "ü",  "１",  "9",  "0",
                                  "Let", "It", "go", " ",  "'",  "’",   "恋", "曲",
                                  "長",  "行", "〇", "時", "發", "love"};
    const SongTable table = TableOfPieces(pieces, 600, 13, 0, 5);
    SongFilter filter;
    ExpectFilterAgreesRowByRow(filter, table, 300, 17, true);
}

// A table this large is filtered in stretches of rows on the workers: hits at every
// stretch's edges, letter forms and terms after the first must come out as one pass gives.
TEST(SongFilter, AgreesWithRowByRowMatchingOnATableCutIntoPieces) {
    const char* const pieces[] = {"Ａ", "ｂ", "é",  "１", "9",    "Let", "It", " ",  "恋", "曲",
                                  "長", "行", "時", "發", "love", "a",   "周", "杰", "伦"};
    const SongTable table = TableOfPieces(pieces, 70000, 23, 1, 3);
    SongFilter filter;
    ExpectFilterAgreesRowByRow(filter, table, 20, 29, true);
}

TEST(SongFilter, FindsByModernInitialsLetterFormsDigitsAndWords) {
    SongTable table;
    for (const auto& [title, singer] : std::initializer_list<std::pair<const char*, const char*>>{
             {"恋曲1990", "罗大佑"},           // 0
             {"2002年的第一场雪", "刀郎"},     // 1
             {"Let It Go", "Idina Menzel"},    // 2
             {"One Night in 北京", "信乐团"},  // 3
             {"Ｋ歌之王", "陈奕迅"},           // 4
             {"Café", "ＳＴＩＮＧ"},           // 5
             {"大家好", "桩家惊"},             // 6
             {"二〇一二", "周杰伦"},           // 7
         })
        table.AppendRecord({"1", Gbk(title), Gbk(singer), "", ""}, "\r\n");
    SongFilter filter;
    using Rows = std::vector<int>;
    const auto shown = [&](const char* text) {
        return filter.ShownRows(table, SongQuery(Gbk(text), SearchScope::kAllColumns));
    };
    EXPECT_EQ(shown("lq1990"), (Rows{0}));
    EXPECT_EQ(shown("2002nddycx"), (Rows{1}));
    EXPECT_EQ(shown("nddycx"), (Rows{1}));
    EXPECT_EQ(shown("lig"), (Rows{2}));
    EXPECT_EQ(shown("onib"), (Rows{3}));
    EXPECT_EQ(shown("kgzw"), (Rows{4}));
    EXPECT_EQ(shown("ｋｇｚｗ"), (Rows{4}));
    EXPECT_EQ(shown("cafe"), (Rows{5}));
    EXPECT_EQ(shown("sting"), (Rows{5}));
    EXPECT_EQ(shown("afe"), (Rows{5})) << "as text, inside the title";
    EXPECT_EQ(shown("ting"), (Rows{5}));
    EXPECT_EQ(shown("ｇｅ"), (Rows{})) << "not at the start of the singer's initials";
    EXPECT_EQ(shown("歌之"), (Rows{4}));
    EXPECT_EQ(shown("djh"), (Rows{6}));
    EXPECT_EQ(shown("tjh"), (Rows{}));
    EXPECT_EQ(shown("zjl"), (Rows{7}));
    EXPECT_EQ(shown("elye"), (Rows{7}));
    EXPECT_EQ(shown("l"), (Rows{0, 2}));
    EXPECT_EQ(shown("z"), (Rows{2, 6, 7})) << "Menzel holds z";
    // A second term looks only among the rows the first kept.
    EXPECT_EQ(shown("l lq1990"), (Rows{0}));
    EXPECT_EQ(shown("1 cafe"), (Rows{5}));
    EXPECT_EQ(shown("1 ｓｔｉｎｇ"), (Rows{5}));
}

// Emptying the last cell leaves its bytes at the end of the table's, where the scan still
// looks: they belong to no cell.
TEST(SongFilter, TheBytesOfAnEmptiedCellAreNotMatched) {
    SongTable table;
    table.AppendRecord({"1", Gbk("青花瓷"), Gbk("周杰伦"), "", "x"}, "\r\n");
    table.AppendRecord({"2", Gbk("吻别"), Gbk("张学友"), "", "a"}, "\r\n");
    table.SetCellText(1, kLanguageColumn, "");
    SongFilter filter;
    for (const char* text : {"a", "A", "x"}) {
        const SongQuery query(text, SearchScope::kAllColumns);
        EXPECT_EQ(filter.ShownRows(table, query), MatchingRows(table, query)) << text;
    }
    EXPECT_EQ(filter.ShownRows(table, SongQuery("x", SearchScope::kAllColumns)),
              (std::vector<int>{0}));
}

// Where cells do not end with CR LF, a lead byte ending one cell stands alone: it does not
// take the first byte of the next cell's Ａ as its second.
TEST(SongFilter, LetterFormsAreFoundInCellsWithoutLineBreaks) {
    SongTable table;
    table.AppendRecord({"1", "\x81", Gbk("ＡＢＣ"), "", ""}, "");
    table.AppendRecord({"2", Gbk("周"), Gbk("ＡＢＣ"), "", ""}, "");
    table.AppendRecord({"3", "\x81\xA3\xC1", "", "", ""}, "");  // 0x81 0xA3, then 0xC1
    SongFilter filter;
    for (const char* text : {"abc", "a", "bc", "1a"}) {
        const SongQuery query(text, SearchScope::kAllColumns);
        EXPECT_EQ(filter.ShownRows(table, query), MatchingRows(table, query)) << text;
    }
    EXPECT_EQ(filter.ShownRows(table, SongQuery("bc", SearchScope::kAllColumns)),
              (std::vector<int>{0, 1}));
}

TEST(SongFilter, ScanMatchesStartOnlyAtCharacterBoundaries) {
    SongTable table;
    for (const char* title : {"發over", "長over", "時光", "Lover"})
        table.AppendRecord({"1", Gbk(title), Gbk("歌手"), "", ""}, "\r\n");
    SongFilter filter;
    using Rows = std::vector<int>;
    EXPECT_EQ(filter.ShownRows(table, SongQuery("lover", SearchScope::kTitle)), (Rows{3}));
    EXPECT_EQ(filter.ShownRows(table, SongQuery("LOVER", SearchScope::kAllColumns)), (Rows{3}));
    EXPECT_EQ(filter.ShownRows(table, SongQuery("over", SearchScope::kTitle)), (Rows{0, 1, 3}));
    EXPECT_EQ(filter.ShownRows(table, SongQuery("r", SearchScope::kTitle)), (Rows{0, 1, 3}));
    EXPECT_EQ(filter.ShownRows(table, SongQuery(Gbk("發"), SearchScope::kTitle)), (Rows{0}));
}

TEST(SongFilter, KeepsTheOrderItIsGiven) {
    const GeneratedSongFile file = GenerateSongFile(500, 9);
    SongTable table;
    ParseSongText(file.text, table);
    std::vector<int> order(static_cast<std::size_t>(table.GetRowCount()));
    std::iota(order.rbegin(), order.rend(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937_64(1));

    SongFilter filter;
    const SongQuery query("1", SearchScope::kCode);
    std::vector<int> expected;
    for (int row : order) {
        if (query.RowMatches(table, row))
            expected.push_back(row);
    }
    ASSERT_GT(expected.size(), 10u);
    ASSERT_LT(expected.size(), order.size());
    EXPECT_EQ(filter.ShownRows(table, query, order), expected);
    EXPECT_EQ(filter.ShownRows(table, SongQuery(), order), order) << "no terms: every row";
}

TEST(SongFilter, FollowsTheTableWhenItChanges) {
    SongTable table;
    SongFilter filter;
    const SongQuery query(Gbk("周"), SearchScope::kAllColumns);
    ParseSongText(Gbk("0||1||x||青花瓷||4||0||流行||国语||周杰伦\r\n"), table);
    EXPECT_EQ(filter.ShownRows(table, query), (std::vector<int>{0}));

    ParseSongText(Gbk("0||1||x||吻别||4||0||流行||国语||张学友\r\n"
                      "0||2||x||东风破||4||0||流行||国语||周杰伦\r\n"),
                  table);
    EXPECT_EQ(filter.ShownRows(table, query), (std::vector<int>{1}));

    // Rewriting an earlier row's cell puts its bytes after later rows': no longer in row order.
    table.SetCellText(0, kSingerColumn, Gbk("周华健\r\n"));
    table.SetCellText(1, kSingerColumn, Gbk("张学友\r\n"));
    EXPECT_EQ(filter.ShownRows(table, query), (std::vector<int>{0}));
    EXPECT_EQ(filter.ShownRows(table, SongQuery("zhj", SearchScope::kSinger)),
              (std::vector<int>{0}));

    // Which rows hold letter forms is worked out anew too.
    const SongQuery abc("abc", SearchScope::kAllColumns);
    ParseSongText(Gbk("0||1||x||ＡＢＣ||4||0||流行||国语||周杰伦\r\n"
                      "0||2||x||东风破||4||0||流行||国语||周杰伦\r\n"),
                  table);
    EXPECT_EQ(filter.ShownRows(table, abc), (std::vector<int>{0}));
    ParseSongText(Gbk("0||1||x||东风破||4||0||流行||国语||周杰伦\r\n"
                      "0||2||x||ＡＢＣ||4||0||流行||国语||周杰伦\r\n"),
                  table);
    EXPECT_EQ(filter.ShownRows(table, abc), (std::vector<int>{1}));

    table.Clear();
    EXPECT_EQ(filter.ShownRows(table, query), (std::vector<int>{}));
}

}  // namespace
}  // namespace qordale
