/*
 * Runs ReadPickRequest over a table of box texts and song counts, checking the verdict for each.
 */
#include "PickRequest.h"

#include <gtest/gtest.h>

namespace qordale {
namespace {

TEST(PickRequest, ReadsTheBoxAgainstTheSongCount) {
    // The limit applies before the fraction is dropped: 12.5 of 25 songs gives 12, yet 10.5 of 10
    // is too large. Zero and negative numbers still count as picks.
    const struct {
        const char* box;
        int songs;
        PickVerdict verdict;
        int count;
    } cases[] = {
        {"3", 10, PickVerdict::kPick, 3},           {"10", 10, PickVerdict::kPick, 10},
        {"12.5", 25, PickVerdict::kPick, 12},       {"0", 10, PickVerdict::kPick, 0},
        {"-4", 10, PickVerdict::kPick, -4},         {"11", 10, PickVerdict::kTooLarge, 0},
        {"10.5", 10, PickVerdict::kTooLarge, 0},    {"1", 0, PickVerdict::kTooLarge, 0},
        {"", 10, PickVerdict::kNotANumber, 0},      {"12abc", 10, PickVerdict::kNotANumber, 0},
        {"1e3", 5000, PickVerdict::kNotANumber, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "box \"" << c.box << "\", " << c.songs << " songs");
        const PickRequest request = ReadPickRequest(c.box, c.songs);
        EXPECT_EQ(request.verdict, c.verdict);
        // Rows with another verdict leave the count unchecked, so their 0 is only a filler.
        if (c.verdict == PickVerdict::kPick) {
            EXPECT_EQ(request.count, c.count);
        }
    }
}

}  // namespace
}  // namespace qordale
