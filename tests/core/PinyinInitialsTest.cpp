#include "PinyinInitials.h"

#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "GbkCharacters.h"
#include "IconvGbkToUtf8.h"
#include "LetterForms.h"
#include "RecordParser.h"
#include "SongFileGenerator.h"
#include "SongQuery.h"

namespace qordale {
namespace {

std::uint32_t InitialsOf(std::string_view utf8Char) {
    const std::string gbk = Gbk(utf8Char);
    EXPECT_EQ(gbk.size(), 2u) << utf8Char;
    return GbkInitials(static_cast<unsigned char>(gbk[0]), static_cast<unsigned char>(gbk[1]));
}

std::uint32_t Letters(std::string_view letters) {
    std::uint32_t mask = 0;
    for (char letter : letters) mask |= InitialBit(letter);
    return mask;
}

TEST(PinyinInitials, NamesSpellTheirInitials) {
    struct Case {
        const char* name;
        const char* initials;
    };
    const Case cases[] = {
        {"周杰伦", "zjl"},
        {"青花瓷", "qhc"},
        {"刘德华", "ldh"},
        {"张学友", "zxy"},
        {"邓丽君", "dlj"},
        {"王菲", "wf"},
        {"孙燕姿", "syz"},
        {"蔡依林", "cyl"},
        {"陈奕迅", "cyx"},
        {"五月天", "wyt"},
        {"林俊杰", "ljj"},
        {"梁静茹", "ljr"},
        {"鄧麗君", "dlj"},
        {"張學友", "zxy"},  // traditional forms, outside GB2312
        {"月亮代表我的心", "yldbwdx"},
        {"後來", "hl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = Gbk(c.name);
        const std::string_view initials = c.initials;
        EXPECT_TRUE(MatchesInitials(name, initials));
        for (std::size_t n = 1; n < initials.size(); ++n)
            EXPECT_TRUE(MatchesInitials(name, initials.substr(0, n))) << "prefix of " << n;
        std::string wrongLast(initials);
        wrongLast.back() = wrongLast.back() == 'a' ? 'b' : 'a';
        EXPECT_FALSE(MatchesInitials(name, wrongLast));
        EXPECT_FALSE(MatchesInitials(name, std::string(initials) + "x")) << "longer than the name";
        EXPECT_FALSE(MatchesInitials(name, initials.substr(1))) << "not from the first character";
    }
}

TEST(PinyinInitials, EveryReadingOfACharacterCounts) {
    struct Case {
        const char* text;
        const char* matching;
        const char* notMatching;
    };
    const Case cases[] = {
        {"银行", "yh yx", "yz"}, {"重庆", "cq zq", "sq"},          {"音乐", "yy yl", "ye"},
        {"长城", "cc zc", "sc"}, {"单依纯", "dyc syc cyc", "tyc"}, {"朝阳", "cy zy", "ty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = Gbk(c.text);
        const SongQuery matching(c.matching, SearchScope::kAllColumns);
        for (const SearchTerm& term : matching.Terms())
            EXPECT_TRUE(MatchesInitials(text, term.bytes)) << term.bytes;
        EXPECT_FALSE(MatchesInitials(text, c.notMatching));
    }
    EXPECT_EQ(InitialsOf("行") & kInitialsMask, Letters("hx"));
    EXPECT_EQ(InitialsOf("乐") & kInitialsMask, Letters("ly"));
}

// The initials a person types, and those only a classical reading (Unihan's kHanyuPinyin)
// would give, which must not match: 大 tài, 家 gū, 惊 liáng, 學 jiào, 足 jù and so on.
TEST(PinyinInitials, ModernReadingsDecideAndClassicalOnesDoNot) {
    struct Case {
        const char* text;
        const char* typed;
        const char* classicalOnly;
    };
    const Case cases[] = {
        {"大家", "dj", "tj dg"},  {"桩家惊", "zjj", "zjl zgj"}, {"張學友", "zxy", "zjy zhy"},
        {"张学友", "zxy", "zjy"}, {"知足", "zz", "zj"},         {"是你", "sn", "tn"},
        {"有你", "yn", "wn"},     {"可爱", "ka", "ga"},         {"能不能", "nbn", "tbn xbn"},
        {"从前", "cq", "cj"},     {"最爱", "za", "ca"},         {"还是", "hs", "fs"},
        {"可以", "ky", "ks"},     {"而已", "ey", "ny"},         {"王菲", "wf", "yf"},
        {"五月天", "wyt", "wrt"}, {"青花瓷", "qhc", "jhc"},     {"俊", "j", "d s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = Gbk(c.text);
        EXPECT_TRUE(MatchesInitials(text, c.typed));
        const SongQuery classicalOnly(c.classicalOnly, SearchScope::kAllColumns);
        for (const SearchTerm& term : classicalOnly.Terms())
            EXPECT_FALSE(MatchesInitials(text, term.bytes)) << term.bytes;
    }
}

TEST(PinyinInitials, ModernPolyphonesKeepEveryInitial) {
    struct Case {
        const char* hanzi;
        const char* initials;
    };
    const Case cases[] = {
        {"长", "cz"}, {"長", "cz"}, {"重", "cz"}, {"行", "hx"},  {"曾", "cz"}, {"乐", "ly"},
        {"樂", "ly"}, {"还", "h"},  {"還", "h"},  {"单", "cds"}, {"朝", "cz"}, {"解", "jx"},
        {"区", "oq"}, {"仇", "cq"}, {"会", "hk"}, {"传", "cz"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InitialsOf(c.hanzi), kHanziBit | Letters(c.initials)) << c.hanzi;
}

// GB2312's first level holds the common hanzi; few of them have more than one modern
// reading. Classical readings gave 822 of its 3,755 several initials.
TEST(PinyinInitials, FewCommonHanziHaveSeveralInitials) {
    int several = 0;
    for (int lead = 0xB0; lead <= 0xD7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE && !(lead == 0xD7 && trail > 0xF9); ++trail) {
            const std::uint32_t initials =
                GbkInitials(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
            several += std::popcount(initials & kInitialsMask) > 1 ? 1 : 0;
        }
    }
    EXPECT_GT(several, 100) << "polyphones such as 长 and 行 lost a reading";
    EXPECT_LT(several, 300);
}

// GB18030 decodes what GBK's codec leaves out: the Extension A ideographs at FE55-FEA0. The
// compatibility ideographs at FE40-FE4F read as the unified ones they stand for.
TEST(PinyinInitials, ExtensionAAndCompatibilityIdeographsHaveTheirReadings) {
    struct Case {
        const char* gbk;
        const char* initials;
    };
    const Case cases[] = {
        {"\xFE\x40", "w"},   // 兀, U+FA0C, as U+5140 wù
        {"\xFE\x47", "l"},   // 礼, U+FA18, as U+793C lǐ
        {"\xFE\x44", "qy"},  // 﨑, which has no reading of its own: those of 崎 and its variants
        {"\xFE\x55", "z"},   // 㑳 zhòu
        {"\xFE\x56", "z"},   // 㑇 zhòu
        {"\xFE\x9F", "y"},   // 䶮 yǎn
    };
    for (const Case& c : cases) {
        const std::string_view gbk = c.gbk;
        EXPECT_EQ(
            GbkInitials(static_cast<unsigned char>(gbk[0]), static_cast<unsigned char>(gbk[1])),
            kHanziBit | Letters(c.initials))
            << c.initials;
    }
    int read = 0;
    for (int trail = 0x55; trail <= 0xA0; ++trail) {
        if (trail != 0x7F)
            read += (GbkInitials(0xFE, static_cast<unsigned char>(trail)) & kInitialsMask) != 0;
    }
    EXPECT_EQ(read, 52) << "every Extension A ideograph of FE55-FEA0";
    EXPECT_EQ(GbkInitials(0xFE, 0x50), 0u) << "a radical is no hanzi";
    EXPECT_EQ(GbkInitials(0xFE, 0x51), 0u) << "nor a private-use code";
}

// Full-width letters and digits count as ASCII ones, accented letters as their base letter,
// and 〇 reads líng.
TEST(PinyinInitials, EveryLetterFormCounts) {
    struct Case {
        const char* text;
        const char* term;
        bool matches;
    };
    const Case cases[] = {
        {"Ｋ歌之王", "kgzw", true},
        {"Ｋ歌之王", "gzw", false},
        {"ＡＢＣ", "abc", true},
        {"ａｂｃ", "abc", true},
        {"Café", "cafe", true},
        {"Für Elise", "fe", true},
        {"Für Elise", "furelise", true},
        {"二〇一二", "elye", true},
        {"〇", "l", true},
        {"２００２年的第一场雪", "2002nddycx", true},
        {"２００２年的第一场雪", "nddycx", true},
        {"Ｌｅｔ Ｉｔ Ｇｏ", "lig", true},
        {"＃Ａ", "a", true},
        {"＃Ａ", "ha", false},  // ＃ is no letter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MatchesInitials(Gbk(c.text), c.term), c.matches) << c.term;
    }
}

// A term with digits matches where the text's initials and digits stand in its order; a
// term of letters passes the digits over.
TEST(PinyinInitials, DigitsStandInTheirPlaceInATermThatHasThem) {
    struct Case {
        const char* text;
        const char* term;
        bool matches;
    };
    const Case cases[] = {
        {"恋曲1990", "lq1990", true},
        {"恋曲1990", "lq19", true},
        {"恋曲1990", "lq", true},
        {"《恋曲1990》", "lq1990", true},
        {"恋曲１９９０", "lq1990", true},
        {"恋曲1990", "lq1991", false},
        {"恋曲1990", "l1990", false},
        {"恋曲1990", "lq0", false},
        {"恋曲1990", "lq19901", false},
        {"2002年的第一场雪", "2002nddycx", true},
        {"2002年的第一场雪", "2002n", true},
        {"2002年的第一场雪", "nddycx", true},
        {"2002年的第一场雪", "2nddycx", false},
        {"2002年的第一场雪", "20nd", false},
        {"2002年的第一场雪", "nddycx2002", false},
        {"十年 2003", "sn2003", true},
        {"Top 10 Hits", "t10h", true},
        {"Top 10 Hits", "th", true},
        {"Top 10 Hits", "t1h", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MatchesInitials(Gbk(c.text), c.term), c.matches) << c.term;
    }
}

// Latin letters count one by one or by the first letter of each word, never mixed.
TEST(PinyinInitials, LatinWordsAlsoCountByTheirFirstLetters) {
    struct Case {
        const char* text;
        const char* term;
        bool matches;
    };
    const Case cases[] = {
        {"Let It Go", "lig", true},
        {"Let It Go", "li", true},
        {"Let It Go", "letitgo", true},
        {"Let It Go", "ig", false},
        {"Let It Go", "leig", false},
        {"Let It Go", "ligx", false},
        {"One Night in 北京", "onib", true},
        {"One Night in 北京", "onibj", true},
        {"One Night in 北京", "onibx", false},
        {"One Night in 北京", "onenightinbj", true},
        {"Don't Stop", "ds", true},
        {"Don’t Stop", "ds", true},
        {"Don't Stop", "dts", false},
        {"Don't Stop", "dontstop", true},
        {"rock 'n' roll", "rnr", true},
        {"MV版 Love", "mbl", true},
        {"爱Q", "aq", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MatchesInitials(Gbk(c.text), c.term), c.matches) << c.term;
    }
}

TEST(PinyinInitials, LettersMatchThemselvesAndOtherCharactersArePassedOver) {
    struct Case {
        const char* text;
        const char* letters;
        bool matches;
    };
    const Case cases[] = {
        {"K歌之王", "kgzw", true},
        {"k歌之王", "kgzw", true},
        {"《青花瓷》", "qhc", true},
        {"2002年的第一场雪", "nddyc", true},
        {"爱 你", "an", true},
        {"Love Story", "lovest", true},
        {"Love Story", "ls", true},  // by the first letters of its words
        {"Love Story", "lst", false},
        {"，。", "a", false},
        {"", "a", false},
        // GBK's compatibility form of 郎 (0xFD9C) takes the reading of the unified one.
        {"\uF92C", "l", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MatchesInitials(Gbk(c.text), c.letters), c.matches) << c.letters;
    }
}

TEST(PinyinInitials, SymbolsAndHanziAreToldApart) {
    EXPECT_EQ(InitialsOf("，"), 0u);
    EXPECT_EQ(InitialsOf("Ａ"), 0u);
    EXPECT_EQ(InitialsOf("周"), kHanziBit | Letters("z"));
    // In GBK's extension the second byte may be below 0x80, even an ASCII letter.
    const std::string kao = Gbk("丂");
    ASSERT_EQ(kao[1], '@');
    // kǎo; the classical qiǎo and yú of kHanyuPinyin no longer count.
    EXPECT_EQ(InitialsOf("丂"), kHanziBit | Letters("k"));
    EXPECT_EQ(Gbk("時")[1], 'r');
    EXPECT_EQ(InitialsOf("時"), kHanziBit | Letters("s"));
    EXPECT_EQ(kGbkInitials[0x81 - 0x81][0x7F - 0x40], 0u) << "0x7F is no second byte";
}

// How a person may spell a text's initials: Latin letters one by one or by words, digits
// passed over or typed.
struct Spelling {
    bool byWords = false;
    bool digits = false;
};

// A term that spells the start of a text's initials, choosing among a hanzi's readings.
std::string SpellInitials(std::string_view text, std::size_t count, std::mt19937_64& random,
                          Spelling how = {}) {
    std::string term;
    bool inWord = false;
    for (std::size_t at = 0; at < text.size() && term.size() < count;) {
        const std::size_t length = GbkCharLength(text, at);
        const auto byte = static_cast<unsigned char>(text[at]);
        const auto trail = length == 2 ? static_cast<unsigned char>(text[at + 1]) : 0;
        at += length;
        const std::uint32_t entry = length == 2 ? GbkInitials(byte, trail) : 0;
        const auto ascii =
            static_cast<unsigned char>(length == 2 ? GbkLetterForm(byte, trail) : byte);
        const bool letter = entry == 0 && std::isalpha(ascii) != 0;
        const bool wordStart = letter && !inWord;
        const bool apostrophe = ascii == '\'' || (byte == 0xA1 && trail == 0xAF);
        inWord = letter || (apostrophe && inWord);
        if (entry != 0) {
            std::uint32_t initials = entry & kInitialsMask;
            if (initials == 0)
                break;  // a hanzi without a reading
            for (std::size_t skip = random() % std::popcount(initials); skip > 0; --skip)
                initials &= initials - 1;
            term += static_cast<char>('a' + std::countr_zero(initials));
        } else if (letter && (wordStart || !how.byWords)) {
            term += static_cast<char>(std::tolower(ascii));
        } else if (how.digits && std::isdigit(ascii) != 0) {
            term += static_cast<char>(ascii);
        }
    }
    return term;
}

// The signature is a shortcut taken before every full test: it must never rule out a match.
TEST(PinyinInitials, TheSignatureNeverRulesOutAMatch) {
    const GeneratedSongFile file = GenerateSongFile(2000, 23);
    SongTable table;
    ParseSongText(file.text, table);
    std::vector<std::string> texts;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        for (int column : {kTitleColumn, kSingerColumn})
            texts.emplace_back(CellContent(table.GetCellText(row, column)));
    }
    for (const char* title :
         {"Let It Go", "One Night in 北京", "恋曲1990", "2002年的第一场雪", "Ｌｅｔ Ｉｔ Ｇｏ",
          "Don't Stop Me Now", "Café du Monde", "Top 10 Hits 2020", "MV版 Love Story", "Ｋ歌之王",
          "二〇一二", "rock 'n' roll", "Don’t Cry", "Für Elise 1810"}) {
        for (int copy = 0; copy < 40; ++copy) texts.push_back(Gbk(title));
    }
    std::mt19937_64 random(29);
    int tried = 0;
    for (const std::string& text : texts) {
        const Spelling how{random() % 2 == 0, random() % 2 == 0};
        const std::string term = SpellInitials(text, 1 + random() % 8, random, how);
        if (term.empty())
            continue;
        ++tried;
        ASSERT_TRUE(MatchesInitials(text, term)) << text << ": " << term;
        ASSERT_TRUE(SignatureAllows(InitialsSignature(text), LettersSignature(term)))
            << text << ": " << term;
    }
    EXPECT_GT(tried, 3000);
    const std::string name = Gbk("《K歌之王》");
    EXPECT_TRUE(SignatureAllows(InitialsSignature(name), LettersSignature("kgzw")));
    EXPECT_FALSE(SignatureAllows(InitialsSignature(Gbk("，。")), LettersSignature("a")));
}

// For a term of one letter the signature decides alone: it holds the first initials exactly.
TEST(PinyinInitials, TheSignatureDecidesAOneLetterTerm) {
    const GeneratedSongFile file = GenerateSongFile(500, 31);
    SongTable table;
    ParseSongText(file.text, table);
    for (int row = 0; row < table.GetRowCount(); ++row) {
        const std::string_view title = CellContent(table.GetCellText(row, kTitleColumn));
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            const std::string term(1, letter);
            ASSERT_TRUE(SignatureDecides(term));
            ASSERT_EQ(SignatureAllows(InitialsSignature(title), LettersSignature(term)),
                      MatchesInitials(title, term))
                << "row " << row << ": " << letter;
        }
    }
    EXPECT_FALSE(SignatureDecides("ab"));
    EXPECT_FALSE(SignatureDecides("a1"));
}

// GB2312's first level is ordered by pinyin, so walking it the initials never go backwards:
// a table laid out wrongly, or read from the wrong field, breaks this at once.
TEST(PinyinInitials, FirstLevelOfGb2312RunsInPinyinOrder) {
    int letter = 0;
    int hanzi = 0;
    for (int lead = 0xB0; lead <= 0xD7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE && !(lead == 0xD7 && trail > 0xF9); ++trail) {
            const std::uint32_t initials =
                GbkInitials(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
            ASSERT_NE(initials & kHanziBit, 0u) << std::hex << lead << trail;
            const std::uint32_t fromHere = (initials & kInitialsMask) >> letter;
            ASSERT_NE(fromHere, 0u) << "initials go backwards at " << std::hex << lead << trail;
            letter += std::countr_zero(fromHere);
            ++hanzi;
        }
    }
    EXPECT_EQ(hanzi, 3755);
    EXPECT_EQ(letter, 'z' - 'a');
    EXPECT_NE(InitialsOf("啊") & Letters("a"), 0u);
}

}  // namespace
}  // namespace qordale
