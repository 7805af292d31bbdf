/*
 * Checks how typed decimals are read, how halves and large numbers are written, and how a decimal
 * becomes a whole count, by pairs of input and result.
 */
#include "NumberText.h"

#include <gtest/gtest.h>

#include <limits>

namespace qordale {
namespace {

TEST(NumberText, ParsesTheNumbersAnOperatorTypes) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12", 12},  {"12.5", 12.5}, {" 7 ", 7}, {"-3", -3},           {"+4", 4},        {"0", 0},
        {".5", 0.5}, {"5.", 5},      {"007", 7}, {"1000000", 1000000}, {"-0.25", -0.25},
    };
    for (const auto& c : cases) {
        auto parsed = ParseDecimal(c.text);
        // ASSERT leaves the test here, before an empty optional would be dereferenced.
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*parsed, c.value) << c.text;
    }
}

TEST(NumberText, RejectsWhatIsNotANumber) {
    // Failure is an empty optional and not 0, so a wrong entry stays distinct from a typed "0".
    // Exponents, inner spaces and full-width digits are refused.
    for (const char* text : {"", "  ", "abc", "12abc", "1e3", "-", ".", "1.2.3", "１２", "1 2"}) {
        EXPECT_FALSE(ParseDecimal(text).has_value()) << text;
    }
}

TEST(NumberText, HalfCountsShowAFractionOnlyWhenOdd) {
    EXPECT_EQ(FormatHalf(26), "13");
    EXPECT_EQ(FormatHalf(25), "12.5");
    EXPECT_EQ(FormatHalf(0), "0");
    EXPECT_EQ(FormatHalf(1), "0.5");
    EXPECT_EQ(FormatHalf(1000001), "500000.5");
    // The whole part of -1 halves is 0, which has no sign, so the minus cannot come from it.
    EXPECT_EQ(FormatHalf(-1), "-0.5");
    EXPECT_EQ(FormatHalf(-3), "-1.5");
}

TEST(NumberText, ThousandsAreSetApartByCommas) {
    const struct {
        std::uint64_t number;
        const char* text;
    } cases[] = {{0, "0"},
                 {12, "12"},
                 {999, "999"},
                 {1000, "1,000"},
                 {200000, "200,000"},
                 {1000000, "1,000,000"},
                 {3221225472, "3,221,225,472"},
                 {18446744073709551615u, "18,446,744,073,709,551,615"}};
    for (const auto& c : cases) EXPECT_EQ(GroupedDigits(c.number), c.text) << c.number;
}

TEST(NumberText, PickCountsAreTruncatedAndClamped) {
    EXPECT_EQ(TruncateToInt(12.5), 12);
    EXPECT_EQ(TruncateToInt(-3.7), -3);
    EXPECT_EQ(TruncateToInt(0.99), 0);
    // Both values lie outside int, where a plain cast is undefined, so the limits have to be
    // applied before converting.
    EXPECT_EQ(TruncateToInt(1e12), std::numeric_limits<int>::max());
    EXPECT_EQ(TruncateToInt(-1e12), std::numeric_limits<int>::min());
}

}  // namespace
}  // namespace qordale
