#pragma once

#include "SongTable.h"

namespace qordale {

// The song list's column widths, in the order of the song table's cells; their titles are the
// columns' names (kSongColumnNamesGbk).
inline constexpr int kSongColumnWidths[kSongColumnCount] = {80, 220, 110, 90, 80};

}  // namespace qordale
