/*
 * Checks how a text is divided into lines, first on small tables written by hand, then on random
 * texts compared with Expected, a plain splitter that sees the whole text at once. LinesOf turns
 * the index's ranges back into pieces of text, so both sides compare as vectors of Line. The
 * ranges are offsets, so it needs the same text that the index was extended with. Extend is given
 * the whole text so far on each call, not only the new bytes.
 */
#include "LineIndex.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace qordale {
namespace {

// endsWithBreak takes part in the comparison, so a piece cut for length differs from a line of the
// same text that ended in CR LF. GoogleTest finds PrintTo by argument-dependent lookup for its
// failure messages.
struct Line {
    std::string text;
    bool endsWithBreak;
    bool operator==(const Line&) const = default;
    friend void PrintTo(const Line& line, std::ostream* out) {
        *out << testing::PrintToString(line.text) << (line.endsWithBreak ? " CRLF" : "");
    }
};

std::vector<Line> LinesOf(const LineIndex& index, std::string_view text) {
    std::vector<Line> lines;
    for (std::size_t i = 0; i < index.LineCount(); ++i) {
        const LineRange range = index.Line(i);
        lines.push_back(
            {std::string(text.substr(range.begin, range.end - range.begin)), range.endsWithBreak});
    }
    return lines;
}

std::vector<Line> Indexed(std::string_view text, std::size_t maxLineBytes = 2048) {
    LineIndex index(maxLineBytes);
    index.Extend(text);
    return LinesOf(index, text);
}

// Split at CR LF, then cut what is too long, scanning characters from each piece's start.
std::vector<Line> Expected(const std::string& text, std::size_t maxLineBytes) {
    std::vector<Line> lines;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t crlf = text.find("\r\n", begin);
        // Without a further CR LF the count is npos and substr takes the rest. After a final CR LF
        // begin equals the text's size, which substr accepts, so "a\r\n" still yields an empty
        // open line at the end.
        std::string line = text.substr(begin, crlf == std::string::npos ? crlf : crlf - begin);
        const bool last = crlf == std::string::npos;
        // The open last line keeps a final CR to itself: it may become a line end.
        const std::size_t cuttable =
            last && !line.empty() && line.back() == '\r' ? line.size() - 1 : line.size();
        std::size_t at = 0;
        // A cut lies at most maxLineBytes past at, and the loop runs only while more than that is
        // left, so at stays below cuttable and the unsigned difference cannot wrap.
        while (cuttable - at > maxLineBytes) {
            std::size_t cut = at;
            for (;;) {
                // Where char is signed, bytes from 0x80 up would be negative without the cast and
                // no lead byte would be found.
                const auto lead = static_cast<unsigned char>(line[cut]);
                const auto next = static_cast<unsigned char>(line[cut + 1]);
                const bool pair =
                    lead >= 0x81 && lead <= 0xFE && next >= 0x40 && next <= 0xFE && next != 0x7F;
                const std::size_t length = pair ? 2 : 1;
                // With limit 4, "abc\xB6\xAB!" reaches cut 3; the pair would end at 5, past 4, so
                // the piece is "abc". The limit has to be at least 2, or a pair at the start would
                // leave cut equal to at and the outer loop would not end.
                if (cut + length > at + maxLineBytes)
                    break;
                cut += length;
            }
            lines.push_back({line.substr(at, cut - at), false});
            at = cut;
        }
        lines.push_back({line.substr(at), !last});
        if (last)
            return lines;
        begin = crlf + 2;
    }
}

