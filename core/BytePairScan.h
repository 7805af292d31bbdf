#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qordale {

// Finds where two given bytes stand side by side in a long text, or one byte alone, each
// compared after OR-ing a fold mask into it (0x20 makes an ASCII letter match in either
// case). Two bytes at once rule out nearly every false start of a GBK character, so a whole
// song table is scanned at about the speed of memchr.
class BytePairScan {
  public:
    struct Byte {
        unsigned char value;
        unsigned char fold;
    };
    BytePairScan(std::string_view text, Byte first, Byte second)
        : BytePairScan(text, first, second, false) {}
    BytePairScan(std::string_view text, Byte only) : BytePairScan(text, only, {0xFF, 0xFF}, true) {}

    // The first position at or after `from` where the pair (or the byte) starts; the text's
    // size when there is none.
    std::size_t Next(std::size_t from) const {
        std::size_t at = from;
#if defined(__SSE2__)
        at = SkipBlocks(at);
#endif
        for (; at < size_; ++at) {
            if (IsPairAt(at))
                return at;
        }
        return size_;
    }

  private:
    BytePairScan(std::string_view text, Byte first, Byte second, bool single)
        : data_(reinterpret_cast<const unsigned char*>(text.data())),
          size_(text.size()),
          first_(first.value),
          firstFold_(first.fold),
          second_(second.value),
          secondFold_(second.fold),
          single_(single) {}

    bool IsPairAt(std::size_t at) const {
        if ((data_[at] | firstFold_) != first_)
            return false;
        if (single_)
            return true;
        return at + 1 < size_ && (data_[at + 1] | secondFold_) == second_;
    }

#if defined(__SSE2__)
    // Sixteen positions a compare. Without SSE2 (32-bit builds for any x86) the plain loop
    // above does the work.
    std::size_t SkipBlocks(std::size_t at) const {
        const __m128i first = _mm_set1_epi8(static_cast<char>(first_));
        const __m128i firstFold = _mm_set1_epi8(static_cast<char>(firstFold_));
        const __m128i second = _mm_set1_epi8(static_cast<char>(second_));
        const __m128i secondFold = _mm_set1_epi8(static_cast<char>(secondFold_));
        const auto hitsAt = [&](std::size_t i) {
            const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data_ + i));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data_ + i + 1));
            const __m128i firstHits = _mm_cmpeq_epi8(_mm_or_si128(here, firstFold), first);
            const __m128i secondHits = _mm_cmpeq_epi8(_mm_or_si128(next, secondFold), second);
            return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(firstHits, secondHits)));
        };
        constexpr std::size_t kStep = 32;
        while (at + kStep + 1 <= size_) {
            const unsigned hits = hitsAt(at) | hitsAt(at + 16) << 16;
            if (hits != 0)
                return at + static_cast<std::size_t>(std::countr_zero(hits));
            at += kStep;
        }
        return at;
    }
#endif

    const unsigned char* data_;
    std::size_t size_;
    unsigned char first_, firstFold_, second_, secondFold_;
    bool single_;  // the second byte, folded with 0xFF, matches anything in the blocks
};

}  // namespace qordale
