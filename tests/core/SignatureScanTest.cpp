#include "SignatureScan.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "CpuFeatures.h"

namespace qordale {
namespace {

using Lanes = SignatureScan::Lanes;

// Every width the CPU has gives what a row-by-row test gives, in full blocks and in the
// short one at the end.
TEST(SignatureScan, EveryWidthAgreesWithARowByRowTest) {
    std::vector<Lanes> widths = {Lanes::kNone};
    if (CpuHasSse2())
        widths.push_back(Lanes::kSse2);
    if (CpuHasAvx2())
        widths.push_back(Lanes::kAvx2);
    std::mt19937_64 random(41);
    // Few bits per signature, so that some rows pass and some fail.
    const auto sparse = [&] { return random() & random() & random(); };
    constexpr std::size_t kRows = 1000;
    std::vector<std::uint64_t> titles(kRows), singers(kRows);
    for (int round = 0; round < 50; ++round) {
        for (std::size_t i = 0; i < kRows; ++i) {
            titles[i] = sparse() | sparse();
            singers[i] = sparse() | sparse();
        }
        // Bits wanted in either half of the 64, or both: SSE2 compares the halves apart. All
        // bits, as a column out of the scope wants, pass no row.
        const auto wanted = [&] {
            const std::uint64_t low = std::uint64_t{1} << (random() % 32);
            const std::uint64_t high = std::uint64_t{1} << (32 + random() % 32);
            const std::uint64_t choices[] = {low, high, low | high, 0, ~std::uint64_t{0}};
            return choices[random() % 5];
        };
        const std::uint64_t titleWanted = wanted();
        const std::uint64_t singerWanted = wanted();
        const std::size_t rows = kRows - static_cast<std::size_t>(random() % 100);
        for (const Lanes lanes : widths) {
            const SignatureScan scan(titles.data(), singers.data(), rows, titleWanted, singerWanted,
                                     lanes);
            for (std::size_t base = 0; base < rows + SignatureScan::kBlock;
                 base += SignatureScan::kBlock) {
                std::uint64_t expected = 0;
                for (std::size_t i = 0; i < SignatureScan::kBlock && base + i < rows; ++i) {
                    const bool pass = (titles[base + i] & titleWanted) == titleWanted ||
                                      (singers[base + i] & singerWanted) == singerWanted;
                    expected |= static_cast<std::uint64_t>(pass) << i;
                }
                ASSERT_EQ(scan.Block(base), expected)
                    << "lanes " << static_cast<int>(lanes) << ", base " << base;
            }
        }
    }
}

}  // namespace
}  // namespace qordale
