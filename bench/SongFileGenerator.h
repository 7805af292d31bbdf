#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qordale {

// A song-search text in GBK as the song-adding tool writes it, with the awkward parts real
// files have: titles and singers ending in a character whose second byte is 0x7C, empty
// fields, extra fields, single bars inside fields, short and empty lines. Every line ends
// with CR LF. The same seed gives the same bytes on every platform.
struct GeneratedSongFile {
    std::string text;
    int records = 0;                 // lines of nine fields or more
    std::size_t shortLines = 0;      // lines of fewer, empty ones included
    std::size_t firstShortLine = 0;  // 1-based; 0 when there is none
};

GeneratedSongFile GenerateSongFile(int lineCount, std::uint64_t seed);
// The same with the singers drawn from `singerCount` of them as a library has them: a few
// sing many songs, most a few. With 0 each song's singer is made afresh, so nearly every
// singer is distinct, as the overload above makes them.
GeneratedSongFile GenerateSongFile(int lineCount, std::uint64_t seed, int singerCount);

// About `bytes` bytes of what a field splitter finds hardest, for comparing two of them:
// bars alone and in runs, CR and LF alone and paired, runs of GBK lead bytes of every length
// (a run of odd length takes the byte after it), lead bytes before a bar, and the bytes just
// outside the lead range, often enough in nine-field lines that records come out too. The
// pieces fall at every offset of a block of any size.
std::string GenerateEdgeText(std::size_t bytes, std::uint64_t seed);

}  // namespace qordale
