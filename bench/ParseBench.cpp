// Song-file parse against a bare memchr scan of the same bytes, the table's memory, and a
// random pick: qordale_parse_bench [line count]. Build with the bench preset.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string_view>

#include "BenchTiming.h"
#include "RandomPick.h"
#include "RecordParser.h"
#include "SongFileGenerator.h"
#include "SongTable.h"

namespace {

using qordale::Stopwatch;
using qordale::Verdict;

constexpr int kRuns = 7;

// Both counts are printed at the end, which keeps the compiler from dropping the scan as unused
// work.
struct ScanCounts {
    std::size_t lineBreaks = 0;
    std::size_t separators = 0;
};

// The least any parser must do: find every CR LF and every "||", blind to GBK.
ScanCounts ScanWithMemchr(std::string_view text) {
    ScanCounts counts;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const char* lineEnd = p;
        for (;;) {
            // A lone CR does not end a line: the search goes on one byte later, so "a\rb\r\n" is
            // one line. The test of lineEnd + 1 against end keeps a CR in the last byte from
            // reading past the text.
            lineEnd = static_cast<const char*>(std::memchr(lineEnd, '\r', end - lineEnd));
            if (lineEnd == nullptr || (lineEnd + 1 < end && lineEnd[1] == '\n'))
                break;
            ++lineEnd;
        }
        if (lineEnd == nullptr)
            lineEnd = end;
        // Bars are paired from the left within the line. In "a|||b" the first two make a separator
        // and move bar on by two; the third has "b" after it and is stepped over, so the count is
        // one.
        for (const char* bar = p; bar < lineEnd;) {
            bar = static_cast<const char*>(std::memchr(bar, '|', lineEnd - bar));
            if (bar == nullptr)
                break;
            if (bar + 1 < lineEnd && bar[1] == '|') {
                ++counts.separators;
                bar += 2;
            } else {
                ++bar;
            }
        }
        // Text after the last CR LF has had its separators counted, but adds no line break.
        if (lineEnd == end)
            break;
        ++counts.lineBreaks;
        p = lineEnd + 2;
    }
    return counts;
}

struct Method {
    const char* name;
    qordale::ParseMethod method;
};

