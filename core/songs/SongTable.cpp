#include "SongTable.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cassert>
#include <cstring>
#include <limits>
#include <string>

namespace qordale {

namespace {
constexpr std::size_t kArenaLimit = SongTable::kMaxArenaBytes;
constexpr std::size_t kRowLimit = SongTable::kMaxRows;

// The eight bits of `bits` as eight bytes of 0 or 1, bit k in byte k: each byte keeps its own
// bit of the copies, and adding 0x7F carries it into the byte's top bit.
std::uint64_t SpreadBits(std::uint64_t bits) {
    const std::uint64_t own = (bits * 0x0101010101010101u) & 0x8040201008040201u;
    return ((own + 0x7F7F7F7F7F7F7F7Fu) >> 7) & 0x0101010101010101u;
}

// The sum of eight bytes of 0 or 1: the multiplier adds them all into the top byte.
std::size_t ByteSum(std::uint64_t zeroesAndOnes) {
    return static_cast<std::size_t>((zeroesAndOnes * 0x0101010101010101u) >> 56);
}

// Drawn from one counter for all tables, so that a revision names one content: a table
// assigned over another never shows a revision the old content had.
std::uint64_t NextRevision() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}
}  // namespace

bool SongTable::Contains(int row, int column) const {
    return row >= 0 && row < GetRowCount() && column >= 0 && column < kSongColumnCount;
}

bool SongTable::CanStore(std::size_t moreBytes) const {
    return moreBytes <= kArenaLimit - arena_.size();
}

int SongTable::AppendRow() {
    if (checked_.size() >= kRowLimit)
        return -1;
    cells_.resize(cells_.size() + kSongColumnCount);
    checked_.push_back(0);
    revision_ = NextRevision();
    return GetRowCount() - 1;
}

void SongTable::SetCellText(int row, int column, std::string_view text) {
    if (!Contains(row, column) || !CanStore(text.size()))
        return;
    if (!text.empty() && arena_.Holds(text.data())) {
        SetCellText(row, column, std::string(text));  // growing may move the arena under it
        return;
    }
    // The old bytes stay in the arena unreferenced: cells are rewritten rarely (only
    // single edits), while whole lists are rebuilt with Clear and AppendRecord.
    CellRef& cell = cells_[static_cast<std::size_t>(row) * kSongColumnCount + column];
    cell.offset = static_cast<std::uint32_t>(arena_.size());
    cell.length = static_cast<std::uint32_t>(text.size());
    arena_.append(text.data(), text.size());
    revision_ = NextRevision();
}

std::string_view SongTable::GetCellText(int row, int column) const {
    if (!Contains(row, column))
        return {};
    const CellRef& cell = cells_[static_cast<std::size_t>(row) * kSongColumnCount + column];
    if (cell.length == 0)
        return {};
    return {arena_.data() + cell.offset, cell.length};
}

void SongTable::SetRowChecked(int row, int state) {
    if (!Contains(row, 0))
        return;
    std::uint8_t& mark = checked_[static_cast<std::size_t>(row)];
    const std::uint8_t wanted = state == 1 ? 1 : 0;
    checkedCount_ += wanted - mark;
    mark = wanted;
}

int SongTable::GetRowChecked(int row) const {
    return Contains(row, 0) ? checked_[static_cast<std::size_t>(row)] : 0;
}

void SongTable::SetAllChecked(int state) {
    std::fill(checked_.begin(), checked_.end(), state == 1 ? 1 : 0);
    checkedCount_ = state == 1 ? GetRowCount() : 0;
}

