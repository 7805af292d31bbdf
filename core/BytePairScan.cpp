/*
 * Moves through a text 32 positions at a time to find where a two-byte pair may start. The scan
 * keeps a pointer into the caller's text, which must outlive it. SkipBlocksSse2 returns the first
 * match or, once fewer than 33 bytes remain, the first untested position, so its result alone
 * doesn't prove a match.
 */
#include "BytePairScan.h"

#include <bit>
#include <cstdint>

#include "CpuFeatures.h"

#if QORDALE_HAS_SSE2_CODE
#include <emmintrin.h>
#endif

namespace qordale {

BytePairScan::BytePairScan(std::string_view text, Byte first, Byte second, bool single)
    : data_(reinterpret_cast<const unsigned char*>(text.data())),
      size_(text.size()),
      first_(first.value),
      firstFold_(first.fold),
      second_(second.value),
      secondFold_(second.fold),
      single_(single),
      sse2_(CpuHasSse2()) {}

#if QORDALE_HAS_SSE2_CODE

namespace {

struct PairMasks {
    __m128i first, firstFold, second, secondFold;
};

// Bit i is set when a pair starts at at + i, which takes 17 readable bytes. Fold bits are ORed
// into the text only, so the value must already contain them: 'a' with fold 0x20 also matches 'A'.
QORDALE_SSE2 inline std::uint32_t StartsIn16(const unsigned char* at, const PairMasks& masks) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
    const __m128i first = _mm_cmpeq_epi8(_mm_or_si128(here, masks.firstFold), masks.first);
    const __m128i second = _mm_cmpeq_epi8(_mm_or_si128(next, masks.secondFold), masks.second);
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_and_si128(first, second)));
}

}  // namespace

QORDALE_SSE2_ENTRY std::size_t BytePairScan::SkipBlocksSse2(std::size_t at) const {
    constexpr std::size_t kBlock = 32;
    const PairMasks masks{
        _mm_set1_epi8(static_cast<char>(first_)), _mm_set1_epi8(static_cast<char>(firstFold_)),
        _mm_set1_epi8(static_cast<char>(second_)), _mm_set1_epi8(static_cast<char>(secondFold_))};
    // Each block also reads the byte after it, as the second byte of its last position.
    while (at + kBlock + 1 <= size_) {
        // The later half fills the high bits, so the lowest set bit is the earliest start: bit 18
        // means at + 18.
        const std::uint32_t starts =
            StartsIn16(data_ + at, masks) | StartsIn16(data_ + at + 16, masks) << 16;
        if (starts != 0)
            return at + static_cast<std::size_t>(std::countr_zero(starts));
        at += kBlock;
    }
    return at;
}

#else

// Without SSE2 code nothing is skipped.
std::size_t BytePairScan::SkipBlocksSse2(std::size_t at) const {
    return at;
}

#endif

}  // namespace qordale
