// Song-file parse against a bare memchr scan of the same bytes, the table's memory, and a
// random pick: qordale_parse_bench [line count]. Build with the bench preset.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string_view>

#include "RandomPick.h"
#include "RecordParser.h"
#include "SongFileGenerator.h"
#include "SongTable.h"

namespace {

constexpr int kRuns = 7;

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
            lineEnd = static_cast<const char*>(std::memchr(lineEnd, '\r', end - lineEnd));
            if (lineEnd == nullptr || (lineEnd + 1 < end && lineEnd[1] == '\n'))
                break;
            ++lineEnd;
        }
        if (lineEnd == nullptr)
            lineEnd = end;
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
        if (lineEnd == end)
            break;
        ++counts.lineBreaks;
        p = lineEnd + 2;
    }
    return counts;
}

class Stopwatch {
  public:
    double Milliseconds() const {
        const std::chrono::duration<double, std::milli> elapsed = Clock::now() - start_;
        return elapsed.count();
    }

  private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start_ = Clock::now();
};

const char* Verdict(bool met) {
    return met ? "met" : "MISSED";
}

}  // namespace

int main(int argc, char** argv) {
    const int lineCount = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const qordale::GeneratedSongFile file = qordale::GenerateSongFile(lineCount, 20260101);
    std::printf("file: %d lines, %zu bytes (%.1f MiB), %d records, %zu short lines\n", lineCount,
                file.text.size(), static_cast<double>(file.text.size()) / (1024.0 * 1024.0),
                file.records, file.shortLines);

    // The runs alternate, so that a slow spell of the machine hits all of them alike; the
    // best run of each counts. A new table first gets its memory from the system, a page
    // fault for every page it fills; the same table parsed again reuses that memory, as the
    // program's one table does from the second Analyze on.
    ScanCounts counts;
    qordale::SongTextSummary summary;
    qordale::SongTable reused;
    qordale::ParseSongText(file.text, reused);
    double scanMs = 1e300;
    double newTableMs = 1e300;
    double sameTableMs = 1e300;
    std::size_t memoryBytes = 0;
    for (int run = 0; run < kRuns; ++run) {
        const Stopwatch scan;
        counts = ScanWithMemchr(file.text);
        scanMs = std::min(scanMs, scan.Milliseconds());
        {
            qordale::SongTable table;
            const Stopwatch parse;
            summary = qordale::ParseSongText(file.text, table);
            newTableMs = std::min(newTableMs, parse.Milliseconds());
            memoryBytes = table.MemoryBytes();
        }
        const Stopwatch parseAgain;
        qordale::ParseSongText(file.text, reused);
        sameTableMs = std::min(sameTableMs, parseAgain.Milliseconds());
    }
    if (summary.records != file.records || summary.skippedLines != file.shortLines) {
        std::fprintf(stderr, "parse gave %d records and %zu skipped lines, expected %d and %zu\n",
                     summary.records, summary.skippedLines, file.records, file.shortLines);
        return 1;
    }
    const double newTableRatio = newTableMs / scanMs;
    const double memoryRatio =
        static_cast<double>(memoryBytes) / static_cast<double>(file.text.size());
    std::printf("memchr scan:       %8.2f ms (%zu line breaks, %zu separators)\n", scanMs,
                counts.lineBreaks, counts.separators);
    std::printf("parse, new table:  %8.2f ms, %.2f x the scan (target 3.0: %s)\n", newTableMs,
                newTableRatio, Verdict(newTableRatio <= 3.0));
    std::printf("parse, same table: %8.2f ms, %.2f x the scan\n", sameTableMs,
                sameTableMs / scanMs);
    std::printf("table:             %zu bytes, %.2f x the file (target 1.5: %s)\n", memoryBytes,
                memoryRatio, Verdict(memoryRatio <= 1.5));

    const int pickRows = 1000000;
    const int pickCount = pickRows / 2;
    qordale::SongTable pickTable;
    for (int i = 0; i < pickRows; ++i) pickTable.AppendRow();
    std::mt19937_64 random(std::random_device{}());
    double pickMs = 1e300;
    for (int run = 0; run < kRuns; ++run) {
        pickTable.SetAllChecked(0);
        const Stopwatch pick;
        qordale::PickRandomRows(pickTable, pickCount, random);
        pickMs = std::min(pickMs, pick.Milliseconds());
    }
    int checked = 0;
    for (int r = 0; r < pickRows; ++r) checked += pickTable.GetRowChecked(r);
    std::printf("pick:              %8.2f ms for %d of %d rows, %d checked (target 100 ms: %s)\n",
                pickMs, pickCount, pickRows, checked, Verdict(pickMs < 100.0));
    return 0;
}