// Flipping a million marks one by one costs milliseconds; eight at a time, a fraction.
void SongTable::FlipMarks(std::span<const std::uint64_t> rowBits) {
    const std::size_t rows = checked_.size();
    std::uint8_t* marks = checked_.data();
    std::size_t flipped = 0;
    std::size_t cleared = 0;
    for (std::size_t word = 0; word < rowBits.size() && word * 64 < rows; ++word) {
        for (std::size_t byte = 0; byte < 8; ++byte) {
            const std::uint64_t bits = (rowBits[word] >> (byte * 8)) & 0xFF;
            const std::size_t first = word * 64 + byte * 8;
            if (bits == 0 || first >= rows)
                continue;
            if (std::endian::native == std::endian::little && first + 8 <= rows) {
                const std::uint64_t flips = SpreadBits(bits);
                std::uint64_t eight;
                std::memcpy(&eight, marks + first, 8);
                flipped += ByteSum(flips);
                cleared += ByteSum(flips & eight);
                eight ^= flips;
                std::memcpy(marks + first, &eight, 8);
                continue;
            }
            for (std::size_t bit = 0; bit < 8 && first + bit < rows; ++bit) {
                if ((bits >> bit) & 1) {
                    ++flipped;
                    cleared += marks[first + bit];
                    marks[first + bit] ^= 1;
                }
            }
        }
    }
    checkedCount_ += static_cast<int>(flipped) - 2 * static_cast<int>(cleared);
}

void SongTable::FlipMarks(std::span<const int> rows) {
    for (int row : rows) {
        if (Contains(row, 0))
            SetRowChecked(row, checked_[static_cast<std::size_t>(row)] ^ 1);
    }
}

bool SongTable::AppendRecord(const Cells& texts, std::string_view suffix) {
    std::size_t bytes = 0;
    for (std::string_view text : texts) bytes += text.size() + suffix.size();
    if (checked_.size() >= kRowLimit || !CanStore(bytes))
        return false;
    for (std::string_view text : texts) {
        if (!text.empty() && arena_.Holds(text.data()))
            return AppendCopiesOf(texts, suffix);
    }
    // One grow per record, not one per cell: a parse appends a million records.
    auto offset = static_cast<std::uint32_t>(arena_.size());
    char* out = arena_.extend(bytes);
    CellRef* cell = cells_.extend(kSongColumnCount);
    for (std::string_view text : texts) {
        const auto length = static_cast<std::uint32_t>(text.size() + suffix.size());
        *cell++ = {offset, length};
        offset += length;
        if (!text.empty())
            std::memcpy(out, text.data(), text.size());
        // A byte loop: the suffix is two bytes, shorter than a call to memcpy.
        for (std::size_t i = 0; i < suffix.size(); ++i) out[text.size() + i] = suffix[i];
        out += length;
    }
    checked_.push_back(0);
    revision_ = NextRevision();
    return true;
}

// Cells taken from this table: growing the arena may move them, so they are copied first.
bool SongTable::AppendCopiesOf(const Cells& texts, std::string_view suffix) {
    std::array<std::string, kSongColumnCount> copies;
    Cells views;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        copies[i] = texts[i];
        views[i] = copies[i];
    }
    return AppendRecord(views, suffix);
}

void SongTable::Clear() {
    arena_.clear();
    cells_.clear();
    checked_.clear();
    checkedCount_ = 0;
    revision_ = NextRevision();
}

void SongTable::Reserve(std::size_t rows, std::size_t bytes) {
    arena_.reserve(std::min(bytes, kArenaLimit));
    cells_.reserve(rows * kSongColumnCount);
    checked_.reserve(rows);
}

void SongTable::ShrinkToFit() {
    arena_.shrink_to_fit();
    cells_.shrink_to_fit();
    checked_.shrink_to_fit();
}

SongTable::Storage SongTable::TakeStorage() {
    Storage storage{std::move(arena_), std::move(cells_), std::move(checked_)};
    Clear();
    return storage;
}

void SongTable::AdoptStorage(Storage storage) {
    assert(storage.cells.size() == storage.checked.size() * kSongColumnCount);
    assert(storage.arena.size() <= kArenaLimit && storage.checked.size() <= kRowLimit);
    arena_ = std::move(storage.arena);
    cells_ = std::move(storage.cells);
    checked_ = std::move(storage.checked);
    RecountChecked();
}

void SongTable::RecountChecked() {
    checkedCount_ = static_cast<int>(std::count(checked_.begin(), checked_.end(), 1));
    revision_ = NextRevision();
}

std::size_t SongTable::MemoryBytes() const {
    return arena_.capacity() + cells_.capacity() * sizeof(CellRef) + checked_.capacity();
}

}  // namespace qordale
