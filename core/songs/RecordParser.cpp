#include "RecordParser.h"

#include <algorithm>
#include <cassert>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <vector>

#include "WorkerPool.h"
#include "RecordParserLines.h"

namespace qordale {

namespace {

using parser::RecordCounter;
using parser::RecordWriter;
using CellRef = SongTable::CellRef;

constexpr std::size_t kArenaLimit = SongTable::kMaxArenaBytes;
constexpr std::size_t kRowLimit = SongTable::kMaxRows;
constexpr std::size_t kTypicalLineBytes = 48;
constexpr std::size_t kLeastBytesPerPiece = 1 << 20;
// A few pieces per thread, taken in turn, let threads that start late or run slowly do less
// instead of finishing last.
constexpr std::size_t kPiecesPerThread = 4;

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

// Two passes over pieces of the text on several threads: the first counts each piece's
// records and bytes, so that the second writes every piece straight to its final place.
// The same threads do both: each takes pieces to count while there are any, and then pieces
// to write once the last count has sized the table. So no thread waits for a piece that
// nobody has taken.
class PiecesOnThreads {
  public:
    PiecesOnThreads(std::string_view text, SongTable::Storage& storage, FieldSplit split,
                    const std::vector<std::size_t>& starts)
        : text_(text),
          storage_(storage),
          split_(split),
          starts_(starts),
          pieces_(starts.size() - 1),
          counters_(pieces_) {
        writers_.reserve(pieces_);
    }

    // False when the table would outgrow its limits, and nothing was written.
    bool Run(int threads) {
        RunOnWorkers(threads, [this](int) { Work(); });
        if (failure_)
            std::rethrow_exception(failure_);
        for (std::size_t piece = 0; written_ && piece < pieces_; ++piece) {
            assert(writers_[piece].tally.records == counters_[piece].tally.records);
            assert(!writers_[piece].tableFull);
        }
        return written_;
    }
    const SongTextSummary& Summary() const { return summary_; }

  private:
    const char* Begin(std::size_t piece) const { return text_.data() + starts_[piece]; }
    const char* End(std::size_t piece) const { return text_.data() + starts_[piece + 1]; }

    void Work() {
        // Each thread counts and writes in a sink of its own: sinks side by side in one
        // cache line would have the threads wait on each other at every line.
        for (std::size_t piece; (piece = nextCount_++) < pieces_;) {
            RecordCounter counter;
            Split(split_, Begin(piece), End(piece), counter);
            counters_[piece] = counter;
            std::lock_guard<std::mutex> lock(mutex_);
            if (++counted_ == pieces_) {
                Prepare();
                ready_.notify_all();
            }
        }
        {
            std::unique_lock<std::mutex> lock(mutex_);
            ready_.wait(lock, [this] { return counted_ == pieces_; });
        }
        if (!written_)
            return;
        for (std::size_t piece; (piece = nextWrite_++) < pieces_;) {
            RecordWriter writer = writers_[piece];
            Split(split_, Begin(piece), End(piece), writer);
            writers_[piece] = writer;
        }
    }

