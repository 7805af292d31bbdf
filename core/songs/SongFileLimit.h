#pragma once

#include <cstdint>

namespace qordale {

// The largest song file the program reads, checked before reading. The exe is a 32-bit process
// that is not large-address-aware (on 32-bit Windows the flag would gain nothing), so it has
// 2 GB of address space, of which wine leaves it the least. Measured there with the program's
// DLLs and windows loaded, the file's bytes, the raw-text view's line index and the song table
// fit together up to 544 MB of typical song lines and 400 MB of the shortest nine-field lines
// (the table's worst case: 1.9 bytes per byte of text), and ran out beyond. 256 MB leaves room
// for the collections and exports and for reading a second file while the first is shown.
inline constexpr std::uint64_t kMaxSongFileBytes = std::uint64_t{256} << 20;

}  // namespace qordale
