/*
 * Fills ascending_ with the table's row numbers sorted by one column and runs_ with the runs that
 * go with them, either by sorting cells or by counting numbered values.
 */
#include "ColumnOrder.h"

#include <numeric>

namespace qordale {

void ColumnOrder::Build(const SongTable& table, int column) {
    ascending_.resize(static_cast<std::size_t>(table.GetRowCount()));
    std::iota(ascending_.begin(), ascending_.end(), 0);
    runs_ = SortRowsAscending(table, ascending_, column);
}

// Rows in file order within each value: the sort is stable, as ties must be.
void ColumnOrder::Build(const ColumnValues& values) {
    const std::span<const int> gbkOrder = values.GbkOrder();
    std::vector<std::uint32_t> rank(gbkOrder.size());
    for (std::size_t i = 0; i < gbkOrder.size(); ++i)
        rank[static_cast<std::size_t>(gbkOrder[i])] = static_cast<std::uint32_t>(i);
    const std::span<const std::uint32_t> rowValues = values.RowValues();
    // Row values {1, 0, 1} with GBK order {1, 0} give starts {0, 2, 3} and rows {0, 2, 1}.
    std::vector<std::size_t> starts(gbkOrder.size() + 1, 0);
    for (std::uint32_t value : rowValues) ++starts[rank[value] + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    ascending_.resize(rowValues.size());
    runs_.assign(rowValues.size(), false);
    // Must precede the placing loop, which advances each start.
    for (std::size_t at : std::span(starts).first(gbkOrder.size())) {
        if (at < runs_.size())
            runs_[at] = true;
    }
    for (std::size_t row = 0; row < rowValues.size(); ++row)
        ascending_[starts[rank[rowValues[row]]]++] = static_cast<int>(row);
}

}  // namespace qordale
