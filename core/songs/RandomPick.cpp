#include "RandomPick.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <limits>

namespace qordale {

namespace {

// An exact uniform draw below `bound`: multiply 32 random bits by it and keep the high half
// (Lemire's method), with the rare rejection that removes the bias. On a 32-bit CPU this is
// one multiply where uniform_int_distribution over 64 bits calls the runtime's 64-bit
// division: a million draws then cost a few milliseconds, not tens.
inline std::uint32_t Below(std::uint32_t bound, std::mt19937& random) {
    std::uint64_t product = std::uint64_t{random()} * bound;
    if (static_cast<std::uint32_t>(product) < bound) {
        const std::uint32_t threshold = static_cast<std::uint32_t>(0u - bound) % bound;
        while (static_cast<std::uint32_t>(product) < threshold)
            product = std::uint64_t{random()} * bound;
    }
    return static_cast<std::uint32_t>(product >> 32);
}

// The pass draws its 32-bit numbers from a 32-bit Mersenne twister seeded from the caller's
// engine: on a 32-bit CPU it gives them in half the time the 64-bit engine takes.
std::mt19937 PassEngine(std::mt19937_64& random) {
    std::array<std::uint32_t, 8> seed;
    for (std::size_t i = 0; i < seed.size(); i += 2) {
        const std::uint64_t word = random();
        seed[i] = static_cast<std::uint32_t>(word);
        seed[i + 1] = static_cast<std::uint32_t>(word >> 32);
    }
    std::seed_seq sequence(seed.begin(), seed.end());
    return std::mt19937(sequence);
}

// Selection sampling (Knuth's Algorithm S): each of the `total` rows in turn is taken with
// probability wanted / left, which makes every set of `wanted` rows equally likely in one
// pass and with no memory beyond the check marks. `rowAt(i)` names the i-th row, or a row
// outside the table to skip. Taking a row is an addition, not a branch: half the rows are
// taken, and a branch that goes either way at random costs more than the draw.
template <typename RowAt>
void SampleRows(SongTable& table, std::size_t total, std::size_t wanted, std::mt19937_64& random,
                RowAt rowAt) {
    assert(total <= std::numeric_limits<std::uint32_t>::max());  // rows are ints
    const auto rows = static_cast<std::size_t>(table.GetRowCount());
    std::mt19937 draws = PassEngine(random);
    SongTable::CheckingPass pass(table);
    auto stillWanted = static_cast<std::uint32_t>(wanted);
    for (std::size_t i = 0; i < total && stillWanted > 0; ++i) {
        const auto left = static_cast<std::uint32_t>(total - i);
        const auto take = static_cast<std::uint8_t>(Below(left, draws) < stillWanted);
        stillWanted -= take;
        const std::size_t row = rowAt(i);
        if (row < rows)
            pass.Check(row, take);
    }
}

}  // namespace

void PickRandomRows(SongTable& table, int count, std::mt19937_64& random) {
    const int rowCount = table.GetRowCount();
    if (count <= 0)
        return;
    if (count >= rowCount) {
        table.SetAllChecked(1);
        return;
    }
    SampleRows(table, static_cast<std::size_t>(rowCount), static_cast<std::size_t>(count), random,
               [](std::size_t i) { return i; });
}

void PickRandomRows(SongTable& table, std::span<const int> candidates, int count,
                    std::mt19937_64& random) {
    if (count <= 0)
        return;
    const std::size_t wanted = std::min(static_cast<std::size_t>(count), candidates.size());
    SampleRows(table, candidates.size(), wanted, random,
               [candidates](std::size_t i) { return static_cast<std::size_t>(candidates[i]); });
}

}  // namespace qordale
