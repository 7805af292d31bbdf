#include "RecordParser.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "RecordParserLines.h"

namespace qordale {

namespace {

using parser::RecordCounter;
using parser::RecordWriter;
using CellRef = SongTable::CellRef;

constexpr std::size_t kArenaLimit = SongTable::kMaxArenaBytes;
constexpr std::size_t kRowLimit = SongTable::kMaxRows;
constexpr std::size_t kTypicalLineBytes = 48;
constexpr int kMostThreads = 8;  // more only wait for memory
constexpr std::size_t kLeastBytesPerThread = 1 << 20;

template <class Sink>
void Split(FieldSplit split, const char* begin, const char* end, Sink& sink) {
    if (split == FieldSplit::Sse2) {
        parser::SplitLinesSse2(begin, end, sink);
    } else {
        parser::SplitLinesScalar(begin, end, sink);
    }
}

// Gives the table its storage back however the parse ends, so that it is never left without.
class StorageLoan {
  public:
    explicit StorageLoan(SongTable& table) : table_(table), storage(table.TakeStorage()) {}
    ~StorageLoan() { table_.AdoptStorage(std::move(storage)); }
    StorageLoan(const StorageLoan&) = delete;
    StorageLoan& operator=(const StorageLoan&) = delete;

  private:
    SongTable& table_;

  public:
    SongTable::Storage storage;
};

// Sets the buffers' sizes to what a writer has filled in place.
void Settle(SongTable::Storage& storage, const RecordWriter& writer) {
    storage.arena.extend(writer.Used() - storage.arena.size());
    storage.cells.extend(static_cast<std::size_t>(writer.NextCell() - storage.cells.end()));
}

void AddUncheckedRows(SongTable::Storage& storage) {
    const std::size_t rows = storage.cells.size() / kSongColumnCount;
    if (rows > storage.checked.size()) {
        const std::size_t more = rows - storage.checked.size();
        std::memset(storage.checked.extend(more), 0, more);
    }
}

// One thread's parse, when the size of the table is not known in advance: the arena is
// reserved at the text's size, which no table outgrows (a record's cells never outgrow its
// line: the eight separators it drops are longer than the five CR LF it adds), and the
// cells at a guess from a typical line, grown when needed.
struct GrowingWrite {
    SongTable::Storage& storage;

