/*
 * Tests signatures in blocks of 64 rows and returns the passing rows as the bits of one integer.
 * Block() sends full blocks to the SSE2 or AVX2 loop chosen at construction, and a shorter last
 * block to the scalar loop. All three set the same bits, so the choice of lanes affects speed
 * alone.
 */
#include "SignatureScan.h"

#include <algorithm>

#include "CpuFeatures.h"

#if QORDALE_HAS_SSE2_CODE
#include <immintrin.h>
#endif

namespace qordale {

SignatureScan::Lanes SignatureScan::WidestLanes() {
    return CpuHasAvx2() ? Lanes::kAvx2 : CpuHasSse2() ? Lanes::kSse2 : Lanes::kNone;
}

// The arrays are not copied: both must hold `rows` entries and outlive the scan. `lanes` must not
// exceed what the CPU supports. A wanted value of 0, as LettersSignature gives for a term of
// digits alone, passes every row.
SignatureScan::SignatureScan(const std::uint64_t* titles, const std::uint64_t* singers,
                             std::size_t rows, std::uint64_t titleWanted,
                             std::uint64_t singerWanted, Lanes lanes)
    : titles_(titles),
      singers_(singers),
      rows_(rows),
      titleWanted_(titleWanted),
      singerWanted_(singerWanted),
      lanes_(lanes) {}

std::uint64_t SignatureScan::Block(std::size_t base) const {
    // The vector loops read 64 rows without a bounds check, so they get full blocks only. With 100
    // rows, base 64 goes to the scalar loop with a count of 36.
    if (base + kBlock <= rows_) {
        if (lanes_ == Lanes::kAvx2)
            return BlockAvx2(base);
        if (lanes_ == Lanes::kSse2)
            return BlockSse2(base);
    }
    // The inner min keeps the unsigned subtraction from wrapping when base lies past the last row;
    // the count is then 0.
    return BlockScalar(base, std::min(kBlock, rows_ - std::min(base, rows_)));
}

std::uint64_t SignatureScan::BlockScalar(std::size_t base, std::size_t count) const {
    std::uint64_t passing = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // A single | evaluates both sides and so avoids the branch that || could bring.
        const bool pass = ((titles_[base + i] & titleWanted_) == titleWanted_) |
                          ((singers_[base + i] & singerWanted_) == singerWanted_);
        passing |= static_cast<std::uint64_t>(pass) << i;
    }
    return passing;
}

#if QORDALE_HAS_SSE2_CODE

namespace {

// Bit 0 and 1 for the two 64-bit lanes of `signatures` that hold every bit of `wanted`. SSE2
// compares 32 bits at a time: a lane passes when both its halves do.
QORDALE_SSE2 inline unsigned PassIn2(const std::uint64_t* signatures, __m128i wanted) {
    const __m128i held =
        _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(signatures)), wanted);
    const __m128i halves = _mm_cmpeq_epi32(held, wanted);
    // The shuffle swaps the two halves of each lane, so the AND leaves a lane all ones only if
    // both halves matched. If just the low half did, both end up zero. The movemask then takes the
    // top bit of each lane.
    const __m128i both = _mm_and_si128(halves, _mm_shuffle_epi32(halves, _MM_SHUFFLE(2, 3, 0, 1)));
    return static_cast<unsigned>(_mm_movemask_pd(_mm_castsi128_pd(both)));
}

// AVX2 compares whole 64-bit lanes, so no halves need joining; bits 0 to 3 stand for the four
// rows.
QORDALE_AVX2 inline unsigned PassIn4(const std::uint64_t* signatures, __m256i wanted) {
    const __m256i held =
        _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(signatures)), wanted);
    return static_cast<unsigned>(
        _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(held, wanted))));
}

}  // namespace

QORDALE_SSE2_ENTRY std::uint64_t SignatureScan::BlockSse2(std::size_t base) const {
    // _mm_set_epi32 takes the highest part first, so each 64-bit lane gets the high half of the
    // wanted bits above the low half.
    const __m128i titleWanted =
        _mm_set_epi32(static_cast<int>(titleWanted_ >> 32), static_cast<int>(titleWanted_),
                      static_cast<int>(titleWanted_ >> 32), static_cast<int>(titleWanted_));
    const __m128i singerWanted =
        _mm_set_epi32(static_cast<int>(singerWanted_ >> 32), static_cast<int>(singerWanted_),
                      static_cast<int>(singerWanted_ >> 32), static_cast<int>(singerWanted_));
    std::uint64_t passing = 0;
    for (std::size_t i = 0; i < kBlock; i += 2) {
        const unsigned pass =
            PassIn2(titles_ + base + i, titleWanted) | PassIn2(singers_ + base + i, singerWanted);
        // The two result bits move to their rows' places: at i = 6 they become bits 6 and 7.
        passing |= static_cast<std::uint64_t>(pass) << i;
    }
    return passing;
}

QORDALE_AVX2_ENTRY std::uint64_t SignatureScan::BlockAvx2(std::size_t base) const {
    const __m256i titleWanted = _mm256_set1_epi64x(static_cast<long long>(titleWanted_));
    const __m256i singerWanted = _mm256_set1_epi64x(static_cast<long long>(singerWanted_));
    std::uint64_t passing = 0;
    for (std::size_t i = 0; i < kBlock; i += 4) {
        const unsigned pass =
            PassIn4(titles_ + base + i, titleWanted) | PassIn4(singers_ + base + i, singerWanted);
        passing |= static_cast<std::uint64_t>(pass) << i;
    }
    return passing;
}

#else

// Block() names both vector methods in every build, so they are defined here too, by way of the
// scalar loop.
std::uint64_t SignatureScan::BlockSse2(std::size_t base) const {
    return BlockScalar(base, kBlock);
}

std::uint64_t SignatureScan::BlockAvx2(std::size_t base) const {
    return BlockScalar(base, kBlock);
}

#endif

}  // namespace qordale
