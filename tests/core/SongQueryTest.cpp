/*
 * Checks how a search text becomes terms and how those terms select rows of a song table. The
 * tests run from the inside out: first splitting and folding of the text, then matching one term
 * against raw GBK bytes, then whole rows filtered by scope. Literals are written in UTF-8 and pass
 * through Gbk() first, because the query and the table hold GBK. The row tests share a fixture
 * whose four songs are loaded afresh for each test, and their expected values are row numbers, so
 * the order in which songs are added matters.
 */
#include "SongQuery.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "IconvGbkToUtf8.h"

namespace qordale {
namespace {

// The text must yield exactly one term, so a term with a space in it fails here. EXPECT_EQ doesn't
// stop the helper, which is why at(0) is used: with no terms it throws, and the test fails instead
// of reading past the end.
bool Contains(std::string_view utf8Text, std::string_view utf8Term) {
    const SongQuery query(Gbk(utf8Term), SearchScope::kAllColumns);
    EXPECT_EQ(query.Terms().size(), 1u) << utf8Term;
    return ContainsTerm(Gbk(utf8Text), query.Terms().at(0));
}

// The find window lists the scopes by these names, in the order of SearchScope.
TEST(SongQuery, ScopesAreNamedAllColumnsThenByTheColumnsNames) {
    const char* const names[] = {"全部列", "编码", "歌名", "歌手", "类别", "语种"};
    // Fatal on purpose: the loop below indexes names by scope and would run past the array if a
    // scope were added without a name.
    ASSERT_EQ(std::size(names), static_cast<std::size_t>(kSearchScopeCount));
    for (int scope = 0; scope < kSearchScopeCount; ++scope) {
        EXPECT_EQ(SearchScopeNameGbk(static_cast<SearchScope>(scope)), Gbk(names[scope]))
            << names[scope];
    }
}

TEST(SongQuery, SplitsTheTextIntoTermsAtSpaces) {
    struct Case {
        const char* text;
        std::vector<std::string> terms;
    };
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"周杰伦", {"周杰伦"}},
        {" 周  青花 ", {"周", "青花"}},
        {"周\t青花", {"周", "青花"}},
        {"周　青花", {"周", "青花"}},  // the ideographic space of Chinese input
        {"LOVE Story", {"love", "story"}},
        {"ＬＯＶＥ café ２０２６", {"love", "cafe", "2026"}},  // as their ASCII forms
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SongQuery query(Gbk(c.text), SearchScope::kAllColumns);
        std::vector<std::string> terms;
        // Terms are compared by their stored bytes, which are already folded: "LOVE" must come out
        // as "love", not merely match it.
        for (const SearchTerm& term : query.Terms()) terms.push_back(term.bytes);
        std::vector<std::string> expected;
        for (const std::string& term : c.terms) expected.push_back(Gbk(term));
        EXPECT_EQ(terms, expected);
        EXPECT_EQ(query.Empty(), c.terms.empty());
    }
}

// One character that is not a letter clears lettersOnly. The flag is stricter than initials,
// tested next: "zj1" fails here but passes there.
TEST(SongQuery, OnlyTermsOfAsciiLettersAlsoMatchInitials) {
    // Full-width letters count as ASCII ones.
    const char* letters[] = {"zjl", "ZJL", "Love", "ｚｊｌ", "Ｌｏｖｅ", "café"};
    const char* others[] = {"zj1", "z-l", "周jl"};
    for (const char* text : letters)
        EXPECT_TRUE(SongQuery(Gbk(text), SearchScope::kAllColumns).Terms()[0].lettersOnly) << text;
    for (const char* text : others)
        EXPECT_FALSE(SongQuery(Gbk(text), SearchScope::kAllColumns).Terms()[0].lettersOnly) << text;
}

TEST(SongQuery, TermsOfLettersAndDigitsAlsoMatchInitials) {
    const char* initials[] = {"zjl", "zj1", "lq1990", "2002nddycx", "ｌｑ１９９０"};
    // Digits alone don't count as initials; at least one letter is needed, and a hyphen or a
    // Chinese character rules the term out.
    const char* others[] = {"1990", "２０２６", "z-l", "周jl", "lq 1990x周"};
    for (const char* text : initials)
        EXPECT_TRUE(SongQuery(Gbk(text), SearchScope::kAllColumns).Terms()[0].initials) << text;
    // The last term is checked because "lq 1990x周" splits in two: "lq" alone would qualify, while
    // "1990x周" must not.
    for (const char* text : others)
        EXPECT_FALSE(SongQuery(Gbk(text), SearchScope::kAllColumns).Terms().back().initials)
            << text;
}