// Compares the cell texts alone, not how the tables store them. Row counts come first, so that a
// row index is valid in both tables.
bool SameTables(const qordale::SongTable& a, const qordale::SongTable& b) {
    if (a.GetRowCount() != b.GetRowCount())
        return false;
    for (int row = 0; row < a.GetRowCount(); ++row) {
        for (int column = 0; column < qordale::kSongColumnCount; ++column) {
            if (a.GetCellText(row, column) != b.GetCellText(row, column))
                return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int lineCount = argc > 1 ? std::atoi(argv[1]) : 1000000;
    // The seed is fixed, so runs with the same line count measure the same bytes.
    const qordale::GeneratedSongFile file = qordale::GenerateSongFile(lineCount, 20260101);
    std::printf("file: %d lines, %zu bytes (%.1f MiB), %d records, %zu short lines\n", lineCount,
                file.text.size(), static_cast<double>(file.text.size()) / (1024.0 * 1024.0),
                file.records, file.shortLines);

    const qordale::ParseMethod fastest = qordale::FastestParseMethod();
    // The order matters: the first entry builds the reference table the others are compared with,
    // and the last is the one held against the parse target in the report.
    const Method methods[] = {
        {"scalar, 1 thread", {qordale::FieldSplit::Scalar, 1, 0}},
        {"SSE2, 1 thread", {qordale::FieldSplit::Sse2, 1, 0}},
        {"fastest", fastest},
    };
    constexpr int kMethods = sizeof methods / sizeof methods[0];
    std::printf("fastest: %s, up to %d threads; this CPU %s SSE2\n",
                fastest.split == qordale::FieldSplit::Sse2 ? "SSE2" : "scalar", fastest.threads,
                qordale::CpuHasSse2() ? "has" : "lacks");

    // The runs alternate, so that a slow spell of the machine hits all of them alike; the
    // best run of each counts. A new table first gets its memory from the system, a page
    // fault for every page it fills; the same table parsed again reuses that memory, as the
    // program's one table does from the second Analyze on.
    ScanCounts counts;
    qordale::SongTable reference;
    qordale::ParseSongText(file.text, reference, methods[0].method);
    qordale::SongTable reused[kMethods];
    double newTableMs[kMethods];
    double sameTableMs[kMethods];
    std::size_t memoryBytes[kMethods];
    // An untimed pass before the measuring: it checks each method's cells against the reference
    // and leaves every reused table already filled once, so that the later parses into it find its
    // memory in place.
    for (int m = 0; m < kMethods; ++m) {
        // Larger than any real time, so the first run always replaces it.
        newTableMs[m] = sameTableMs[m] = 1e300;
        qordale::ParseSongText(file.text, reused[m], methods[m].method);
        if (!SameTables(reference, reused[m])) {
            std::fprintf(stderr, "%s gave a table other than the scalar one\n", methods[m].name);
            return 1;
        }
    }
    double scanMs = 1e300;
    for (int run = 0; run < kRuns; ++run) {
        const Stopwatch scan;
        counts = ScanWithMemchr(file.text);
        scanMs = std::min(scanMs, scan.Milliseconds());
        for (int m = 0; m < kMethods; ++m) {
            qordale::SongTextSummary summary;
            {
                // The table is built before the stopwatch starts and destroyed at the end of this
                // block, after the time is taken, so neither is part of the figure. Its memory is
                // also given back before the same-table parse below.
                qordale::SongTable table;
                const Stopwatch parse;
                summary = qordale::ParseSongText(file.text, table, methods[m].method);
                newTableMs[m] = std::min(newTableMs[m], parse.Milliseconds());
                memoryBytes[m] = table.MemoryBytes();
            }
            // The generator counted its records and short lines while writing them, which gives an
            // expectation that does not depend on any parser. A mismatch ends the program with 1,
            // since the time of a wrong parse means nothing.
            if (summary.records != file.records || summary.skippedLines != file.shortLines) {
                std::fprintf(stderr,
                             "%s gave %d records and %zu skipped lines, expected %d and %zu\n",
                             methods[m].name, summary.records, summary.skippedLines, file.records,
                             file.shortLines);
                return 1;
            }
            const Stopwatch parseAgain;
            qordale::ParseSongText(file.text, reused[m], methods[m].method);
            sameTableMs[m] = std::min(sameTableMs[m], parseAgain.Milliseconds());
        }
    }
    std::printf("memchr scan:       %8.2f ms (%zu line breaks, %zu separators)\n", scanMs,
                counts.lineBreaks, counts.separators);
    for (int m = 0; m < kMethods; ++m) {
        // Best time against best time: a scan of 20 ms and a parse of 28 ms give 1.40, which meets
        // the target of 1.5, while 32 ms gives 1.60 and misses it.
        const double ratio = newTableMs[m] / scanMs;
        const double memoryRatio =
            static_cast<double>(memoryBytes[m]) / static_cast<double>(file.text.size());
        std::printf("%s:\n", methods[m].name);
        // The target is the program's parse, the fastest way; the others are for comparison.
        if (m + 1 == kMethods) {
            // The factor 1.5 stands both in the printed text and in the test, so the two must be
            // changed together; the same goes for 1.25 and the 100 ms below.
            std::printf("  parse, new table:  %8.2f ms, %.2f x the scan (target 1.5: %s)\n",
                        newTableMs[m], ratio, Verdict(ratio <= 1.5));
        } else {
            std::printf("  parse, new table:  %8.2f ms, %.2f x the scan\n", newTableMs[m], ratio);
        }
        std::printf("  parse, same table: %8.2f ms, %.2f x the scan\n", sameTableMs[m],
                    sameTableMs[m] / scanMs);
        std::printf("  table:             %zu bytes, %.2f x the file (target 1.25: %s)\n",
                    memoryBytes[m], memoryRatio, Verdict(memoryRatio <= 1.25));
    }

    const int pickRows = 1000000;
    const int pickCount = pickRows / 2;
    qordale::SongTable pickTable;
    // The rows hold no parsed text; the pick is timed on a table of fixed size, whatever line
    // count was given.
    for (int i = 0; i < pickRows; ++i) pickTable.AppendRow();
    // Seeded anew for every start of the program, unlike the song file, so the rows picked differ
    // while their number can still be compared.
    std::mt19937_64 random(std::random_device{}());
    double pickMs = 1e300;
    for (int run = 0; run < kRuns; ++run) {
        // The marks are reset before the stopwatch starts, so that a run does not begin with the
        // rows picked by the one before, and the reset is not timed.
        pickTable.SetAllChecked(0);
        const Stopwatch pick;
        qordale::PickRandomRows(pickTable, pickCount, random);
        pickMs = std::min(pickMs, pick.Milliseconds());
    }
    // Counted from the table after the last run and printed beside the number asked for, so that a
    // pick of too few or too many rows shows in the output.
    int checked = 0;
    for (int r = 0; r < pickRows; ++r) checked += pickTable.GetRowChecked(r);
    std::printf("pick:              %8.2f ms for %d of %d rows, %d checked (target 100 ms: %s)\n",
                pickMs, pickCount, pickRows, checked, Verdict(pickMs < 100.0));
    return 0;
}