// A text with n line ends has n + 1 lines, since the part after the last CR LF counts even when
// empty; the empty text has one. In "a\r\r\nb" just the second CR belongs to the line end, the
// first stays in the text.
TEST(LineIndex, OnlyCrLfEndsALine) {
    const struct {
        std::string text;
        std::vector<Line> lines;
    } cases[] = {
        {"", {{"", false}}},
        {"abc", {{"abc", false}}},
        {"a\r\nb", {{"a", true}, {"b", false}}},
        {"a\r\n", {{"a", true}, {"", false}}},
        {"\r\n\r\n", {{"", true}, {"", true}, {"", false}}},
        {"a\nb\rc", {{"a\nb\rc", false}}},
        {"\n\r", {{"\n\r", false}}},
        {"a\r\r\nb", {{"a\r", true}, {"b", false}}},
        {"a\n\r\nb", {{"a\n", true}, {"b", false}}},
        {"\xB6\xAB\r\n\x81", {{"\xB6\xAB", true}, {"\x81", false}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Indexed(c.text), c.lines) << testing::PrintToString(c.text);
    }
}

TEST(LineIndex, CutsLongLinesAtCharacterBoundaries) {
    const struct {
        std::string text;
        std::vector<Line> lines;
    } cases[] = {
        {"abcdefg", {{"abcd", false}, {"efg", false}}},
        {"abcdefgh", {{"abcd", false}, {"efgh", false}}},
        {"abcdefghi\r\nx", {{"abcd", false}, {"efgh", false}, {"i", true}, {"x", false}}},
        // A double-byte character that would straddle the cut moves to the next piece.
        {"abc\xB6\xAB!", {{"abc", false}, {"\xB6\xAB!", false}}},
        // A lead byte before a byte that cannot follow it is a character of its own.
        {"abc\x81 z", {{"abc\x81", false}, {" z", false}}},
        // The CR of a CR LF never ends a piece, so the pair is still seen.
        {"abcd\r\n", {{"abcd", true}, {"", false}}},
        {"abcde\r\n", {{"abcd", false}, {"e", true}, {"", false}}},
        {"abcd\r", {{"abcd\r", false}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Indexed(c.text, 4), c.lines) << testing::PrintToString(c.text);
    }
}

TEST(LineIndex, CrAndLfInSeparatePiecesFormALineEnd) {
    const std::string text = "ab\r\ncd\r\nef";
    LineIndex index;
    index.Extend(text.substr(0, 3));  // "ab\r"
    EXPECT_EQ(index.LineCount(), 1u);
    index.Extend(text.substr(0, 4));  // the LF that completes it
    EXPECT_EQ(index.LineCount(), 2u);
    index.Extend(text);
    EXPECT_EQ(LinesOf(index, text), (std::vector<Line>{{"ab", true}, {"cd", true}, {"ef", false}}));
}

TEST(LineIndex, AnyPiecewiseExtendMatchesTheWholeText) {
    // Bytes that matter: line ends, lone CR and LF, GBK leads and trails, invalid bytes.
    const char alphabet[] = {'a', '\r', '\n', '\x81', '\xB6', '\x40', '\x7F', '\xFF', '|'};
    std::mt19937 random(12345);
    for (int round = 0; round < 400; ++round) {
        std::string text;
        const std::size_t length = random() % 200;
        for (std::size_t i = 0; i < length; ++i) text += alphabet[random() % sizeof alphabet];
        // From 2 to 13, as Expected needs room for a whole double-byte character.
        const std::size_t maxLineBytes = 2 + random() % 12;

        LineIndex index(maxLineBytes);
        // Grows the text by 1 to 7 bytes a call. For an empty text Extend is not called at all, so
        // a new index must already report one empty line.
        for (std::size_t end = 0; end < text.size();) {
            end = std::min(text.size(), end + 1 + random() % 7);
            index.Extend(std::string_view(text).substr(0, end));
        }
        ASSERT_EQ(LinesOf(index, text), Expected(text, maxLineBytes))
            << testing::PrintToString(text) << " max " << maxLineBytes;
        ASSERT_EQ(index.IndexedSize(), text.size());

        std::size_t longest = 0;
        for (std::size_t line = 0; line < index.LineCount(); ++line) {
            const LineRange range = index.Line(line);
            longest = std::max(longest, range.end - range.begin);
            for (std::size_t at = range.begin; at < range.end + (range.endsWithBreak ? 2 : 0);
                 ++at) {
                ASSERT_EQ(index.LineOf(at), line) << testing::PrintToString(text) << " @" << at;
            }
        }
        EXPECT_EQ(index.LongestLine(), longest);
        EXPECT_EQ(index.LineOf(text.size()), index.LineCount() - 1);
    }
}

// A text of several megabytes is indexed in pieces on several threads; CR LF pairs and
// long lines that straddle the pieces must come out as from one pass.
TEST(LineIndex, LargeTextIndexesAsInOnePass) {
    const char alphabet[] = {'a', 'a', 'a', '\r', '\n', '\x81', '\xB6', '\x40', '|'};
    std::mt19937 random(777);
    std::string text;
    while (text.size() < (5u << 20)) {
        if (random() % 16 == 0)
            text += "\r\n";
        else
            text += alphabet[random() % sizeof alphabet];
    }
    const std::size_t maxLineBytes = 24;
    LineIndex index(maxLineBytes);
    index.Extend(text);
    ASSERT_EQ(LinesOf(index, text), Expected(text, maxLineBytes));
}

TEST(LineIndex, ClearStartsAfresh) {
    LineIndex index;
    // The longest line is 5 bytes here and 2 in the next text, so a maximum kept across Clear
    // would show.
    index.Extend("a\r\nbcdef");
    index.Clear();
    EXPECT_EQ(index.LineCount(), 1u);
    EXPECT_EQ(index.IndexedSize(), 0u);
    EXPECT_EQ(index.LongestLine(), 0u);
    index.Extend("xy\r\nz");
    EXPECT_EQ(LinesOf(index, "xy\r\nz"), (std::vector<Line>{{"xy", true}, {"z", false}}));
    EXPECT_EQ(index.LongestLine(), 2u);
}

TEST(LineIndex, IndexesAMillionLines) {
    std::string text;
    for (int i = 0; i < 1000000; ++i) text += std::to_string(i) + "||\xB8\xE8\r\n";
    LineIndex index;
    index.Extend(text);
    // A million line ends leave one more line, empty and open, so the last line with content is
    // number 999999. Its six digits, two bars and two bytes make the longest line of 10.
    ASSERT_EQ(index.LineCount(), 1000001u);
    const LineRange last = index.Line(999999);
    EXPECT_EQ(text.substr(last.begin, last.end - last.begin), "999999||\xB8\xE8");
    EXPECT_EQ(index.LineOf(last.begin + 3), 999999u);
    EXPECT_EQ(index.LongestLine(), 10u);
}

}  // namespace
}  // namespace qordale
