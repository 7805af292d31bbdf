#include "ByteScan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace qordale {
namespace {

constexpr std::size_t npos = std::string_view::npos;

std::vector<std::size_t> Naive(std::string_view text, std::size_t from, char byte) {
    std::vector<std::size_t> offsets;
    for (std::size_t at = from; at < text.size(); ++at) {
        if (text[at] == byte)
            offsets.push_back(at);
    }
    return offsets;
}

// Texts of every length around the sixteen- and sixty-four-byte steps, the sought byte
// rare, common or absent, searched from every start, and collected a few at a time.
TEST(ByteScan, FindsEveryOccurrenceFromEveryStart) {
    std::mt19937 random(5);
    for (std::size_t length = 0; length < 140; ++length) {
        for (unsigned percent : {0u, 2u, 30u, 100u}) {
            std::string text(length, 'x');
            for (char& c : text) {
                if (random() % 100 < percent)
                    c = '\n';
            }
            for (std::size_t from = 0; from <= length; ++from) {
                const std::vector<std::size_t> want = Naive(text, from, '\n');
                EXPECT_EQ(FindByte(text, from, '\n'), want.empty() ? npos : want.front())
                    << "length " << length << ", from " << from;
                for (std::size_t capacity : {1u, 3u, 16u, 200u}) {
                    std::vector<std::size_t> got;
                    std::vector<std::size_t> found(capacity);
                    for (std::size_t at = from; at < text.size();) {
                        const std::size_t count = FindBytes(text, at, '\n', found);
                        got.insert(got.end(), found.begin(), found.begin() + count);
                    }
                    EXPECT_EQ(got, want)
                        << "length " << length << ", from " << from << ", capacity " << capacity;
                }
            }
        }
    }
}

TEST(ByteScan, FindsNulAndHighBytes) {
    const std::string text("ab\0c\xff\xfe\0", 7);
    EXPECT_EQ(FindByte(text, 0, '\0'), 2u);
    EXPECT_EQ(FindByte(text, 3, '\0'), 6u);
    EXPECT_EQ(FindByte(text, 0, '\xfe'), 5u);
    EXPECT_EQ(FindByte(text, 7, '\0'), npos);
    EXPECT_EQ(FindByte("", 0, '\0'), npos);
}

// A search of megabytes runs in pieces on several threads and still finds the first byte.
TEST(ByteScan, LongSearchFindsTheFirstOccurrence) {
    std::string text(9u << 20, 'x');
    EXPECT_EQ(FindByte(text, 0, '\0'), npos);
    // Nearer the start each time: the one before is the next after it.
    std::size_t next = npos;
    for (std::size_t at : {text.size() - 1, text.size() / 2, std::size_t{4097}, std::size_t{5}}) {
        text[at] = '\0';
        EXPECT_EQ(FindByte(text, 0, '\0'), at);
        EXPECT_EQ(FindByte(text, at + 1, '\0'), next);
        next = at;
    }
}

}  // namespace
}  // namespace qordale
