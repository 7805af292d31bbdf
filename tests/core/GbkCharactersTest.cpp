#include "GbkCharacters.h"

#include <gtest/gtest.h>

#include <string>

namespace qordale {
namespace {

TEST(GbkCharacters, PairsALeadOnlyWithAByteThatCanFollowIt) {
    const struct {
        std::string text;
        std::size_t chars;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"\xB6\xAB", 1},  // 东
        {"\x96\x7C|", 2},
        {"\x81\x40\xFE\xFE", 2},  // the ends of the trail range
        {"\x81\x7F", 2},          // 0x7F cannot follow a lead
        {"\x81\x3F", 2},
        {"\x81\xFF", 2},
        {"\x81\r\n", 3},
        {"\x80\xFF", 2},  // neither is a lead
        {"\x81", 1},      // a lead with nothing after it
        {"\xB8\xE8\xC3\xFB", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GbkCharCount(c.text), c.chars) << testing::PrintToString(c.text);
    }
}

TEST(GbkCharacters, PrefixNeverSplitsACharacter) {
    const std::string text =
        "a\xB6\xAB"
        "b\x81";
    const struct {
        std::size_t maxChars;
        std::size_t bytes;
        std::size_t chars;
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 3, 2}, {3, 4, 3}, {4, 5, 4}, {9, 5, 4}};
    for (const auto& c : cases) {
        const GbkPrefix prefix = MeasureGbkPrefix(text, c.maxChars);
        EXPECT_EQ(prefix.bytes, c.bytes) << c.maxChars;
        EXPECT_EQ(prefix.chars, c.chars) << c.maxChars;
    }
}

}  // namespace
}  // namespace qordale
