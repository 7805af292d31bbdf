#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ColumnValues.h"
#include "SongSort.h"
#include "SongTable.h"

namespace qordale {

// Every row of a table in one column's order, worked out once so that a click on the
// column's header only has to take the rows it shows, in either direction.
class ColumnOrder {
  public:
    // By the column's cells, as SortRows orders them.
    void Build(const SongTable& table, int column);
    // By numbered values of a column other than the code's, whose GBK order is its sort
    // order: a counting pass, with no text compared.
    void Build(const ColumnValues& values);

    // The table's rows as SortRows orders them in `direction`; only those `keep` flags (a
    // flag per table row) unless it is empty.
    std::vector<int> Rows(SortDirection direction, std::span<const std::uint8_t> keep) const {
        return RowsInDirection(ascending_, runs_, direction, keep);
    }

  private:
    std::vector<int> ascending_;
    SortRuns runs_;
};

}  // namespace qordale
