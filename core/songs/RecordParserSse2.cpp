// The split with SSE2: 32 bytes at a time, compared for bars, CR, LF and GBK lead bytes, give
// bit masks from which two carry-propagating additions find every character boundary, and so
// every "||" and CR LF, without a branch per byte. The exe is built for any i686, so this code
// is compiled for SSE2 alone and runs only where the CPU says it has it.
#include "CpuFeatures.h"
#include "RecordParserLines.h"

#ifdef QORDALE_HAS_SSE2_CODE

#include <emmintrin.h>

namespace qordale::parser {

namespace {

constexpr std::size_t kBlock = 32;

// The bytes taken as second bytes of a pair, given the mask of bytes that take the next one
// when they start a character: in a run of such bytes every other one starts a character,
// and a run of odd length takes the byte after it. `carry` says the block's first byte is
// taken, and gets the same for the next block. (The technique is the one JSON parsers use
// for runs of backslashes.)
inline std::uint32_t TakenBytes(std::uint32_t takers, std::uint32_t& carry) {
    constexpr std::uint32_t kEven = 0x55555555u;
    takers &= ~carry;
    const std::uint32_t follows = (takers << 1) | carry;
    const std::uint32_t oddStarts = takers & ~kEven & ~follows;
    std::uint32_t evenRuns;
    carry = __builtin_add_overflow(oddStarts, takers, &evenRuns) ? 1u : 0u;
    return (kEven ^ (evenRuns << 1)) & follows;
}

struct BlockMasks {
    std::uint32_t separatorEnds;  // second bar of each "||"
    std::uint32_t lineEnds;       // LF of each CR LF
};

struct Carries {
    std::uint32_t trail = 0;  // the next block starts with a second byte
    std::uint32_t bar = 0;    // ... with the second bar of a "||"
    std::uint32_t cr = 0;     // the last block ended in CR
};

QORDALE_SSE2 inline std::uint32_t Mask(__m128i low, __m128i high) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(low)) |
           static_cast<std::uint32_t>(_mm_movemask_epi8(high)) << 16;
}

QORDALE_SSE2 inline std::uint32_t Equal(__m128i low, __m128i high, char byte) {
    const __m128i wanted = _mm_set1_epi8(byte);
    return Mask(_mm_cmpeq_epi8(low, wanted), _mm_cmpeq_epi8(high, wanted));
}

// GBK lead bytes 0x81..0xFE: as signed bytes, from -127 to -2.
QORDALE_SSE2 inline __m128i LeadBytes(__m128i bytes) {
    return _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(-128)),
                         _mm_cmplt_epi8(bytes, _mm_set1_epi8(-1)));
}

QORDALE_SSE2 inline BlockMasks Classify(const char* at, Carries& carries) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16));
    // A lead byte takes the next byte whatever it is. It never takes the CR of a CR LF in
    // the scalar split; here it may, which changes nothing: the byte after a taken CR starts
    // a character either way, and CR LF is found byte-wise below.
    const std::uint32_t trail = TakenBytes(Mask(LeadBytes(low), LeadBytes(high)), carries.trail);
    const std::uint32_t bars = Equal(low, high, '|') & ~trail;
    // Bars pair up from the first one that starts a character; the second of each pair is
    // "taken" as a second byte is.
    const std::uint32_t separatorEnds = bars & TakenBytes(bars, carries.bar);
    const std::uint32_t cr = Equal(low, high, '\r');
    const std::uint32_t lineEnds = Equal(low, high, '\n') & ((cr << 1) | carries.cr);
    carries.cr = cr >> 31;
    return {separatorEnds, lineEnds};
}

}  // namespace

template <class Sink>
QORDALE_SSE2_ENTRY void SplitLinesSse2(const char* begin, const char* end, Sink& sink) {
    Fields fields;
    int count = 0;
    const char* lineStart = begin;
    const char* fieldStart = begin;
    Carries carries;
    alignas(16) char last[kBlock];
    for (const char* block = begin; block < end; block += kBlock) {
        const char* bytes = block;
        if (static_cast<std::size_t>(end - block) < kBlock) {
            // Zeros after the end are no bar, CR, LF or lead byte.
            std::memset(last, 0, sizeof last);
            std::memcpy(last, block, static_cast<std::size_t>(end - block));
            bytes = last;
        }
        const BlockMasks masks = Classify(bytes, carries);
        std::uint32_t events = masks.lineEnds;
        if (count < kUsedFieldCount)
            events |= masks.separatorEnds;
        while (events != 0) {
            const unsigned bit = static_cast<unsigned>(__builtin_ctz(events));
            const char* at = block + bit;
            const std::uint32_t upToHere = (2u << bit) - 1;  // all bits for bit 31
            if (masks.lineEnds & (1u << bit)) {
                if (count < kUsedFieldCount)
                    fields[count++] =
                        std::string_view(fieldStart, static_cast<std::size_t>(at - 1 - fieldStart));
                if (!sink.Line(fields, count))
                    return;
                count = 0;
                lineStart = fieldStart = at + 1;
                events = (masks.lineEnds | masks.separatorEnds) & ~upToHere;
            } else {
                fields[count++] =
                    std::string_view(fieldStart, static_cast<std::size_t>(at - 1 - fieldStart));
                fieldStart = at + 1;
                events &= ~upToHere;
                if (count == kUsedFieldCount)
                    events &= masks.lineEnds;  // the rest of the line is not looked at
            }
        }
    }
    if (lineStart < end) {
        if (count < kUsedFieldCount)
            fields[count++] =
                std::string_view(fieldStart, static_cast<std::size_t>(end - fieldStart));
        sink.Line(fields, count);
    }
}

template void SplitLinesSse2(const char*, const char*, RecordCounter&);
template void SplitLinesSse2(const char*, const char*, RecordWriter&);

}  // namespace qordale::parser

#else

namespace qordale::parser {

template <class Sink>
void SplitLinesSse2(const char* begin, const char* end, Sink& sink) {
    SplitLinesScalar(begin, end, sink);
}

template void SplitLinesSse2(const char*, const char*, RecordCounter&);
template void SplitLinesSse2(const char*, const char*, RecordWriter&);

}  // namespace qordale::parser

#endif