// 時 is 0x95 0x72 ("r"), 發 0xB0 0x6C ("l"), 長 0xE9 0x4C ("L") and 閘 0xE9 0x6C ("l"); the
// middle bytes of 啊啊 (0xB0 0xA1 0xB0 0xA1) are those of “ (0xA1 0xB0).
TEST(SongQuery, TermsMatchOnlyAtCharacterBoundaries) {
    // These assertions pin the byte overlaps the cases rely on. If the conversion gave other
    // bytes, the cases expecting false would pass without testing any boundary.
    ASSERT_EQ(Gbk("時"), "\x95r");
    ASSERT_EQ(Gbk("發"), "\xB0l");
    ASSERT_EQ(Gbk("長"), "\xE9L");
    ASSERT_EQ(Gbk("閘"), "\xE9l");
    ASSERT_EQ(Gbk("“"), "\xA1\xB0");
    struct Case {
        const char* text;
        const char* term;
        bool matches;
    };
    // A plain byte search would get several of these wrong. In "時光" the bytes of "r光" start at
    // offset 1, inside 時. 長 and 閘 differ only in 0x4C against 0x6C, so folding case on a second
    // byte would make them equal.
    const Case cases[] = {
        {"時", "r", false},
        {"時", "R", false},
        {"時光", "r光", false},
        {"時光r", "r", true},
        {"時", "時", true},
        {"發over", "lover", false},
        {"發over", "LOVER", false},
        {"發over", "over", true},
        {"發over", "發o", true},
        {"發lover", "lover", true},
        {"長", "閘", false},
        {"閘", "長", false},
        {"長城", "長", true},
        {"啊啊", "“", false},
        {"“啊”", "“", true},
        {"東方", "|", false},
        {"a|東", "|", true},
        {"東", "東", true},
        {"Love Story", "STORY", true},
        {"LOVE", "love", true},
        {"love", "ｌｏｖｅ", true},  // as its ASCII form
        {"ab", "abc", false},
        {"", "a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " / " << c.term);
        EXPECT_EQ(Contains(c.text, c.term), c.matches);
    }
}

// Full-width letters and digits and accented letters match as their ASCII forms, in the text
// as in the term, where they stand as characters.
TEST(SongQuery, LetterFormsMatchAsTheirAsciiForms) {
    struct Case {
        const char* text;
        const char* term;
        bool matches;
    };
    // Two cases guard the edges of folding. In "時Ａ" the "r" is the second byte of 時, so "ra" must
    // fail although "a" matches. "ＡＢＣ" has six bytes but three characters, so "abcd" must fail
    // even though the text is longer in bytes.
    const Case cases[] = {
        {"ＬＯＶＥ", "love", true},
        {"ＬＯＶＥ", "LOVE", true},
        {"ｌｏｖｅ", "ＬＯＶＥ", true},
        {"Café", "cafe", true},
        {"Cafe", "café", true},
        {"Café", "afé", true},
        {"Für Elise", "fur", true},
        {"２０２６", "2026", true},
        {"2026", "２０２６", true},
        {"Ｋ歌之王", "k歌", true},
        {"Ｋ歌之王", "ｋ歌", true},
        {"時Ａ", "ra", false},
        {"時Ａ", "a", true},
        {"ＡＢＣ", "abcd", false},
        {"＃Ａ", "#a", false},  // ＃ is no letter form
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " / " << c.term);
        const SongQuery query(Gbk(c.term), SearchScope::kAllColumns);
        const std::string text = Gbk(c.text);
        ASSERT_EQ(query.Terms().size(), 1u);
        EXPECT_EQ(ContainsTerm(text, query.Terms()[0]), c.matches);
    }
    // A lead byte before Ａ's first byte takes it into a character of its own: no Ａ there.
    const SongQuery a("a", SearchScope::kAllColumns);
    // 0x81 pairs with 0xA3, which leaves 0xC1 by itself. In the next line "x" is a whole
    // character, so 0xA3 0xC1 stay together as Ａ.
    EXPECT_FALSE(ContainsTerm("\x81\xA3\xC1", a.Terms()[0]));
    EXPECT_TRUE(ContainsTerm("x\xA3\xC1", a.Terms()[0]));
}

