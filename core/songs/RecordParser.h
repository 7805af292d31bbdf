#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "CpuFeatures.h"
#include "SongTable.h"

namespace qordale {

struct SongTextSummary {
    int records = 0;
    std::size_t skippedLines = 0;      // lines of fewer than nine fields, empty ones too
    std::size_t firstSkippedLine = 0;  // 1-based; 0 when nothing was skipped
    bool tableFull = false;            // the table could take no more records (over 4 GiB of
                                       // text, never in a 32-bit process); the rest was dropped

    // There were lines, but not one with nine fields: this is no song-search text at all.
    bool NoLineHasNineFields() const { return records == 0 && skippedLines > 0; }
};

// Replaces the table's rows with the records of a song-search text, in line order, all
// unchecked. Lines end at CR LF only; fields are separated by "||" at GBK character
// boundaries. Each record fills code, title, singer, category and language from fields 1,
// 3, 8, 6 and 7, every cell followed by CR LF, the line break the exports rely on.
SongTextSummary ParseSongText(std::string_view text, SongTable& table);

// The code that one line of a song-search text (without its CR LF) gives its record, field 1
// split as above; nothing when the line has fewer than nine fields and is no record.
std::optional<std::string_view> RecordCode(std::string_view line);

// How a parse is run. Every way gives the same table and summary; ParseSongText takes the
// fastest this machine has, and tests and benchmarks pick one to compare them.
enum class FieldSplit {
    Scalar,
    Sse2,  // where the CPU has no SSE2, the scalar split runs instead
};
struct ParseMethod {
    FieldSplit split = FieldSplit::Scalar;
    int threads = 1;                   // the text is cut at line ends into a few pieces per thread,
    std::size_t minBytesPerPiece = 0;  // each at least this long, which threads take in turn
};
ParseMethod FastestParseMethod();
SongTextSummary ParseSongText(std::string_view text, SongTable& table, const ParseMethod& method);

}  // namespace qordale
