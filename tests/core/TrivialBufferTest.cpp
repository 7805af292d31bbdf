/*
 * Exercises TrivialBuffer through its public calls: growth, reserving and shrinking, resizing,
 * copying, moving, and telling whether a pointer lies among its elements. The tests share no
 * buffers, so they can run in any order.
 */
#include "TrivialBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace qordale {
namespace {

// Takes the length from size() and not from a terminator, so NUL bytes inside the content are
// compared too.
std::string_view View(const TrivialBuffer<char>& buffer) {
    return {buffer.data(), buffer.size()};
}

TEST(TrivialBuffer, GrowsKeepingItsContent) {
    TrivialBuffer<char> buffer;
    EXPECT_EQ(buffer.size(), 0u);
    std::string expected;
    for (int i = 0; i < 5000; ++i) {
        // The NUL and the byte above 0x7f would show an append that treats its input as a C
        // string. 5000 pieces of 3 bytes come to 15000.
        const char piece[] = {static_cast<char>('a' + i % 26), '\0', static_cast<char>(0xfe)};
        buffer.append(piece, sizeof piece);
        expected.append(piece, sizeof piece);
    }
    EXPECT_EQ(View(buffer), expected);
    EXPECT_GE(buffer.capacity(), buffer.size());
}

TEST(TrivialBuffer, ReserveAndShrinkKeepContent) {
    TrivialBuffer<std::uint32_t> buffer;
    buffer.reserve(1000);
    EXPECT_EQ(buffer.capacity(), 1000u);
    for (std::uint32_t i = 0; i < 10; ++i) buffer.push_back(i * 7);
    buffer.shrink_to_fit();
    // Ten elements are left, so the capacity falls from 1000 to exactly 10.
    EXPECT_EQ(buffer.capacity(), 10u);
    for (std::uint32_t i = 0; i < 10; ++i) EXPECT_EQ(buffer[i], i * 7);
    buffer.clear();
    buffer.shrink_to_fit();
    EXPECT_EQ(buffer.capacity(), 0u);
    EXPECT_EQ(buffer.data(), nullptr);
}

TEST(TrivialBuffer, ResizeZeroesOnlyNewElements) {
    TrivialBuffer<int> buffer;
    buffer.push_back(5);
    buffer.resize(4);
    ASSERT_EQ(buffer.size(), 4u);
    EXPECT_EQ(buffer[0], 5);
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(buffer[i], 0);
    buffer.resize(1);
    buffer.resize(3);
    EXPECT_EQ(buffer[1], 0);  // cut off and grown again: no stale value comes back
}

TEST(TrivialBuffer, CopiesAreIndependentAndMovesEmptyTheSource) {
    TrivialBuffer<char> original;
    original.append("abc", 3);
    TrivialBuffer<char> copy(original);
    copy.append("d", 1);
    EXPECT_EQ(View(original), "abc");
    EXPECT_EQ(View(copy), "abcd");

    original = copy;
    EXPECT_EQ(View(original), "abcd");
    TrivialBuffer<char> moved(std::move(copy));
    EXPECT_EQ(View(moved), "abcd");
    EXPECT_EQ(copy.size(), 0u);
    // A moved-from buffer must stay usable: this append starts from empty and gives "x", not
    // "abcdx".
    copy.append("x", 1);
    EXPECT_EQ(View(copy), "x");
}

TEST(TrivialBuffer, HoldsOnlyItsOwnElements) {
    TrivialBuffer<char> buffer;
    const char outside[] = "xyz";
    EXPECT_FALSE(buffer.Holds(outside));
    buffer.append(outside, 3);
    EXPECT_TRUE(buffer.Holds(buffer.data()));
    EXPECT_TRUE(buffer.Holds(buffer.data() + 2));
    // The elements sit at offsets 0 to 2, so the one-past-the-end pointer is already outside.
    EXPECT_FALSE(buffer.Holds(buffer.data() + 3));
    EXPECT_FALSE(buffer.Holds(outside));
}

}  // namespace
}  // namespace qordale
