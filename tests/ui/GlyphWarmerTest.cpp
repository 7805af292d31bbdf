/*
 * Checks that the glyph warmer yields to a waiting message, later works through its whole queue
 * and skips characters it has already drawn.
 */
#include "GlyphWarmer.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "UiFont.h"

namespace qordale {
namespace {

// Every hanzi of GBK's first level, B0A1 to D7F9, and the letters twice over.
std::vector<std::uint16_t> ManyCharacters() {
    // 40 lead bytes by 94 trail bytes make 3760 codes; the two rounds of letters bring it to 3812.
    std::vector<std::uint16_t> codes;
    for (int lead = 0xB0; lead <= 0xD7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail)
            codes.push_back(static_cast<std::uint16_t>(lead * 256 + trail));
    }
    for (int round = 0; round < 2; ++round) {
        for (char letter = 'a'; letter <= 'z'; ++letter) codes.push_back(letter);
    }
    return codes;
}

TEST(GlyphWarmer, GivesWayToAWaitingMessageAndDrawsEachCharacterOnce) {
    const UiFont font = CreateUiFont();
    GlyphWarmer warmer(font.Get());
    const std::vector<std::uint16_t> codes = ManyCharacters();
    warmer.Take(codes);
    ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0));
    EXPECT_TRUE(warmer.DrawSome());
    // The repeated letters still count here, as nothing has been drawn yet.
    EXPECT_EQ(warmer.Left(), codes.size()) << "drew while a message waited";
    // The posted message has to go first, or DrawSome would keep giving way.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }

    // The limit keeps a warmer that never finishes from hanging the test.
    for (int tick = 0; warmer.DrawSome() && tick < 100000; ++tick) {
    }
    EXPECT_FALSE(warmer.Pending());

    warmer.Take(codes);  // all drawn before: nothing is drawn again
    EXPECT_FALSE(warmer.DrawSome());
    EXPECT_EQ(warmer.Left(), 0u);
}

}  // namespace
}  // namespace qordale
