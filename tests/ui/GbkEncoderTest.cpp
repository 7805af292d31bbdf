// The system's code page 936 as the encoder of loaded UTF-8 and UTF-16 files.
#include <gtest/gtest.h>

#include <string>

#include "SongFileGenerator.h"
#include "TextEncoding.h"
#include "UiHarness.h"
#include "WinText.h"

namespace qordale {
namespace {

TEST(GbkEncoder, ConvertsWhatCodePage936HoldsAndFlagsTheRest) {
    // complete is false once a character had to be replaced; a question mark that stands in the
    // text itself is no replacement.
    const struct {
        const char* name;
        std::u16string text;
        std::string gbk;
        bool complete;
    } cases[] = {
        {"chinese and ascii", u"中文 ab", "\xD6\xD0\xCE\xC4 ab", true},
        {"euro sign is 0x80", u"€", "\x80", true},
        {"question mark of the text", u"a?", "a?", true},
        {"no best fit for A with macron", u"Ā", "?", false},
        {"thai", u"xก", "x?", false},
    };
    for (const auto& c : cases) {
        // Starting with text in the output shows that the result is appended to it, not written
        // over it.
        std::string gbk = "kept";
        EXPECT_EQ(ConvertUtf16ToGbk(c.text, gbk), c.complete) << c.name;
        EXPECT_EQ(gbk, "kept" + c.gbk) << c.name;
    }
}

TEST(GbkEncoder, LoadedTextCountsEachCharacterOnce) {
    // The system writes "??" for a surrogate pair; the text gets one "?" per character.
    std::string bytes = test::Utf8(L"1||中\r\n2||\U0001F600Ā?\r\n");
    const TextConversion report = ConvertToGbkText(bytes, ConvertUtf16ToGbk);
    EXPECT_EQ(report.encoding, TextEncoding::kUtf8);
    EXPECT_EQ(bytes, "1||\xD6\xD0\r\n2||???\r\n");
    EXPECT_EQ(report.replaced, 2u);
    EXPECT_EQ(report.firstReplacedLine, 2u);
}

TEST(GbkEncoder, GeneratedFileRoundTripsThroughUtf8) {
    // Text made of GBK characters must survive the way to UTF-8 and back without a replacement.
    const GeneratedSongFile file = GenerateSongFile(20000, 9);
    std::string bytes = test::Utf8(GbkToWide(file.text));
    const TextConversion report = ConvertToGbkText(bytes, ConvertUtf16ToGbk);
    EXPECT_EQ(report.encoding, TextEncoding::kUtf8);
    EXPECT_EQ(report.replaced, 0u);
    // EXPECT_EQ would print both whole texts on a failure.
    EXPECT_TRUE(bytes == file.text);
}

}  // namespace
}  // namespace qordale
