/*
 * Finds places in a text where two given bytes stand side by side, testing many positions at once.
 * The constructor stores the pair and picks the widest block size the CPU offers. The block scans
 * start at a given position and return either the first match or the position where whole blocks
 * no longer fit. The result does not say which, so a returned position still has to be compared,
 * and the tail scanned by other means.
 */
#include "BytePairScan.h"

#include <bit>
#include <cstdint>

#include "CpuFeatures.h"

#if QORDALE_HAS_SSE2_CODE
#include <immintrin.h>
#endif

namespace qordale {

// Only the pointer and size of the text are kept, so its bytes must outlive the scan.
BytePairScan::BytePairScan(std::string_view text, Byte first, Byte second, bool single)
    : data_(reinterpret_cast<const unsigned char*>(text.data())),
      size_(text.size()),
      first_(first.value),
      firstFold_(first.fold),
      second_(second.value),
      secondFold_(second.fold),
      single_(single),
      blocks_(CpuHasAvx2()   ? Blocks::kAvx2
              : CpuHasSse2() ? Blocks::kSse2
                             : Blocks::kNone) {}

#if QORDALE_HAS_SSE2_CODE

namespace {

struct PairMasks {
    __m128i first, firstFold, second, secondFold;
};

// Bit k is set when a pair starts at at + k. Seventeen bytes must be readable.
QORDALE_SSE2 inline std::uint32_t StartsIn16(const unsigned char* at, const PairMasks& masks) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
    // The fold bits are ORed into the text byte alone, so the wanted value must already contain
    // them: with fold 0x20 and value 0x61, both 0x41 and 0x61 match. A fold of 0 compares exactly.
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
        const std::uint32_t starts =
            StartsIn16(data_ + at, masks) | StartsIn16(data_ + at + 16, masks) << 16;
        // The lowest set bit is the earliest start, so no match is passed over.
        if (starts != 0)
            return at + static_cast<std::size_t>(std::countr_zero(starts));
        at += kBlock;
    }
    // With 33 bytes left one block is tested and the last byte remains; with 32 none is.
    return at;
}

QORDALE_AVX2 inline std::uint32_t StartsIn32(const unsigned char* at, __m256i first,
                                             __m256i firstFold, __m256i second,
                                             __m256i secondFold) {
    const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
    const __m256i firstHits = _mm256_cmpeq_epi8(_mm256_or_si256(here, firstFold), first);
    const __m256i secondHits = _mm256_cmpeq_epi8(_mm256_or_si256(next, secondFold), second);
    // The cast to unsigned keeps a set top bit from spreading into the upper half when the caller
    // widens the mask to 64 bits.
    return static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_and_si256(firstHits, secondHits)));
}

// The same 64 bytes at a time: glibc's memchr, the yardstick, is as wide.
QORDALE_AVX2_ENTRY std::size_t BytePairScan::SkipBlocksAvx2(std::size_t at) const {
    constexpr std::size_t kBlock = 64;
    const __m256i first = _mm256_set1_epi8(static_cast<char>(first_));
    const __m256i firstFold = _mm256_set1_epi8(static_cast<char>(firstFold_));
    const __m256i second = _mm256_set1_epi8(static_cast<char>(second_));
    const __m256i secondFold = _mm256_set1_epi8(static_cast<char>(secondFold_));
    while (at + kBlock + 1 <= size_) {
        // Widened before the shift, since shifting a 32-bit value by 32 is undefined. Bit 5 of the
        // second half becomes bit 37.
        const std::uint64_t starts = StartsIn32(data_ + at, first, firstFold, second, secondFold) |
                                     static_cast<std::uint64_t>(StartsIn32(
                                         data_ + at + 32, first, firstFold, second, secondFold))
                                         << 32;
        if (starts != 0)
            return at + static_cast<std::size_t>(std::countr_zero(starts));
        at += kBlock;
    }
    return at;
}

#else

// Without SSE2 code no position is skipped, as if no block fitted.
std::size_t BytePairScan::SkipBlocksSse2(std::size_t at) const {
    return at;
}

std::size_t BytePairScan::SkipBlocksAvx2(std::size_t at) const {
    return at;
}

#endif

}  // namespace qordale
