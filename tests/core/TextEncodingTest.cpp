#include "TextEncoding.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

#include "IconvUtf16ToGbk.h"
#include "SongFileGenerator.h"

namespace qordale {
namespace {

using namespace std::string_literals;

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Test texts are written in UTF-8 (this file's encoding) and turned into the others here.
std::string Converted(const char* to, const char* from, std::string_view text) {
    std::string out;
    if (!Iconv(to, from).Convert(text, out))
        throw std::runtime_error("iconv failed on a test text");
    return out;
}

std::string Utf16Le(std::string_view utf8) {
    return "\xFF\xFE" + Converted("UTF-16LE", "UTF-8", utf8);
}
std::string Utf16Be(std::string_view utf8) {
    return "\xFE\xFF" + Converted("UTF-16BE", "UTF-8", utf8);
}

struct DetectCase {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    std::size_t textBegin;
    std::size_t textEnd;
};

void PrintTo(const DetectCase& c, std::ostream* out) {
    *out << c.name;
}

class DetectCases : public testing::TestWithParam<DetectCase> {};

TEST_P(DetectCases, NamesTheEncodingAndTheText) {
    const DetectCase& c = GetParam();
    const DetectedEncoding detected = DetectTextEncoding(c.bytes);
    EXPECT_EQ(detected.encoding, c.encoding);
    EXPECT_EQ(detected.textBegin, c.textBegin);
    EXPECT_EQ(detected.textEnd, c.textEnd);
}

const TextEncoding kGbk = TextEncoding::kGbk;
const TextEncoding kUtf8 = TextEncoding::kUtf8;

INSTANTIATE_TEST_SUITE_P(
    Bytes, DetectCases,
    testing::Values(
        DetectCase{"empty", "", kGbk, 0, 0},
        DetectCase{"ascii is gbk as it stands", "1||abc||x\r\n", kGbk, 0, 11},
        DetectCase{"utf8 chinese", "1||中文\r\n", kUtf8, 0, 11},
        DetectCase{"utf8 two-byte character", "caf\xC3\xA9", kUtf8, 0, 5},
        DetectCase{"utf8 four-byte character", "a😀", kUtf8, 0, 5},
        DetectCase{"utf8 after a long ascii run", "0123456789abcdefghij中", kUtf8, 0, 23},
        DetectCase{"gbk chinese", "1||\xD6\xD0\xCE\xC4\r\n", kGbk, 0, 9},
        // 丁 (0xB6A1) is no UTF-8 start; 中 as 0xD6 0xD0 has no continuation byte.
        DetectCase{"gbk whose first pair is valid utf8", "\xD6\xA1\xD6\xD0", kGbk, 0, 4},
        DetectCase{"gbk pair with bar second byte", "\x96|", kGbk, 0, 2},
        DetectCase{"overlong two-byte form", "a\xC0\xAF", kGbk, 0, 3},
        DetectCase{"overlong three-byte form", "\xE0\x80\xAF", kGbk, 0, 3},
        DetectCase{"encoded surrogate", "\xED\xA0\x80", kGbk, 0, 3},
        DetectCase{"past U+10FFFF", "\xF4\x90\x80\x80", kGbk, 0, 4},
        DetectCase{"sequence cut at the end", "中\xE4\xB8", kGbk, 0, 5},
        DetectCase{"utf8 byte-order mark",
                   "\xEF\xBB\xBF"
                   "abc",
                   kUtf8, 3, 6},
        DetectCase{"byte-order mark decides over bad bytes", "\xEF\xBB\xBF\xFF", kUtf8, 3, 4},
        DetectCase{"utf16le byte-order mark",
                   "\xFF\xFE"
                   "a\0\0\0b\0"s,
                   TextEncoding::kUtf16Le, 2, 8},
        DetectCase{"utf16be byte-order mark", "\xFE\xFF\0a"s, TextEncoding::kUtf16Be, 2, 4},
        // What follows the first NUL is no text, so it cannot make the text UTF-8 or GBK.
        DetectCase{"nul ends the text before utf8", "ab\0中"s, kGbk, 0, 2},
        DetectCase{"nul ends the text before bad bytes", "中\0\xFF"s, kUtf8, 0, 3},
        DetectCase{"nul inside an ascii word", "abcdef\0h12345678"s, kGbk, 0, 6},
        DetectCase{"nul after gbk", "\xD6\xD0\0x"s, kGbk, 0, 2},
        DetectCase{"nul after a utf8 byte-order mark",
                   "\xEF\xBB\xBF"
                   "a\0b"s,
                   kUtf8, 3, 4}));

TEST(DetectTextEncoding, FindsTheFirstNulWhereverItStands) {
    // Before, inside and after whole blocks of sixteen bytes, in GBK and in UTF-8 after a mark.
    for (const std::string& lead : {std::string("\xD6\xD0"), std::string(kUtf8Bom)}) {
        for (std::size_t nul = lead.size(); nul < 50; ++nul) {
            std::string bytes = lead + std::string(60, 'a');
            bytes[nul] = '\0';
            bytes[nul + 3] = '\0';
            EXPECT_EQ(DetectTextEncoding(bytes).textEnd, nul) << "NUL at " << nul;
        }
        EXPECT_EQ(DetectTextEncoding(lead + std::string(45, 'a')).textEnd, lead.size() + 45);
    }
}

TEST(DetectTextEncoding, GeneratedGbkSongFilesStayGbk) {
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        const GeneratedSongFile file = GenerateSongFile(seed % 3 == 0 ? 1 : 12, seed);
        ASSERT_EQ(DetectTextEncoding(file.text).encoding, TextEncoding::kGbk) << "seed " << seed;
    }
    const GeneratedSongFile large = GenerateSongFile(100000, 7);
    EXPECT_EQ(DetectTextEncoding(large.text).encoding, TextEncoding::kGbk);
}

TEST(ConvertToGbkText, LeavesGbkInItsOwnBuffer) {
    const GeneratedSongFile file = GenerateSongFile(5000, 11);
    std::string bytes = file.text;
    const char* buffer = bytes.data();
    IconvUtf16ToGbk toGbk;
    const TextConversion report = ConvertToGbkText(bytes, toGbk.Converter());
    EXPECT_EQ(report.encoding, TextEncoding::kGbk);
    EXPECT_EQ(report.replaced, 0u);
    EXPECT_EQ(bytes, file.text);
    EXPECT_EQ(bytes.data(), buffer);
}

struct ConvertCase {
    const char* name;
    std::string bytes;
    std::string gbk;
    std::size_t replaced = 0;
    std::size_t firstReplacedLine = 0;
};

void PrintTo(const ConvertCase& c, std::ostream* out) {
    *out << c.name;
}

class ConvertCases : public testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertCases, GivesGbkAndCountsReplacements) {
    const ConvertCase& c = GetParam();
    std::string bytes = c.bytes;
    IconvUtf16ToGbk toGbk;
    const TextConversion report = ConvertToGbkText(bytes, toGbk.Converter());
    EXPECT_EQ(bytes, c.gbk);
    EXPECT_EQ(report.replaced, c.replaced);
    EXPECT_EQ(report.firstReplacedLine, c.firstReplacedLine);
}

// GBK: 中 D6D0, 文 CEC4, 東 967C, € 80.
INSTANTIATE_TEST_SUITE_P(
    Texts, ConvertCases,
    testing::Values(
        ConvertCase{"utf8 without byte-order mark", "1||中文||東\r\n",
                    "1||\xD6\xD0\xCE\xC4||\x96|\r\n"},
        ConvertCase{"utf8 with byte-order mark", std::string(kUtf8Bom) + "中文€",
                    "\xD6\xD0\xCE\xC4\x80"},
        ConvertCase{"utf8 byte-order mark before ascii", std::string(kUtf8Bom) + "a||b", "a||b"},
        ConvertCase{"utf8 byte-order mark alone", std::string(kUtf8Bom), ""},
        ConvertCase{"utf16le", Utf16Le("1||中文\r\n東"), "1||\xD6\xD0\xCE\xC4\r\n\x96|"},
        ConvertCase{"utf16be", Utf16Be("1||中文\r\n東"), "1||\xD6\xD0\xCE\xC4\r\n\x96|"},
        ConvertCase{"utf16 byte-order mark alone", "\xFF\xFE", ""},
        ConvertCase{"no gbk form, on line 3", "a\r\nb\r\n😀x\r\n", "a\r\nb\r\n?x\r\n", 1, 3},
        ConvertCase{"lone cr and lf end no line", "a\nb\rc\r\n\r😀", "a\nb\rc\r\n\r?", 1, 2},
        ConvertCase{"a question mark of the text is no replacement", "?\r\n中?", "?\r\n\xD6\xD0?"},
        ConvertCase{"several replaced, first line counted", "中\r\n\r\nกข😀\r\nก",
                    "\xD6\xD0\r\n\r\n???\r\n?", 4, 3},
        ConvertCase{"utf16 replacement", Utf16Be("x\r\n中😀"), "x\r\n\xD6\xD0?", 1, 2},
        ConvertCase{"bad bytes after a utf8 byte-order mark",
                    std::string(kUtf8Bom) + "a\xFF" + "b\xC0\xAF\r\nc\xE4\xB8", "a?b??\r\nc?", 4,
                    1},
        ConvertCase{"lone high surrogate",
                    "\xFF\xFE\x00\xD8"
                    "a\0"s,
                    "?a", 1, 1},
        ConvertCase{"lone low surrogate", "\xFE\xFF\0a\xDC\x00"s, "a?", 1, 1},
        ConvertCase{"half a unit at the end",
                    "\xFF\xFE"
                    "a\0b"s,
                    "a?", 1, 1},
        ConvertCase{"utf16 ascii keeps its zero bytes", Utf16Le("AB\r\nC"), "AB\r\nC"},
        ConvertCase{"utf16 ends at its first nul character", Utf16Le("A"s + '\0' + "B😀"), "A"},
        ConvertCase{"utf8 ends at its first nul", "中\0😀\xFF"s, "\xD6\xD0"},
        ConvertCase{"gbk ends at its first nul", "\xD6\xD0\0rest"s, "\xD6\xD0"},
        ConvertCase{"nul as the first gbk byte", "\0abc"s, ""}));

TEST(ConvertToGbkText, GeneratedFilesComeBackAsTheirGbk) {
    const GeneratedSongFile file = GenerateSongFile(20000, 3);  // over a megabyte, many chunks
    const std::string utf8 = Converted("UTF-8", "GBK", file.text);
    const std::string inputs[] = {utf8, std::string(kUtf8Bom) + utf8, Utf16Le(utf8), Utf16Be(utf8)};
    IconvUtf16ToGbk toGbk;
    for (const std::string& input : inputs) {
        std::string bytes = input;
        const TextConversion report = ConvertToGbkText(bytes, toGbk.Converter());
        EXPECT_NE(report.encoding, TextEncoding::kGbk);
        EXPECT_EQ(report.replaced, 0u);
        EXPECT_TRUE(bytes == file.text) << "input of " << input.size() << " bytes";
    }
}

TEST(ConvertToGbkText, ReplacementsAtChunkEdgesAndInBulk) {
    // Characters without a GBK form at the start, around every place a chunk may end (one
    // takes a surrogate pair), and at the very end of a long text.
    std::string utf8;
    std::string gbk;
    std::size_t expected = 0;
    for (int i = 0; i < 70000; ++i) {
        const bool bad = i == 0 || i % 16384 == 16383 || i % 16384 == 0 || i == 69999;
        if (bad) {
            utf8 += i % 2 ? "😀" : "ก";
            gbk += '?';
            ++expected;
        } else {
            utf8 += i % 100 == 99 ? "\r\n" : "中";
            gbk += i % 100 == 99 ? "\r\n" : "\xD6\xD0";
        }
    }
    IconvUtf16ToGbk toGbk;
    std::string bytes = utf8;
    TextConversion report = ConvertToGbkText(bytes, toGbk.Converter());
    EXPECT_TRUE(bytes == gbk);
    EXPECT_EQ(report.replaced, expected);
    EXPECT_EQ(report.firstReplacedLine, 1u);

    std::string allBad;
    for (int i = 0; i < 50000; ++i) allBad += i % 2 ? "😀" : "ก";
    bytes = allBad;
    report = ConvertToGbkText(bytes, toGbk.Converter());
    EXPECT_EQ(bytes, std::string(50000, '?'));
    EXPECT_EQ(report.replaced, 50000u);
}

// A character the encoder has refused once is replaced by the decoders from then on, without
// asking the encoder again. Every line holds two of them, one from the basic plane and one
// that takes a surrogate pair, of several kinds, beside characters that have a GBK form
// (龥 U+9FA5 shares its bit map byte with the refused 龦 U+9FA6). Once all are known, every
// line takes the same 29 units and each chunk 16384 of them, so that over 16384 lines both
// refused characters stand at every place of a chunk, its first and last included. The first
// two lines have none.
TEST(ConvertToGbkText, KnownRefusedCharactersOnEveryLineAtEveryChunkEdge) {
    const char* const kPlane0[] = {"ก", "가", "龦", "龧"};
    const char* const kPairs[] = {"😀", "😁", "🎤"};
    constexpr int kLines = 16384 + 200;
    std::string utf8 = "1||中文||x\r\n2||龥€||y\r\n";
    std::string gbk = "1||\xD6\xD0\xCE\xC4||x\r\n2||\xFD\x9B\x80||y\r\n";
    std::size_t expected = 0;
    for (int line = 0; line < kLines; ++line) {
        char number[16];
        std::snprintf(number, sizeof number, "%08d", 20000000 + line);
        // 8 + 2 + 5 + 2 + 6 + 2 + 2 + 2 units: 29, odd.
        utf8 +=
            number + "||中"s + kPlane0[line % 4] + "文龥a||b中" + kPairs[line % 3] + "c文€||ab\r\n";
        gbk += number + "||\xD6\xD0?\xCE\xC4\xFD\x9B"s + "a||b\xD6\xD0?c\xCE\xC4\x80||ab\r\n";
        expected += 2;
    }
    const std::string inputs[] = {utf8, std::string(kUtf8Bom) + utf8, Utf16Le(utf8), Utf16Be(utf8)};
    const std::size_t units = (inputs[2].size() - 2) / 2;
    IconvUtf16ToGbk toGbk;
    // The encoder sees most units once: halving every chunk would show it each some ten times.
    std::size_t unitsEncoded = 0;
    const Utf16ToGbk counting = [&](std::u16string_view text, std::string& out) {
        unitsEncoded += text.size();
        return toGbk.Convert(text, out);
    };
    for (const std::string& input : inputs) {
        std::string bytes = input;
        unitsEncoded = 0;
        const TextConversion report = ConvertToGbkText(bytes, counting);
        EXPECT_TRUE(bytes == gbk) << "input of " << input.size() << " bytes";
        EXPECT_EQ(report.replaced, expected);
        EXPECT_EQ(report.firstReplacedLine, 3u);
        EXPECT_LT(unitsEncoded, 2 * units);
    }

    // Bytes that are no UTF-8 on some lines cut chunks short, at other places. Only the
    // byte-order mark makes such a text UTF-8.
    std::string mixed(kUtf8Bom);
    std::string mixedGbk;
    std::size_t at = 0;
    std::size_t gbkAt = 0;
    for (int line = 0; line < kLines; ++line) {
        const std::size_t end = utf8.find("\r\n", at) + 2;
        const std::size_t gbkEnd = gbk.find("\r\n", gbkAt) + 2;
        mixed.append(utf8, at, end - at);
        mixedGbk.append(gbk, gbkAt, gbkEnd - gbkAt);
        if (line % 7 == 3) {
            mixed += "\xFF";
            mixedGbk += '?';
        }
        at = end;
        gbkAt = gbkEnd;
    }
    mixed.append(utf8, at);
    mixedGbk.append(gbk, gbkAt);
    const TextConversion report = ConvertToGbkText(mixed, toGbk.Converter());
    EXPECT_TRUE(mixed == mixedGbk);
    EXPECT_EQ(report.replaced, expected + (kLines + 3) / 7);
    EXPECT_EQ(report.firstReplacedLine, 3u);
}

TEST(ConvertToGbkText, FirstReplacementFarIntoTheText) {
    std::string utf8;
    for (int line = 1; line < 5000; ++line) utf8 += "1||中文||x\r\n";
    utf8 += "😀\r\nก";
    IconvUtf16ToGbk toGbk;
    const TextConversion report = ConvertToGbkText(utf8, toGbk.Converter());
    EXPECT_EQ(report.replaced, 2u);
    EXPECT_EQ(report.firstReplacedLine, 5000u);
    EXPECT_TRUE(utf8.ends_with("\xD6\xD0\xCE\xC4||x\r\n?\r\n?"));
}

// The conversion writes over its own input: an encoder whose output outgrows the source
// would overwrite bytes not yet read, so such a character is replaced instead. Six bytes for
// "W" outgrow even the room the byte-order mark leaves.
TEST(ConvertToGbkText, OutputLongerThanItsSourceIsReplaced) {
    const Utf16ToGbk stretching = [](std::u16string_view text, std::string& gbk) {
        for (char16_t unit : text) gbk += unit == u'W' ? "WWWWWW" : std::string(1, char(unit));
        return true;
    };
    std::string input;
    std::string expected;
    for (int i = 0; i < 30000; ++i) {
        input += i % 3 ? "ab" : "W";
        expected += i % 3 ? "ab" : "?";
    }
    std::string bytes = std::string(kUtf8Bom) + input;
    const TextConversion report = ConvertToGbkText(bytes, stretching);
    EXPECT_TRUE(bytes == expected);
    EXPECT_EQ(report.replaced, 10000u);
}

}  // namespace
}  // namespace qordale