    // Sizes the table from the counts and gives each piece its writer; on the thread that
    // counted last, under the lock.
    void Prepare() noexcept {
        std::size_t rows = 0;
        std::size_t bytes = 0;
        for (const RecordCounter& counter : counters_) {
            rows += counter.tally.records;
            bytes += counter.arenaBytes;
        }
        if (bytes > kArenaLimit || rows > kRowLimit)
            return;
        try {
            storage_.arena.reserve(bytes);
            storage_.cells.reserve(rows * kSongColumnCount);
            storage_.checked.reserve(rows);
        } catch (...) {
            failure_ = std::current_exception();
            return;
        }
        char* const arena = storage_.arena.extend(bytes);
        CellRef* const cells = storage_.cells.extend(rows * kSongColumnCount);
        AddUncheckedRows(storage_);
        std::size_t linesBefore = 0;
        std::size_t arenaAt = 0;
        std::size_t rowAt = 0;
        for (const RecordCounter& counter : counters_) {
            const std::size_t arenaEnd = arenaAt + counter.arenaBytes;
            const std::size_t rowEnd = rowAt + counter.tally.records;
            writers_.emplace_back(arena, arenaAt, arenaEnd, cells + rowAt * kSongColumnCount,
                                  cells + rowEnd * kSongColumnCount, text_.data() + text_.size());
            const parser::LineTally& tally = counter.tally;
            if (summary_.skippedLines == 0 && tally.skippedLines > 0)
                summary_.firstSkippedLine = linesBefore + tally.firstSkippedLine;
            summary_.skippedLines += tally.skippedLines;
            linesBefore += tally.lines;
            arenaAt = arenaEnd;
            rowAt = rowEnd;
        }
        summary_.records = static_cast<int>(rows);
        written_ = true;
    }

    std::string_view text_;
    SongTable::Storage& storage_;
    FieldSplit split_;
    const std::vector<std::size_t>& starts_;
    std::size_t pieces_;
    std::vector<RecordCounter> counters_;
    std::vector<RecordWriter> writers_;  // reserved, so that Prepare allocates nothing
    std::atomic<std::size_t> nextCount_{0};
    std::atomic<std::size_t> nextWrite_{0};
    std::mutex mutex_;
    std::condition_variable ready_;
    std::size_t counted_ = 0;
    bool written_ = false;
    std::exception_ptr failure_;
    SongTextSummary summary_;
};

SongTextSummary ParseOnThreads(std::string_view text, SongTable::Storage& storage, FieldSplit split,
                               const std::vector<std::size_t>& starts, int threads) {
    PiecesOnThreads pieces(text, storage, split, starts);
    if (!pieces.Run(threads))
        return ParseOnOneThread(text, storage, split);  // it knows where to stop
    return pieces.Summary();
}

}  // namespace

ParseMethod FastestParseMethod() {
    return {CpuHasSse2() ? FieldSplit::Sse2 : FieldSplit::Scalar, WorkerCount(),
            kLeastBytesPerPiece};
}

SongTextSummary ParseSongText(std::string_view text, SongTable& table) {
    return ParseSongText(text, table, FastestParseMethod());
}

std::optional<std::string_view> RecordCode(std::string_view line) {
    parser::FirstLineFields first;
    parser::SplitLinesScalar(line.data(), line.data() + line.size(), first);
    if (first.count < parser::kUsedFieldCount)
        return std::nullopt;
    return first.fields[parser::kCellFields[kCodeColumn]];
}

SongTextSummary ParseSongText(std::string_view text, SongTable& table, const ParseMethod& method) {
    const FieldSplit split =
        method.split == FieldSplit::Sse2 && CpuHasSse2() ? FieldSplit::Sse2 : FieldSplit::Scalar;
    StorageLoan loan(table);
    SongTable::Storage& storage = loan.storage;
    storage.arena.clear();
    storage.cells.clear();
    storage.checked.clear();

    const std::size_t threads = static_cast<std::size_t>(std::max(method.threads, 1));
    const std::size_t pieces = std::min(
        threads * kPiecesPerThread,
        std::max<std::size_t>(text.size() / std::max<std::size_t>(method.minBytesPerPiece, 1), 1));
    const std::vector<std::size_t> starts = threads > 1 && pieces > 1
                                                ? CutAtLineEnds(text, static_cast<int>(pieces))
                                                : std::vector<std::size_t>{};
    SongTextSummary summary = starts.size() > 2
                                  ? ParseOnThreads(text, storage, split, starts,
                                                   static_cast<int>(std::min(threads, pieces)))
                                  : ParseOnOneThread(text, storage, split);
    storage.arena.shrink_to_fit();
    storage.cells.shrink_to_fit();
    storage.checked.shrink_to_fit();
    return summary;
}

}  // namespace qordale
