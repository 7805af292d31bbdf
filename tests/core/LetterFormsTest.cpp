#include "LetterForms.h"

#include <gtest/gtest.h>

#include <string>

#include "IconvGbkToUtf8.h"

namespace qordale {
namespace {

// GBK's full-width digits and letters (A3B0-A3B9, A3C1-A3DA, A3E1-A3FA) and its pinyin
// letters (A8A1-A8C0), and no other character, count as ASCII ones.
TEST(LetterForms, FullWidthAndPinyinLettersAndNothingElse) {
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F)
                continue;
            const char form =
                GbkLetterForm(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
            char expected = '\0';
            if (lead == 0xA3 && trail >= 0xB0 && trail <= 0xB9)
                expected = static_cast<char>('0' + trail - 0xB0);
            else if (lead == 0xA3 && trail >= 0xC1 && trail <= 0xDA)
                expected = static_cast<char>('A' + trail - 0xC1);
            else if (lead == 0xA3 && trail >= 0xE1 && trail <= 0xFA)
                expected = static_cast<char>('a' + trail - 0xE1);
            if (lead == 0xA8 && trail >= 0xA1 && trail <= 0xC0 && trail != 0xBC) {
                // A8BC (ḿ) is a private-use code to GB18030 and stays a symbol.
                EXPECT_TRUE(form >= 'a' && form <= 'z') << std::hex << lead << trail;
            } else {
                EXPECT_EQ(form, expected) << std::hex << lead << trail;
            }
        }
    }
}

TEST(LetterForms, AccentedLettersCountAsTheirBaseLetter) {
    struct Case {
        const char* gbk;
        char base;
    };
    const Case cases[] = {
        {"\xA8\xA1", 'a'},  // ā
        {"\xA8\xA6", 'e'},  // é
        {"\xA8\xB7", 'u'},  // ǚ
        {"\xA8\xB9", 'u'},  // ü
        {"\xA8\xBA", 'e'},  // ê
        {"\xA8\xBD", 'n'},  // ń
        {"\xA8\xBF", 'n'},  // ǹ
        {"\xA8\xBB", 'a'},  // ɑ, the script a
        {"\xA8\xC0", 'g'},  // ɡ, the script g
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GbkLetterForm(static_cast<unsigned char>(c.gbk[0]),
                                static_cast<unsigned char>(c.gbk[1])),
                  c.base)
            << c.base;
    }
}

TEST(LetterForms, FoldingKeepsWhereCharactersBegin) {
    struct Case {
        const char* text;
        const char* folded;
        bool replaced;
    };
    const Case cases[] = {
        {"Ｋ歌之王", "K歌之王", true},
        {"Café ２０２６", "Cafe 2026", true},
        {"周杰伦", "周杰伦", false},
        {"", "", false},
    };
    std::string folded;
    for (const Case& c : cases) {
        const std::string text = Gbk(c.text);
        EXPECT_EQ(HasLetterForms(text), c.replaced) << c.text;
        EXPECT_EQ(FoldLetterForms(text, folded), c.replaced) << c.text;
        EXPECT_EQ(folded, Gbk(c.folded));
    }
    // 0xA3 0xC1 is Ａ only where a character begins: here 0x81 takes 0xA3 as its second byte.
    EXPECT_FALSE(HasLetterForms("\x81\xA3\xC1"));
    EXPECT_FALSE(FoldLetterForms("\x81\xA3\xC1", folded));
    EXPECT_EQ(folded, "\x81\xA3\xC1");
    EXPECT_TRUE(FoldLetterForms("\xA3\xC1\x81", folded)) << "a lone lead byte after it";
    EXPECT_EQ(folded, "A\x81");
}

}  // namespace
}  // namespace qordale
