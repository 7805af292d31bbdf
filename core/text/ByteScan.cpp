/*
 * Finds a byte value in a text, one match or a batch at a time, with SSE2 compares where the CPU
 * has them and memchr otherwise. The two public functions at the end check `from` first, because
 * the helpers subtract it from the size untested. Only the single-match search is spread over
 * worker threads, and only for a long remainder. A batch caller resumes by passing the same `from`
 * back.
 */
#include "ByteScan.h"

#include <cstring>
#include <vector>

#include "CpuFeatures.h"
#include "WorkerPool.h"

#ifdef QORDALE_HAS_SSE2_CODE
#include <emmintrin.h>
#endif

namespace qordale {

namespace {

constexpr std::size_t npos = std::string_view::npos;

std::size_t FindByteScalar(std::string_view text, std::size_t from, char byte) {
    // `from` must not exceed the text's size: the remaining length is unsigned and would wrap to a
    // huge count.
    const void* at = std::memchr(text.data() + from, byte, text.size() - from);
    return at ? static_cast<std::size_t>(static_cast<const char*>(at) - text.data()) : npos;
}

std::size_t FindBytesScalar(std::string_view text, std::size_t& from, char byte,
                            std::span<std::size_t> found) {
    std::size_t count = 0;
    while (count < found.size()) {
        const std::size_t at = FindByteScalar(text, from, byte);
        if (at == npos) {
            from = text.size();
            break;
        }
        found[count++] = at;
        from = at + 1;
    }
    return count;
}

#ifdef QORDALE_HAS_SSE2_CODE

constexpr std::size_t kBlock = 16;

// Gives one bit per byte of the block, bit 0 for the lowest address. The load takes any alignment,
// but all sixteen bytes must be readable.
QORDALE_SSE2 inline unsigned Matches(const char* at, __m128i wanted) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
}

QORDALE_SSE2_ENTRY std::size_t FindByteSse2(std::string_view text, std::size_t from, char byte) {
    const __m128i wanted = _mm_set1_epi8(byte);
    const char* const data = text.data();
    std::size_t at = from;
    // Four blocks a step while no byte matches, the usual case for a long text.
    for (; text.size() - at >= 4 * kBlock; at += 4 * kBlock) {
        const char* p = data + at;
        if ((Matches(p, wanted) | Matches(p + kBlock, wanted) | Matches(p + 2 * kBlock, wanted) |
             Matches(p + 3 * kBlock, wanted)) != 0) {
            break;
        }
    }
    for (; text.size() - at >= kBlock; at += kBlock) {
        if (const unsigned mask = Matches(data + at, wanted))
            return at + static_cast<unsigned>(__builtin_ctz(mask));
    }
    return FindByteScalar(text, at, byte);
}

QORDALE_SSE2_ENTRY std::size_t FindBytesSse2(std::string_view text, std::size_t& from, char byte,
                                             std::span<std::size_t> found) {
    const __m128i wanted = _mm_set1_epi8(byte);
    std::size_t count = 0;
    std::size_t at = from;
    for (; text.size() - at >= kBlock; at += kBlock) {
        unsigned mask = Matches(text.data() + at, wanted);
        // Each round clears the lowest set bit, so offsets come out ascending: a mask of 0b10100
        // gives at + 2, then at + 4.
        for (; mask != 0; mask &= mask - 1) {
            if (count == found.size()) {
                // This block still holds a match that found no room, so the next call must begin
                // right after the last one stored.
                from = found[count - 1] + 1;
                return count;
            }
            found[count++] = at + static_cast<unsigned>(__builtin_ctz(mask));
        }
    }
    from = at;
    return count + FindBytesScalar(text, from, byte, found.subspan(count));
}

#endif

std::size_t FindByteOnOneThread(std::string_view text, std::size_t from, char byte) {
#ifdef QORDALE_HAS_SSE2_CODE
    if (CpuHasSse2())
        return FindByteSse2(text, from, byte);
#endif
    return FindByteScalar(text, from, byte);
}

// A search this long goes to the worker threads, a piece each, when the byte is likely
// absent, as the NUL that ends a text mostly is.
constexpr std::size_t kParallelBytes = 4 << 20;

std::size_t FindByteInParallel(std::string_view text, std::size_t from, char byte) {
    const int pieces = 2 * WorkerCount();
    const std::size_t length = text.size() - from;
    std::vector<std::size_t> found(static_cast<std::size_t>(pieces), npos);
    RunOnWorkers(pieces, [&](int piece) {
        // The last piece also takes the remainder of the division: 4194307 bytes in 8 pieces give
        // seven of 524288 and one of 524291.
        const auto at = [&](int index) {
            return index == pieces ? text.size()
                                   : from + length / static_cast<std::size_t>(pieces) *
                                                static_cast<std::size_t>(index);
        };
        // Cutting only the end keeps offsets relative to the whole text. Each piece writes its own
        // slot, so the slots need no lock.
        found[static_cast<std::size_t>(piece)] =
            FindByteOnOneThread(text.substr(0, at(piece + 1)), at(piece), byte);
    });
    // Slots follow text order, so the first one filled holds the earliest match, whichever piece
    // finished first.
    for (const std::size_t at : found) {
        if (at != npos)
            return at;
    }
    return npos;
}

}  // namespace

std::size_t FindByte(std::string_view text, std::size_t from, char byte) {
    if (from >= text.size())
        return npos;
    if (text.size() - from >= kParallelBytes && WorkerCount() > 1)
        return FindByteInParallel(text, from, byte);
    return FindByteOnOneThread(text, from, byte);
}

std::size_t FindBytes(std::string_view text, std::size_t& from, char byte,
                      std::span<std::size_t> found) {
    // An empty `found` must stop here: the SSE2 search would read found[count - 1] with a count of
    // 0.
    if (found.empty())
        return 0;
    if (from >= text.size()) {
        from = text.size();
        return 0;
    }
#ifdef QORDALE_HAS_SSE2_CODE
    if (CpuHasSse2())
        return FindBytesSse2(text, from, byte, found);
#endif
    return FindBytesScalar(text, from, byte, found);
}

}  // namespace qordale
