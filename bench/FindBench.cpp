// Finding and sorting songs in a generated million-row table: the filter over all columns
// and the counts of the find window's value lists, each against a memchr scan of the same
// cell bytes measured in one run, and the column sorts. One "Love" in ten is written in
// full-width letters, which a find counts as ASCII ones.
// qordale_find_bench [line count]. Build with the bench preset.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "BenchTiming.h"
#include "Narrowing.h"
#include "RecordParser.h"
#include "SongFileGenerator.h"
#include "SongFilter.h"
#include "SongSort.h"
#include "TablePreparation.h"
#include "WorkerPool.h"

namespace {

using qordale::Stopwatch;
using qordale::Verdict;

constexpr int kRuns = 25;  // the best run counts: the machine may be busy with other work
// Times the memchr scan: a term of letters (and digits) is matched against the initials too.
constexpr double kTextTarget = 2.0;
constexpr double kInitialsTarget = 3.0;

struct Search {
    const char* label;
    const char* text;  // GBK
    double bestMs = 1e300;
    std::size_t shown = 0;
};

// Every tenth "Love" of the file in full-width letters.
void WriteSomeLoveFullWidth(std::string& text) {
    constexpr std::string_view kLove = "Love";
    constexpr std::string_view kFullWidthLove = "\xa3\xcc\xa3\xef\xa3\xf6\xa3\xe5";
    std::string out;
    out.reserve(text.size() + text.size() / 100);
    std::size_t copied = 0;
    int seen = 0;
    for (std::size_t at = text.find(kLove); at != std::string::npos;
         at = text.find(kLove, at + 1)) {
        if (++seen % 10 != 0)
            continue;
        out.append(text, copied, at - copied);
        out += kFullWidthLove;
        copied = at + kLove.size();
    }
    out.append(text, copied);
    text.swap(out);
}

// The least a search of the cells can do: read every byte once, looking for one that is not
// there.
std::size_t ScanWithMemchr(std::string_view bytes) {
    const void* found = std::memchr(bytes.data(), '\0', bytes.size());
    return found == nullptr
               ? bytes.size()
               : static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
}

// The same cut into one piece per worker, as the filter is on a large table: what its times
// are held against.
std::size_t ScanWithMemchrOnWorkers(std::string_view bytes) {
    const int pieces = qordale::WorkerCount();
    std::vector<std::size_t> found(static_cast<std::size_t>(pieces));
    qordale::RunInPieces(bytes.size(), pieces, [&](int piece, std::size_t from, std::size_t to) {
        found[static_cast<std::size_t>(piece)] = ScanWithMemchr(bytes.substr(from, to - from));
    });
    return std::accumulate(found.begin(), found.end(), std::size_t{0});
}

void BenchFilter(const qordale::SongTable& table, std::vector<Search>& searches) {
    const std::string_view bytes = table.CellBytes();
    double prepareMs = 1e300;
    for (int run = 0; run < 3; ++run) {
        qordale::SongFilter fresh;
        const Stopwatch prepare;
        fresh.Prepare(table);
        prepareMs = std::min(prepareMs, prepare.Milliseconds());
    }
    double scanMs = 1e300, workersScanMs = 1e300;
    std::size_t scanned = 0, workersScanned = 0;
    qordale::SongFilter filter;
    filter.Prepare(table);
    // A scan before every search, so that a slow spell of the machine (or a cache emptied
    // by the search before) hits both alike.
    for (int run = 0; run < kRuns; ++run) {
        for (Search& search : searches) {
            const Stopwatch scan;
            scanned = ScanWithMemchr(bytes);
            scanMs = std::min(scanMs, scan.Milliseconds());
            const Stopwatch workersScan;
            // Both results are printed: neither scan can be left out as unused.
            workersScanned = ScanWithMemchrOnWorkers(bytes);
            workersScanMs = std::min(workersScanMs, workersScan.Milliseconds());
            const qordale::SongQuery query(search.text, qordale::SearchScope::kAllColumns);
            const Stopwatch find;
            search.shown = filter.ShownRows(table, query).size();
            search.bestMs = std::min(search.bestMs, find.Milliseconds());
        }
    }
    std::printf("cells: %zu bytes (%.1f MiB) in %d rows\n", bytes.size(),
                static_cast<double>(bytes.size()) / (1024.0 * 1024.0), table.GetRowCount());
    std::printf(
        "memchr scan:        %8.2f ms (%zu bytes); on %d threads, as the filter: %.2f ms (%zu)\n",
        scanMs, scanned, qordale::WorkerCount(), workersScanMs, workersScanned);
    std::printf("filter preparation: %8.2f ms, once per table (row starts, first initials)\n",
                prepareMs);
    for (const Search& search : searches) {
        const double ratio = search.bestMs / workersScanMs;
        const qordale::SongQuery query(search.text, qordale::SearchScope::kAllColumns);
        const double target = query.Terms().at(0).initials ? kInitialsTarget : kTextTarget;
        std::printf(
            "filter %-24s %8.2f ms, %.2f x the scan on as many threads (target %.1f: %s), "
            "%.2f x one thread's, %zu shown\n",
            search.label, search.bestMs, ratio, target, Verdict(ratio <= target),
            search.bestMs / scanMs, search.shown);
    }
}

constexpr double kCountTarget = 2.0;  // times the memchr scan

// The generated singers are nearly all distinct; a venue's library has songs by about a
// hundred thousand of them. The same rows with the singers of the first 100,000 rows, spread
// over the rest, in a table of their own (no cell bytes left behind).
qordale::SongTable WithHundredThousandSingers(const qordale::SongTable& table) {
    qordale::SongTable fewer;
    const int rows = table.GetRowCount();
    const int singers = std::min(rows, 100000);
    for (int row = 0; row < rows; ++row) {
        qordale::SongTable::Cells cells;
        for (int column = 0; column < qordale::kSongColumnCount; ++column) {
            const int from = column == qordale::kSingerColumn
                                 ? static_cast<int>(static_cast<long long>(row) * 7919 % singers)
                                 : row;
            cells[static_cast<std::size_t>(column)] =
                qordale::CellContent(table.GetCellText(from, column));
        }
        fewer.AppendRecord(cells, "\r\n");
    }
    return fewer;
}

// One change of the narrowing (a language chosen, with two categories): the three lists
// counted anew, against the scan.
void BenchCounts(const char* label, const qordale::SongTable& table) {
    using namespace qordale;
    double prepareMs = 1e300;
    for (int run = 0; run < 3; ++run) {
        NarrowValues fresh;
        const Stopwatch prepare;
        fresh.Prepare(table);
        prepareMs = std::min(prepareMs, prepare.Milliseconds());
    }
    NarrowValues values;
    values.Prepare(table);
    Narrowing narrowing;
    narrowing.chosen[0] = {std::string(values.List(0).Text(values.List(0).GbkOrder()[1]))};
    narrowing.chosen[1] = {std::string(values.List(1).Text(0)),
                           std::string(values.List(1).Text(1))};
    const NarrowingMask mask(values, narrowing);
    double scanMs = 1e300, countMs = 1e300, asideMs = 1e300, listMs = 1e300;
    int counted = 0;
    std::size_t scanned = 0, listed = 0;
    for (int run = 0; run < kRuns; ++run) {
        const Stopwatch scan;
        scanned = ScanWithMemchr(table.CellBytes());
        scanMs = std::min(scanMs, scan.Milliseconds());
        const Stopwatch count;
        const NarrowTallies tallies = CountValues(values, mask, table.Marks(), nullptr);
        countMs = std::min(countMs, count.Milliseconds());
        const Stopwatch aside;
        const NarrowTallies inOnePiece = CountValues(values, mask, table.Marks(), nullptr, true);
        asideMs = std::min(asideMs, aside.Milliseconds());
        if (inOnePiece[2].total.songs != tallies[2].total.songs)
            std::printf("  counted in one piece, the totals differ\n");
        const Stopwatch list;
        listed = 0;
        for (int l = 0; l < kNarrowListCount; ++l) {
            listed += ListedValues(values.List(l), tallies[static_cast<std::size_t>(l)],
                                   mask.Chosen(l), ValueOrder::kByCount)
                          .size();
        }
        listMs = std::min(listMs, list.Milliseconds());
        counted = tallies[2].total.songs;
    }
    const double ratio = countMs / scanMs;
    std::printf("value lists, %s: %d languages, %d categories, %d singers\n", label,
                values.List(0).ValueCount(), values.List(1).ValueCount(),
                values.List(2).ValueCount());
    std::printf("  numbering the values: %8.2f ms, once per table\n", prepareMs);
    std::printf("  memchr scan:          %8.2f ms (%zu bytes)\n", scanMs, scanned);
    std::printf("  counting three lists: %8.2f ms, %.2f x the scan (target %.1f: %s), %d songs\n",
                countMs, ratio, kCountTarget, Verdict(ratio <= kCountTarget), counted);
    std::printf("  the same on one thread, as beside the song list's drawing: %.2f ms, %.2f x\n",
                asideMs, asideMs / scanMs);
    std::printf("  ordering them by count: %6.2f ms, %zu values listed\n", listMs, listed);
}

void BenchSort(const qordale::SongTable& table, const char* label, qordale::SortOrder order) {
    std::vector<int> rows(static_cast<std::size_t>(table.GetRowCount()));
    double bestMs = 1e300;
    for (int run = 0; run < 3; ++run) {
        std::iota(rows.begin(), rows.end(), 0);
        const Stopwatch sort;
        qordale::SortRows(table, rows, order);
        bestMs = std::min(bestMs, sort.Milliseconds());
    }
    std::printf("sort by %-22s %8.2f ms\n", label, bestMs);
}

// The background work after an Analyze, from its start to the last order, and what a header
// click then costs: every row taken from a worked-out order.
void BenchPreparation(const qordale::SongTable& table) {
    using qordale::SortDirection;
    double preparedMs = 1e300, ascendingMs = 1e300, descendingMs = 1e300;
    for (int run = 0; run < 3; ++run) {
        qordale::TablePreparation prepared(table);
        const Stopwatch whole;
        prepared.Start();
        prepared.Wait();
        preparedMs = std::min(preparedMs, whole.Milliseconds());
        const qordale::ColumnOrder& order = *prepared.Order(qordale::kTitleColumn);
        const Stopwatch ascending;
        order.Rows(SortDirection::kAscending, {});
        ascendingMs = std::min(ascendingMs, ascending.Milliseconds());
        const Stopwatch descending;
        order.Rows(SortDirection::kDescending, {});
        descendingMs = std::min(descendingMs, descending.Milliseconds());
    }
    std::printf("values and every column's order, in the background: %8.2f ms\n", preparedMs);
    std::printf("a worked-out order by title, every row: %6.2f ms, descending %6.2f ms\n",
                ascendingMs, descendingMs);
}

}  // namespace

