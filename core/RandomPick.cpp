#include "RandomPick.h"

#include <algorithm>
#include <cstdint>

namespace qordale {

namespace {

// Selection sampling (Knuth's Algorithm S): each of the `total` rows in turn is taken with
// probability wanted / left, which makes every set of `wanted` rows equally likely in one
// pass and with no memory beyond the check marks. `rowAt(i)` names the i-th row.
template <typename RowAt>
void SampleRows(SongTable& table, std::size_t total, std::size_t wanted, std::mt19937_64& random,
                RowAt rowAt) {
    for (std::size_t i = 0; i < total && wanted > 0; ++i) {
        const std::size_t left = total - i;
        std::uniform_int_distribution<std::uint64_t> draw(0, left - 1);
        if (draw(random) < wanted) {
            table.SetRowChecked(rowAt(i), 1);
            --wanted;
        }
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
               [](std::size_t i) { return static_cast<int>(i); });
}

void PickRandomRows(SongTable& table, std::span<const int> candidates, int count,
                    std::mt19937_64& random) {
    if (count <= 0)
        return;
    const std::size_t wanted = std::min(static_cast<std::size_t>(count), candidates.size());
    SampleRows(table, candidates.size(), wanted, random,
               [candidates](std::size_t i) { return candidates[i]; });
}

}  // namespace qordale
