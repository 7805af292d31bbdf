#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "SongTable.h"

namespace qordale {

enum class SortDirection { kAscending, kDescending };

// What the song list is ordered by: one column and a direction, or file order.
struct SortOrder {
    static constexpr int kFileOrder = -1;
    int column = kFileOrder;
    SortDirection direction = SortDirection::kAscending;

    bool InFileOrder() const { return column == kFileOrder; }
    bool operator==(const SortOrder&) const = default;
};

// The order after a click on a column's header: ascending by a column not sorted by yet,
// then descending, then file order again.
SortOrder NextSortOrder(SortOrder current, int clickedColumn);

// Sorts table rows by a column's text (without its CR LF), GBK bytes compared unsigned. In
// the code column, codes made only of digits come before all others, ordered as numbers.
// Rows whose cells are equal stay in file order, in either direction, so sorting is stable
// with respect to the file whatever order `rows` came in.
void SortRows(const SongTable& table, std::span<int> rows, SortOrder order);

// Where each run of equal cells begins in rows sorted ascending: a flag per position, the first
// always set. A descending order is the runs taken from the last, each in file order.
using SortRuns = std::vector<bool>;

// Sorts table rows ascending by a column, as SortRows does, and gives the runs of equal cells.
SortRuns SortRowsAscending(const SongTable& table, std::span<int> rows, int column);

// Rows sorted ascending, with their runs, in `direction`; only the rows `keep` flags (a flag
// per table row) unless it is empty.
std::vector<int> RowsInDirection(std::span<const int> ascending, const SortRuns& runs,
                                 SortDirection direction, std::span<const std::uint8_t> keep);

}  // namespace qordale
