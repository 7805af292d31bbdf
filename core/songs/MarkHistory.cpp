/*
 * Keeps mark changes as sets of flipped rows, so one set serves both directions: flipping it again
 * takes the change back. Between compares the marks before and after a change, and Record stores
 * the result without touching the table. Undo and Redo move done_, the boundary between steps in
 * effect and steps undone, and flip the step it crosses. Marks changed without a Record or Clear
 * would make later flips give wrong marks.
 */
#include "MarkHistory.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <utility>

namespace qordale {

namespace {

// The low bits of eight bytes of 0 or 1 as the bits of one byte, byte k in bit k: the
// multiplier gathers each byte's bit into the top byte, where no two of them meet.
std::uint64_t GatherBits(std::uint64_t eightMarks) {
    // Byte k's bit, at 8k, is moved to 56 + k by the multiplier's bit 56 - 7k, so marks in bytes 0
    // and 3 give 9.
    return (eightMarks * 0x0102040810204080u) >> 56;
}

void AppendSetBits(std::span<const std::uint64_t> bits, std::vector<int>& rows) {
    for (std::size_t word = 0; word < bits.size(); ++word) {
        for (std::uint64_t left = bits[word]; left != 0; left &= left - 1)
            rows.push_back(static_cast<int>(word * 64) + std::countr_zero(left));
    }
}

}  // namespace

// A million marks are compared eight at a time, in well under a millisecond.
FlippedRows FlippedRows::Between(std::span<const std::uint8_t> before,
                                 std::span<const std::uint8_t> after) {
    assert(before.size() == after.size());
    const std::size_t rows = before.size();
    FlippedRows flipped;
    std::vector<std::uint64_t> bits((rows + 63) / 64);
    std::size_t row = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; row + 8 <= rows; row += 8) {
            std::uint64_t was, is;
            std::memcpy(&was, before.data() + row, 8);
            std::memcpy(&is, after.data() + row, 8);
            // Since row is a multiple of 8, the shift is at most 56 and the eight bits stay within
            // one word: row 72 goes to word 1, shifted by 8.
            bits[row / 64] |= GatherBits(was ^ is) << (row % 64);
        }
    }
    for (; row < rows; ++row) {
        bits[row / 64] |= std::uint64_t{static_cast<std::uint8_t>(before[row] ^ after[row])}
                          << (row % 64);
    }
    std::size_t count = 0;
    for (std::uint64_t word : bits) count += static_cast<std::size_t>(std::popcount(word));
    flipped.count_ = static_cast<int>(count);
    // A listed row costs 32 bits, a row of the bitset one.
    if (count * 32 <= rows) {
        // Of 6400 rows, up to 200 flips are listed and 201 take the bitset. Zero flips land here
        // too, so an empty bits_ means the list is in use.
        flipped.listed_.reserve(count);
        AppendSetBits(bits, flipped.listed_);
    } else {
        flipped.bits_ = std::move(bits);
    }
    return flipped;
}

std::size_t FlippedRows::MemoryBytes() const {
    return listed_.capacity() * sizeof(int) + bits_.capacity() * sizeof(std::uint64_t);
}

std::vector<int> FlippedRows::Rows() const {
    if (bits_.empty())
        return listed_;
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(count_));
    AppendSetBits(bits_, rows);
    return rows;
}

bool FlippedRows::Contains(int row) const {
    if (row < 0)
        return false;
    if (bits_.empty())
        return std::binary_search(listed_.begin(), listed_.end(), row);
    const auto at = static_cast<std::size_t>(row);
    // The last word can reach past the final row, but those bits were never set.
    return at / 64 < bits_.size() && (bits_[at / 64] >> (at % 64) & 1) != 0;
}

void FlippedRows::FlipIn(SongTable& table) const {
    if (bits_.empty()) {
        table.FlipMarks(std::span<const int>(listed_));
    } else {
        table.FlipMarks(std::span<const std::uint64_t>(bits_));
    }
}

void MarkHistory::Record(MarkStepKind kind, FlippedRows rows) {
    if (rows.Empty())
        return;
    // Steps from done_ on were undone, and their flips assume marks that this change has replaced.
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_), steps_.end());
    if (steps_.size() == kMaxSteps)
        steps_.pop_front();
    steps_.push_back({kind, std::move(rows)});
    done_ = steps_.size();
}

void MarkHistory::Clear() {
    steps_.clear();
    done_ = 0;
}

bool MarkHistory::Undo(SongTable& table) {
    if (done_ == 0)
        return false;
    steps_[--done_].rows.FlipIn(table);
    return true;
}

bool MarkHistory::Redo(SongTable& table) {
    if (done_ == steps_.size())
        return false;
    steps_[done_++].rows.FlipIn(table);
    return true;
}

std::size_t MarkHistory::MemoryBytes() const {
    std::size_t bytes = 0;
    for (const MarkStep& step : steps_) bytes += sizeof step + step.rows.MemoryBytes();
    return bytes;
}

}  // namespace qordale
