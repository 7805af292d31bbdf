#include "CharacterUse.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qordale {
namespace {

using Codes = std::vector<std::uint16_t>;

TEST(CharacterUse, GivesTheCharactersMostUsedFirstAndTiesInCodeOrder) {
    const struct {
        std::vector<std::string> texts;
        Codes byUse;
    } cases[] = {
        {{}, {}},
        {{"\r\n", "\t"}, {}},           // control characters are drawn by no one
        {{"ba", "b\r\n"}, {'b', 'a'}},  // b twice, a once
        {{"\xD6\xDC\xBD\xDC", "\xD6\xDC"}, {0xD6DC, 0xBDDC}},  // 周 twice, 杰 once
        {{"\xD6\xDC"
          "a",
          "a\xD6\xDC"},
         {'a', 0xD6DC}},           // a tie: code order
        {{"\x81\x7F"}, {0x81}},    // a lead that 0x7F cannot follow stands alone
        {{"\x81\r\n"}, {0x81}},    // nor does CR join a lead
        {{"A\x81"}, {'A', 0x81}},  // a lead at the end of a cell
    };
    for (const auto& c : cases) {
        CharacterUse use;
        for (const std::string& text : c.texts) use.Count(text);
        EXPECT_EQ(use.ByUse(), c.byUse) << testing::PrintToString(c.texts);
    }
}

}  // namespace
}  // namespace qordale