int main(int argc, char** argv) {
    const int lineCount = argc > 1 ? std::atoi(argv[1]) : 1000000;
    qordale::GeneratedSongFile file = qordale::GenerateSongFile(lineCount, 20260101);
    WriteSomeLoveFullWidth(file.text);
    qordale::SongTable table;
    qordale::ParseSongText(file.text, table);

    std::vector<Search> searches = {
        {"\"zhou\" (one hanzi):", "\xd6\xdc"},
        {"\"ai ni\" (two hanzi):", "\xb0\xae\xc4\xe3"},
        {"\"love\":", "love"},
        {"\"zjl\" (initials):", "zjl"},
        {"\"a\" (one letter):", "a"},
        {"\"lnb\" (word initials):", "lnb"},
        {"\"lq1990\" (and digits):", "lq1990"},
        {"\"2002nddycx\":", "2002nddycx"},
        {"\"love\", full-width:", "\xa3\xec\xa3\xef\xa3\xf6\xa3\xe5"},
        {"\"2026\" (digits):", "2026"},
        {"\"1\" (one digit):", "1"},
        {"\"zhou guoyu\" (2 terms):", "\xd6\xdc \xb9\xfa\xd3\xef"},
        {"\"liuxing\" (category):", "\xc1\xf7\xd0\xd0"},
    };
    BenchFilter(table, searches);
    BenchCounts("generated singers", table);
    BenchCounts("100,000 singers", WithHundredThousandSingers(table));

    using qordale::SortDirection;
    BenchSort(table, "title, ascending:", {qordale::kTitleColumn, SortDirection::kAscending});
    BenchSort(table, "title, descending:", {qordale::kTitleColumn, SortDirection::kDescending});
    BenchSort(table, "code, ascending:", {qordale::kCodeColumn, SortDirection::kAscending});
    BenchSort(table, "singer, ascending:", {qordale::kSingerColumn, SortDirection::kAscending});
    BenchSort(table, "category, ascending:", {qordale::kCategoryColumn, SortDirection::kAscending});
    BenchPreparation(table);
    return 0;
}
