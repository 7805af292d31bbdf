#include "PinyinInitials.h"

#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <random>
#include <string>
#include <string_view>

#include "GbkCharacters.h"
#include "IconvGbkToUtf8.h"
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
        {"Love Story", "ls", false},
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
    EXPECT_EQ(InitialsOf("丂"), kHanziBit | Letters("kqy"));  // kǎo, qiǎo, yú
    EXPECT_EQ(Gbk("時")[1], 'r');
    EXPECT_EQ(InitialsOf("時"), kHanziBit | Letters("s"));
    EXPECT_EQ(kGbkInitials[0x81 - 0x81][0x7F - 0x40], 0u) << "0x7F is no second byte";
}

// Letters that spell the start of a text's initials, choosing among a hanzi's readings.
std::string SpellInitials(std::string_view text, std::size_t count, std::mt19937_64& random) {
    std::string letters;
    for (std::size_t at = 0; at < text.size() && letters.size() < count;) {
        const std::size_t length = GbkCharLength(text, at);
        const auto byte = static_cast<unsigned char>(text[at]);
        if (length == 2) {
            std::uint32_t initials =
                GbkInitials(byte, static_cast<unsigned char>(text[at + 1])) & kInitialsMask;
            if (initials != 0) {
                for (std::size_t skip = random() % std::popcount(initials); skip > 0; --skip)
                    initials &= initials - 1;
                letters += static_cast<char>('a' + std::countr_zero(initials));
            } else if (GbkInitials(byte, static_cast<unsigned char>(text[at + 1])) != 0) {
                break;  // a hanzi without a reading
            }
        } else if (std::isalpha(byte)) {
            letters += static_cast<char>(std::tolower(byte));
        }
        at += length;
    }
    return letters;
}

// The signature is a shortcut taken before every full test: it must never rule out a match.
TEST(PinyinInitials, TheSignatureNeverRulesOutAMatch) {
    const GeneratedSongFile file = GenerateSongFile(2000, 23);
    SongTable table;
    ParseSongText(file.text, table);
    std::mt19937_64 random(29);
    int tried = 0;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        for (int column : {kTitleColumn, kSingerColumn}) {
            const std::string_view text = CellContent(table.GetCellText(row, column));
            const std::string letters = SpellInitials(text, 1 + random() % 6, random);
            if (letters.empty())
                continue;
            ++tried;
            ASSERT_TRUE(MatchesInitials(text, letters)) << "row " << row << ": " << letters;
            ASSERT_TRUE(SignatureAllows(InitialsSignature(text), LettersSignature(letters)))
                << "row " << row << ": " << letters;
        }
    }
    EXPECT_GT(tried, 3000);
    const std::string name = Gbk("《K歌之王》");
    EXPECT_TRUE(SignatureAllows(InitialsSignature(name), LettersSignature("kgzw")));
    EXPECT_FALSE(SignatureAllows(InitialsSignature(Gbk("，。")), LettersSignature("a")));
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
