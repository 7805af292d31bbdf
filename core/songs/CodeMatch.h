#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "CodeList.h"
#include "ShownSongs.h"
#include "SongTable.h"

namespace qordale {

// What a list of codes finds among the songs. A song is found when its code cell, without
// the CR LF that Analyze ends it with, equals a listed code byte for byte; every song with
// that code is, shown or not.
struct CodeMatch {
    std::vector<int> rows;       // the songs found, each once, in row order
    std::size_t unmatched = 0;   // codes of the list (each line that gave one) no song has
    std::string firstUnmatched;  // the first of them, and its line; empty and 0 when none
    std::size_t firstUnmatchedLine = 0;
};

// One pass over the songs against a hash of the list's codes, so that a million songs and a
// million codes take about as long as reading them.
CodeMatch MatchCodes(const SongTable& table, std::span<const ListedCode> codes);

// What marking the songs found will do, counted before it is done.
struct CodeMarkCounts {
    int songs = 0;      // the songs found
    int alreadySo = 0;  // of them, those that already have the mark
    int hidden = 0;     // of them, those the find query keeps out of the list
};
CodeMarkCounts CountCodeMarking(const SongTable& table, const ShownSongs& shown,
                                std::span<const int> rows, int mark);

}  // namespace qordale
