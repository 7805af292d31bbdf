// libFuzzer entry point: any bytes, taken as a loaded song-search text, must parse without a
// fault or leak, keep what the shell and the exports rely on, and give the same table by the
// byte-by-byte split, the SSE2 split and pieces split on threads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "RecordParser.h"
#include "SongTable.h"

namespace {

constexpr std::string_view kLineBreak = "\r\n";

void Require(bool holds) {
    if (!holds)
        std::abort();
}

// Lines as a text editor on Windows counts them: a CR LF at the very end ends the last line.
std::size_t CountLines(std::string_view text) {
    if (text.empty())
        return 0;
    std::size_t breaks = 0;
    for (std::size_t at = text.find(kLineBreak); at != std::string_view::npos;
         at = text.find(kLineBreak, at + kLineBreak.size())) {
        ++breaks;
    }
    return text.ends_with(kLineBreak) ? breaks : breaks + 1;
}

void RequireSameRows(const qordale::SongTable& a, const qordale::SongTable& b) {
    Require(a.GetRowCount() == b.GetRowCount());
    for (int row = 0; row < a.GetRowCount(); ++row) {
        Require(b.GetRowChecked(row) == 0);
        for (int column = 0; column < qordale::kSongColumnCount; ++column) {
            Require(a.GetCellText(row, column) == b.GetCellText(row, column));
        }
    }
}

bool SameSummaries(const qordale::SongTextSummary& a, const qordale::SongTextSummary& b) {
    return a.records == b.records && a.skippedLines == b.skippedLines &&
           a.firstSkippedLine == b.firstSkippedLine && a.tableFull == b.tableFull;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    qordale::SongTable table;
    const qordale::SongTextSummary summary =
        qordale::ParseSongText(text, table, {qordale::FieldSplit::Scalar, 1, 0});

    // Pieces of a few bytes, so that short inputs are cut at their line ends too.
    for (const qordale::ParseMethod& method :
         {qordale::ParseMethod{qordale::FieldSplit::Sse2, 1, 0},
          qordale::ParseMethod{qordale::FieldSplit::Sse2, 3, 8}}) {
        qordale::SongTable other;
        Require(SameSummaries(qordale::ParseSongText(text, other, method), summary));
        RequireSameRows(table, other);
    }

    Require(!summary.tableFull);
    Require(summary.records == table.GetRowCount());
    // Every line is either a record or a skipped line, and the first skipped one is a line.
    Require(static_cast<std::size_t>(summary.records) + summary.skippedLines == CountLines(text));
    Require((summary.skippedLines == 0) == (summary.firstSkippedLine == 0));
    Require(summary.firstSkippedLine <= CountLines(text));

    // Each cell is one field of one line plus the CR LF the exports use as their line break,
    // and the cells of all records together never outgrow the text (the parser reserves that).
    std::size_t cellBytes = 0;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        Require(table.GetRowChecked(row) == 0);
        for (int column = 0; column < qordale::kSongColumnCount; ++column) {
            const std::string_view cell = table.GetCellText(row, column);
            Require(cell.size() >= kLineBreak.size());
            Require(cell.find(kLineBreak) == cell.size() - kLineBreak.size());
            cellBytes += cell.size();
        }
    }
    Require(cellBytes <= text.size());

    // A second parse into the same table, its rows now checked, replaces them all alike.
    const qordale::SongTable first = table;
    table.SetAllChecked(1);
    const qordale::SongTextSummary again = qordale::ParseSongText(text, table);
    Require(SameSummaries(again, summary));
    RequireSameRows(first, table);
    return 0;
}