    static bool Grow(void* context, RecordWriter& writer, std::size_t bytes) {
        SongTable::Storage& storage = static_cast<GrowingWrite*>(context)->storage;
        Settle(storage, writer);
        if (bytes > kArenaLimit - storage.arena.size() ||
            storage.cells.size() / kSongColumnCount >= kRowLimit) {
            return false;
        }
        storage.arena.reserve(std::max(storage.arena.size() + bytes, storage.arena.capacity()));
        if (storage.cells.capacity() - storage.cells.size() < kSongColumnCount)
            storage.cells.reserve(storage.cells.capacity() * 2 + kSongColumnCount);
        writer.Rebase(storage.arena.data(), std::min(storage.arena.capacity(), kArenaLimit),
                      storage.cells.end(), storage.cells.data() + storage.cells.capacity());
        return true;
    }
};

SongTextSummary Summarize(const parser::LineTally& tally, bool tableFull) {
    SongTextSummary summary;
    summary.records = static_cast<int>(tally.records);
    summary.skippedLines = tally.skippedLines;
    summary.firstSkippedLine = tally.firstSkippedLine;
    summary.tableFull = tableFull;
    return summary;
}

SongTextSummary ParseOnOneThread(std::string_view text, SongTable::Storage& storage,
                                 FieldSplit split) {
    storage.arena.reserve(std::min(text.size(), kArenaLimit));
    storage.cells.reserve(std::min(text.size() / kTypicalLineBytes + 1, kRowLimit) *
                          kSongColumnCount);
    const char* const end = text.data() + text.size();
    RecordWriter writer(storage.arena.data(), 0, std::min(storage.arena.capacity(), kArenaLimit),
                        storage.cells.data(), storage.cells.data() + storage.cells.capacity(), end);
    GrowingWrite growing{storage};
    writer.SetGrow(&GrowingWrite::Grow, &growing);
    Split(split, text.data(), end, writer);
    Settle(storage, writer);
    AddUncheckedRows(storage);
    return Summarize(writer.tally, writer.tableFull);
}

// Cuts the text into about `count` pieces of whole lines: the offsets where they start,
// and the text's size.
std::vector<std::size_t> CutAtLineEnds(std::string_view text, int count) {
    std::vector<std::size_t> starts{0};
    for (int piece = 1; piece < count; ++piece) {
        const std::size_t aim =
            text.size() / static_cast<std::size_t>(count) * static_cast<std::size_t>(piece);
        const std::size_t at = text.find("\r\n", std::max(aim, starts.back() + 1) - 1);
        if (at == std::string_view::npos || at + 2 >= text.size())
            break;
        starts.push_back(at + 2);
    }
    starts.push_back(text.size());
    return starts;
}

// Runs work(0) .. work(count - 1), the first on this thread. Where no thread can be
// started, this thread does the rest.
template <class Work>
void RunOnThreads(int count, const Work& work) {
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(count));
    int started = 1;
    try {
        for (; started < count; ++started) threads.emplace_back(work, started);
    } catch (const std::system_error&) {
    }
    for (int piece = started; piece < count; ++piece) work(piece);
    work(0);
    for (std::thread& thread : threads) thread.join();
}

// Two passes over pieces of the text on several threads: the first counts each piece's
// records and bytes, so that the second writes every piece straight to its final place.
SongTextSummary ParseOnThreads(std::string_view text, SongTable::Storage& storage, FieldSplit split,
                               const std::vector<std::size_t>& starts) {
    const int pieces = static_cast<int>(starts.size()) - 1;
    const char* const end = text.data() + text.size();
    std::vector<RecordCounter> counters(static_cast<std::size_t>(pieces));
    // Each thread counts and writes in a sink of its own: sinks side by side in one cache
    // line would have the threads wait on each other at every line.
    RunOnThreads(pieces, [&](int piece) {
        RecordCounter counter;
        Split(split, text.data() + starts[piece], text.data() + starts[piece + 1], counter);
        counters[static_cast<std::size_t>(piece)] = counter;
    });

    std::size_t rows = 0;
    std::size_t bytes = 0;
    for (const RecordCounter& counter : counters) {
        rows += counter.tally.records;
        bytes += counter.arenaBytes;
    }
    if (bytes > kArenaLimit || rows > kRowLimit)
        return ParseOnOneThread(text, storage, split);  // it knows where to stop
    storage.arena.reserve(bytes);
    storage.cells.reserve(rows * kSongColumnCount);
    char* const arena = storage.arena.extend(bytes);
    CellRef* const cells = storage.cells.extend(rows * kSongColumnCount);
    AddUncheckedRows(storage);

    SongTextSummary summary;
    std::vector<RecordWriter> writers;
    writers.reserve(static_cast<std::size_t>(pieces));
    std::size_t linesBefore = 0;
    std::size_t arenaAt = 0;
    std::size_t rowAt = 0;
    for (const RecordCounter& counter : counters) {
        const std::size_t arenaEnd = arenaAt + counter.arenaBytes;
        const std::size_t rowEnd = rowAt + counter.tally.records;
        writers.emplace_back(arena, arenaAt, arenaEnd, cells + rowAt * kSongColumnCount,
                             cells + rowEnd * kSongColumnCount, end);
        const parser::LineTally& tally = counter.tally;
        if (summary.skippedLines == 0 && tally.skippedLines > 0)
            summary.firstSkippedLine = linesBefore + tally.firstSkippedLine;
        summary.skippedLines += tally.skippedLines;
        linesBefore += tally.lines;
        arenaAt = arenaEnd;
        rowAt = rowEnd;
    }
    RunOnThreads(pieces, [&](int piece) {
        RecordWriter writer = writers[static_cast<std::size_t>(piece)];
        Split(split, text.data() + starts[piece], text.data() + starts[piece + 1], writer);
        writers[static_cast<std::size_t>(piece)] = writer;
    });
    for (std::size_t piece = 0; piece < writers.size(); ++piece) {
        assert(writers[piece].tally.records == counters[piece].tally.records);
        assert(!writers[piece].tableFull);
    }
    summary.records = static_cast<int>(rows);
    return summary;
}

}  // namespace

bool CpuHasSse2() {
    static const bool has = parser::CpuHasSse2();
    return has;
}

ParseMethod FastestParseMethod() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return {CpuHasSse2() ? FieldSplit::Sse2 : FieldSplit::Scalar,
            std::clamp(cores, 1, kMostThreads), kLeastBytesPerThread};
}

SongTextSummary ParseSongText(std::string_view text, SongTable& table) {
    return ParseSongText(text, table, FastestParseMethod());
}

SongTextSummary ParseSongText(std::string_view text, SongTable& table, const ParseMethod& method) {
    const FieldSplit split =
        method.split == FieldSplit::Sse2 && CpuHasSse2() ? FieldSplit::Sse2 : FieldSplit::Scalar;
    StorageLoan loan(table);
    SongTable::Storage& storage = loan.storage;
    storage.arena.clear();
    storage.cells.clear();
    storage.checked.clear();

    const std::size_t perThread = std::max<std::size_t>(method.minBytesPerThread, 1);
    const auto pieces = static_cast<int>(
        std::min<std::size_t>(static_cast<std::size_t>(std::max(method.threads, 1)),
                              std::max<std::size_t>(text.size() / perThread, 1)));
    const std::vector<std::size_t> starts =
        pieces > 1 ? CutAtLineEnds(text, pieces) : std::vector<std::size_t>{};
    SongTextSummary summary = starts.size() > 2 ? ParseOnThreads(text, storage, split, starts)
                                                : ParseOnOneThread(text, storage, split);
    storage.arena.shrink_to_fit();
    storage.cells.shrink_to_fit();
    storage.checked.shrink_to_fit();
    return summary;
}

}  // namespace qordale
