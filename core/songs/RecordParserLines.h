#pragma once

// Inside the record parser: the two ways of splitting lines into fields, and what they hand
// each line to. Both splitters take whole lines, [begin, end) with `end` the end of the text
// or just past a CR LF, so that pieces of one text can be split on several threads.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "SongTable.h"

namespace qordale::parser {

inline constexpr int kUsedFieldCount = 9;
using Fields = std::array<std::string_view, kUsedFieldCount>;

// A line's first `count` fields (at most nine: later ones are not looked at) go to
// sink.Line(fields, count), which returns false to stop the split there.
template <class Sink>
void SplitLinesScalar(const char* begin, const char* end, Sink& sink);
template <class Sink>
void SplitLinesSse2(const char* begin, const char* end, Sink& sink);

// What a line of the text comes to. Lines are counted from 1 within the piece.
struct LineTally {
    std::size_t lines = 0;
    std::size_t records = 0;
    std::size_t skippedLines = 0;
    std::size_t firstSkippedLine = 0;

    bool Take(int fieldCount) {
        ++lines;
        if (fieldCount >= kUsedFieldCount) {
            ++records;
            return true;
        }
        if (skippedLines++ == 0)
            firstSkippedLine = lines;
        return false;
    }
};

// Order of the cells: code, title, singer, category, language.
inline constexpr std::array<int, kSongColumnCount> kCellFields = {1, 3, 8, 6, 7};

inline std::size_t RecordBytes(const Fields& fields) {
    std::size_t bytes = kSongColumnCount * kCellEnd.size();
    for (int field : kCellFields) bytes += fields[field].size();
    return bytes;
}

// Keeps the fields of the first line and stops there: for a line looked at alone.
struct FirstLineFields {
    Fields fields;
    int count = 0;

    bool Line(const Fields& lineFields, int fieldCount) {
        fields = lineFields;
        count = fieldCount;
        return false;
    }
};

// First pass of a split over threads: how many records and arena bytes a piece makes.
struct RecordCounter {
    LineTally tally;
    std::size_t arenaBytes = 0;

    bool Line(const Fields& fields, int count) {
        if (tally.Take(count))
            arenaBytes += RecordBytes(fields);
        return true;
    }
};

// Writes records into storage sized for them: the arena from `used` up to `limit`, the
// cells from `cell`. Grow, when set, is called before a record that would not fit; it
// makes room or returns false to end the parse there.
class RecordWriter {
  public:
    using Grow = bool (*)(void* context, RecordWriter& writer, std::size_t bytes);

    RecordWriter(char* arena, std::size_t used, std::size_t limit, SongTable::CellRef* cell,
                 SongTable::CellRef* cellLimit, const char* textEnd)
        : arena_(arena),
          used_(used),
          limit_(limit),
          cell_(cell),
          cellLimit_(cellLimit),
          textEnd_(textEnd) {}

    void SetGrow(Grow grow, void* context) {
        grow_ = grow;
        growContext_ = context;
    }
    void Rebase(char* arena, std::size_t limit, SongTable::CellRef* cell,
                SongTable::CellRef* cellLimit) {
        arena_ = arena;
        limit_ = limit;
        cell_ = cell;
        cellLimit_ = cellLimit;
    }

    bool Line(const Fields& fields, int count) {
        if (!tally.Take(count))
            return true;
        const std::size_t bytes = RecordBytes(fields);
        if ((bytes > limit_ - used_ || cellLimit_ - cell_ < kSongColumnCount) &&
            (grow_ == nullptr || !grow_(growContext_, *this, bytes))) {
            --tally.records;
            tableFull = true;
            return false;
        }
        for (int field : kCellFields) Put(fields[field]);
        return true;
    }

    std::size_t Used() const { return used_; }
    SongTable::CellRef* NextCell() const { return cell_; }

    LineTally tally;
    bool tableFull = false;

  private:
    // Short fields, most of them, go as one fixed-size copy that the compiler inlines; the
    // bytes it writes past the cell are overwritten by the next one, and it never reaches
    // past the text or the arena's limit (another thread's part of it).
    void Put(std::string_view field) {
        constexpr std::size_t kBlock = 32;
        char* out = arena_ + used_;
        const std::size_t length = field.size();
        if (length <= kBlock && kBlock <= limit_ - used_ &&
            kBlock <= static_cast<std::size_t>(textEnd_ - field.data())) {
            std::memcpy(out, field.data(), kBlock);
        } else if (length > 0) {
            std::memcpy(out, field.data(), length);
        }
        out[length] = kCellEnd[0];
        out[length + 1] = kCellEnd[1];
        const auto cellLength = static_cast<std::uint32_t>(length + kCellEnd.size());
        *cell_++ = {static_cast<std::uint32_t>(used_), cellLength};
        used_ += cellLength;
    }

    char* arena_;
    std::size_t used_;
    std::size_t limit_;
    SongTable::CellRef* cell_;
    SongTable::CellRef* cellLimit_;
    const char* textEnd_;
    Grow grow_ = nullptr;
    void* growContext_ = nullptr;
};

}  // namespace qordale::parser