TEST(SongQuery, AMatchEndsAtACharacterBoundaryToo) {
    // Built by hand so that the term is exactly one lead byte with nothing after it.
    SearchTerm loneLead;
    loneLead.bytes = "\xE9";
    loneLead.fold = std::string(1, '\0');
    loneLead.endsWithLoneLead = true;
    // 長 begins with 0xE9, but a match there would end in the middle of the character.
    EXPECT_FALSE(ContainsTerm(Gbk("長"), loneLead));
    EXPECT_TRUE(ContainsTerm("a\xE9", loneLead));
    // "\r" can't be the second byte of a GBK character, so 0xE9 stands alone here just as it does
    // at the end of the text.
    EXPECT_TRUE(ContainsTerm("\xE9\r\n", loneLead));
}

class SongQueryRows : public testing::Test {
  protected:
    void Add(const char* code, const char* title, const char* singer, const char* category,
             const char* language) {
        table_.AppendRecord({Gbk(code), Gbk(title), Gbk(singer), Gbk(category), Gbk(language)},
                            "\r\n");
    }
    // These are rows 0 to 3 in every test of the fixture, and rows added by a test start at 4.
    // Inserting or reordering songs here shifts the expected numbers below.
    void SetUp() override {
        Add("20001234", "青花瓷", "周杰伦", "流行", "国语");
        Add("20005678", "K歌之王", "陈奕迅", "流行", "粤语");
        Add("30000001", "Love Story", "Taylor", "欧美", "英语");
        Add("30000002", "吻别", "张学友&周慧敏", "怀旧", "国语");
    }
    // Scans the table from the top, so the result is in ascending row order and can be compared
    // directly with a list.
    std::vector<int> Matching(const char* text, SearchScope scope) const {
        const SongQuery query(Gbk(text), scope);
        std::vector<int> rows;
        for (int row = 0; row < table_.GetRowCount(); ++row) {
            if (query.RowMatches(table_, row))
                rows.push_back(row);
        }
        return rows;
    }
    SongTable table_;
};

TEST_F(SongQueryRows, EveryTermMatchesSomeColumnOfTheScope) {
    using Rows = std::vector<int>;
    const SearchScope all = SearchScope::kAllColumns;
    EXPECT_EQ(Matching("周", all), (Rows{0, 3}));
    // Terms may match in different columns: 周 in the singer, 国语 in the language. All of them must
    // match, so "周 流行" drops row 3, whose category is 怀旧.
    EXPECT_EQ(Matching("周 国语", all), (Rows{0, 3}));
    EXPECT_EQ(Matching("周 流行", all), (Rows{0}));
    EXPECT_EQ(Matching("周 英语", all), (Rows{}));
    EXPECT_EQ(Matching("2000", all), (Rows{0, 1}));
    EXPECT_EQ(Matching("2000", SearchScope::kTitle), (Rows{}));
    EXPECT_EQ(Matching("周", SearchScope::kTitle), (Rows{}));
    EXPECT_EQ(Matching("周", SearchScope::kSinger), (Rows{0, 3}));
    EXPECT_EQ(Matching("流行", SearchScope::kCategory), (Rows{0, 1}));
    EXPECT_EQ(Matching("国语", SearchScope::kLanguage), (Rows{0, 3}));
    EXPECT_EQ(Matching("国语", SearchScope::kCategory), (Rows{}));
    // Text matches anywhere in a cell, here from the second digit of 30000001; initials, by
    // contrast, are tied to the start.
    EXPECT_EQ(Matching("0000001", SearchScope::kCode), (Rows{2}));
    // A text of spaces gives no terms, and a query without terms matches every row.
    EXPECT_EQ(Matching("  ", all), (Rows{0, 1, 2, 3}));
}

TEST_F(SongQueryRows, LetterTermsMatchTitleAndSingerInitialsFromTheStart) {
    using Rows = std::vector<int>;
    const SearchScope all = SearchScope::kAllColumns;
    EXPECT_EQ(Matching("zjl", all), (Rows{0}));
    EXPECT_EQ(Matching("qhc", all), (Rows{0}));
    EXPECT_EQ(Matching("QHC", all), (Rows{0}));
    EXPECT_EQ(Matching("qhc", SearchScope::kSinger), (Rows{}));
    EXPECT_EQ(Matching("zjl", SearchScope::kSinger), (Rows{0}));
    // The K in "K歌之王" stands for itself among the initials, followed by g, z and w.
    EXPECT_EQ(Matching("kgzw", SearchScope::kTitle), (Rows{1}));
    EXPECT_EQ(Matching("zxy", all), (Rows{3}));
    EXPECT_EQ(Matching("zhm", all), (Rows{})) << "周慧敏 is not at the singer's start";
    EXPECT_EQ(Matching("lx", all), (Rows{})) << "no initials of the category";
    // Each term may use the initials of a different column: the singer's for "zjl", the title's
    // for "qhc".
    EXPECT_EQ(Matching("zjl qhc", all), (Rows{0}));
    EXPECT_EQ(Matching("zjl 粤语", all), (Rows{}));
    EXPECT_EQ(Matching("tay", all), (Rows{2})) << "as text";
}

