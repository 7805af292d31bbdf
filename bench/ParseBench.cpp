// Song-file parse against a bare memchr scan of the same bytes, the table's memory, and a
// random pick: qordale_parse_bench [line count]. Build with the bench preset.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string_view>
#include <vector>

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

// The best of several runs: the least disturbed by the rest of the machine.
double BestMilliseconds(const std::function<void()>& prepare, const std::function<void()>& run) {
    double best = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

const char* Verdict(bool met) {
    return met ? "met" : "MISSED";
}

}  // namespace

int main(int argc, char** argv) {
    const int lineCount = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const qordale::GeneratedSongFile file = qordale::GenerateSongFile(lineCount, 20260101);
    const double megabytes = static_cast<double>(file.text.size()) / (1024.0 * 1024.0);
    std::printf("file: %d lines, %zu bytes (%.1f MiB), %d records, %zu short lines\n", lineCount,
                file.text.size(), megabytes, file.records, file.shortLines);

    ScanCounts counts;
    const double scanMs = BestMilliseconds([] {}, [&] { counts = ScanWithMemchr(file.text); });

    qordale::SongTable table;
    qordale::SongTextSummary summary;
    const double parseMs =
        BestMilliseconds([&] { table = qordale::SongTable(); },
                         [&] { summary = qordale::ParseSongText(file.text, table); });
    if (summary.records != file.records || summary.skippedLines != file.shortLines) {
        std::fprintf(stderr, "parse gave %d records and %zu skipped lines, expected %d and %zu\n",
                     summary.records, summary.skippedLines, file.records, file.shortLines);
        return 1;
    }
    const double parseRatio = parseMs / scanMs;
    const double memoryRatio =
        static_cast<double>(table.MemoryBytes()) / static_cast<double>(file.text.size());

    std::printf("memchr scan: %8.2f ms (%zu line breaks, %zu separators)\n", scanMs,
                counts.lineBreaks, counts.separators);
    std::printf("parse:       %8.2f ms, %.2f x the scan (target 3.0: %s)\n", parseMs, parseRatio,
                Verdict(parseRatio <= 3.0));
    std::printf("table:       %zu bytes, %.2f x the file (target 1.5: %s)\n", table.MemoryBytes(),
                memoryRatio, Verdict(memoryRatio <= 1.5));

    const int pickRows = 1000000;
    const int pickCount = pickRows / 2;
    qordale::SongTable pickTable;
    for (int i = 0; i < pickRows; ++i) pickTable.AppendRow();
    std::mt19937_64 random(std::random_device{}());
    const double pickMs =
        BestMilliseconds([&] { pickTable.SetAllChecked(0); },
                         [&] { qordale::PickRandomRows(pickTable, pickCount, random); });
    int checked = 0;
    for (int r = 0; r < pickRows; ++r) checked += pickTable.GetRowChecked(r);
    std::printf("pick:        %8.2f ms for %d of %d rows, %d checked (target 100 ms: %s)\n", pickMs,
                pickCount, pickRows, checked, Verdict(pickMs < 100.0));
    return 0;
}
