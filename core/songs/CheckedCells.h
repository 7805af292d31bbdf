#pragma once

#include <span>
#include <string>

#include "SongTable.h"

namespace qordale {

// A walk over the checked rows in row order that appends the given cells of each to a
// buffer, one row a step, so the caller can hand control back to the window in between.
// The row count is taken once, at the start; each row's mark is read when the walk reaches
// it, so a change made between steps counts for the rows not yet visited.
class CheckedCells {
  public:
    CheckedCells(const SongTable& table, std::span<const int> columns);

    // Appends the cells of the next checked row to `out`; false when no checked row is left.
    bool AppendNext(std::string& out);

  private:
    const SongTable& table_;
    std::span<const int> columns_;
    int rowCount_;
    int next_ = 0;
};

// The code cell alone, or all five cells of a row.
inline constexpr int kCodeColumns[] = {0};
inline constexpr int kDetailColumns[] = {0, 1, 2, 3, 4};

}  // namespace qordale
