#include "RandomPick.h"

#include <numeric>
#include <utility>
#include <vector>

namespace qordale {

void PickRandomRows(SongTable& table, int count, std::mt19937_64& random) {
    const int rowCount = table.GetRowCount();
    if (count <= 0)
        return;
    if (count >= rowCount) {
        table.SetAllChecked(1);
        return;
    }
    // The first `count` steps of a Fisher-Yates shuffle: each prefix is a uniform sample
    // without repeats, at one draw per picked row.
    std::vector<int> rows(static_cast<std::size_t>(rowCount));
    std::iota(rows.begin(), rows.end(), 0);
    for (int i = 0; i < count; ++i) {
        std::uniform_int_distribution<int> from(i, rowCount - 1);
        std::swap(rows[static_cast<std::size_t>(i)], rows[static_cast<std::size_t>(from(random))]);
        table.SetRowChecked(rows[static_cast<std::size_t>(i)], 1);
    }
}

}  // namespace qordale
