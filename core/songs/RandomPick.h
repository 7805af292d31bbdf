#pragma once

#include <random>
#include <span>

#include "SongTable.h"

namespace qordale {

// Checks `count` distinct rows drawn uniformly from all rows; every row at or above the row
// count, none at zero or below. Rows checked before stay checked, so fewer than `count`
// rows may become newly checked. The caller owns and seeds the engine once.
void PickRandomRows(SongTable& table, int count, std::mt19937_64& random);

// The same, drawn from `candidates` only (the rows a filter shows, each listed once);
// rows outside the table are ignored.
void PickRandomRows(SongTable& table, std::span<const int> candidates, int count,
                    std::mt19937_64& random);

}  // namespace qordale