TEST_F(SongQueryRows, ModernReadingsLetterFormsDigitsAndWords) {
    Add("30000003", "恋曲1990", "罗大佑", "怀旧", "国语");           // 4
    Add("30000004", "2002年的第一场雪", "刀郎", "流行", "国语");     // 5
    Add("30000005", "Let It Go", "Idina Menzel", "欧美", "英语");    // 6
    Add("30000006", "One Night in 北京", "信乐团", "摇滚", "国语");  // 7
    Add("30000007", "ＡＢＣ", "Ｊａｙ", "儿歌", "英语");             // 8
    Add("30000008", "Café", "Ｓｔｉｎｇ", "欧美", "英语");           // 9
    Add("30000009", "大家好", "桩家惊", "流行", "国语");             // 10
    Add("30000010", "二〇一二", "长城乐队", "流行", "国语");         // 11
    using Rows = std::vector<int>;
    const SearchScope all = SearchScope::kAllColumns;
    // A run of digits enters the initials whole: 恋曲1990 gives "lq1990".
    EXPECT_EQ(Matching("lq1990", all), (Rows{4}));
    EXPECT_EQ(Matching("lq", all), (Rows{4}));
    EXPECT_EQ(Matching("1990", all), (Rows{4})) << "as text";
    EXPECT_EQ(Matching("2002nddycx", all), (Rows{5}));
    // Leading digits may be left out, so 2002年的第一场雪 is found both with and without "2002".
    EXPECT_EQ(Matching("nddycx", all), (Rows{5}));
    // A Latin word contributes its first letter, so "Let It Go" gives "lig".
    EXPECT_EQ(Matching("lig", all), (Rows{6}));
    EXPECT_EQ(Matching("im", SearchScope::kSinger), (Rows{6}));
    EXPECT_EQ(Matching("onib", all), (Rows{7}));
    // 乐 has two modern readings, and either initial is accepted: "xlt" and "xyt" find the same
    // singer.
    EXPECT_EQ(Matching("xlt", all), (Rows{7}));
    EXPECT_EQ(Matching("xyt", all), (Rows{7}));
    EXPECT_EQ(Matching("abc", all), (Rows{8}));
    EXPECT_EQ(Matching("ＡＢＣ", all), (Rows{8}));
    EXPECT_EQ(Matching("jay", SearchScope::kSinger), (Rows{8}));
    EXPECT_EQ(Matching("cafe", all), (Rows{9}));
    EXPECT_EQ(Matching("sting", all), (Rows{9}));
    EXPECT_EQ(Matching("djh", all), (Rows{10}));
    EXPECT_EQ(Matching("tjh", all), (Rows{})) << "大 tài is classical";
    EXPECT_EQ(Matching("zjj", all), (Rows{10}));
    EXPECT_EQ(Matching("zjl", all), (Rows{0})) << "惊 liáng is classical";
    EXPECT_EQ(Matching("elye", all), (Rows{11}));
    EXPECT_EQ(Matching("cc", all), (Rows{11}));
    // Readings combine freely within a name: 长 as c or z and 乐 as l or y, so 长城乐队 answers to both
    // "zcld" and "ccyd".
    EXPECT_EQ(Matching("zcld", all), (Rows{11}));
    EXPECT_EQ(Matching("ccyd", all), (Rows{11}));
}

TEST_F(SongQueryRows, TheCellsLineBreakIsNotMatched) {
    using Rows = std::vector<int>;
    // The empty result also shows that "\r\n" is kept as a term: a query without terms would
    // return all four rows.
    EXPECT_EQ(Matching("\r\n", SearchScope::kAllColumns), (Rows{}));
    EXPECT_EQ(Matching("1234\r", SearchScope::kCode), (Rows{}));
    // The same digits without "\r" do match, so the line break alone made the search above fail.
    EXPECT_EQ(Matching("1234", SearchScope::kCode), (Rows{0}));
}

}  // namespace
}  // namespace qordale
