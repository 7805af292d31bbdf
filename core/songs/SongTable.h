#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "TrivialBuffer.h"

namespace qordale {

inline constexpr int kSongColumnCount = 5;
// The columns in the order of the list and of the records' cells.
inline constexpr int kCodeColumn = 0;
inline constexpr int kTitleColumn = 1;
inline constexpr int kSingerColumn = 2;
inline constexpr int kCategoryColumn = 3;
inline constexpr int kLanguageColumn = 4;

// The columns' names in GBK, the one copy of them: the list's header, the find window's
// scopes and the detail exports' header row all give these. 编码, 歌名, 歌手, 类别, 语种.
inline constexpr std::array<std::string_view, kSongColumnCount> kSongColumnNamesGbk = {
    "\xb1\xe0\xc2\xeb", "\xb8\xe8\xc3\xfb", "\xb8\xe8\xca\xd6", "\xc0\xe0\xb1\xf0",
    "\xd3\xef\xd6\xd6"};

// Analyze ends every cell with CR LF, the line break the code export relies on.
inline constexpr std::string_view kCellEnd = "\r\n";

// A cell's text without that CR LF, as the list shows it, the find looks at it and the detail
// exports write it.
inline std::string_view CellContent(std::string_view cell) {
    if (cell.ends_with(kCellEnd))
        cell.remove_suffix(kCellEnd.size());
    return cell;
}

// The song list's rows: five cells of GBK bytes each, kept exactly, and a check mark.
// Cells live in one byte arena so that a million rows cost a few allocations, not five
// million. Indexes outside the table are ignored, never trusted.
class SongTable {
  public:
    using Cells = std::array<std::string_view, kSongColumnCount>;
    // Offsets are 32-bit, which bounds the arena; a 32-bit process could not hold more anyway.
    static constexpr std::size_t kMaxArenaBytes = std::numeric_limits<std::uint32_t>::max();
    static constexpr std::size_t kMaxRows =
        static_cast<std::size_t>(std::numeric_limits<int>::max());
    struct CellRef {
        std::uint32_t offset = 0;  // into the arena
        std::uint32_t length = 0;
    };
    // The table's buffers, for a parser that fills a whole table in place: kSongColumnCount
    // cells per row, one check byte per row, every cell inside the arena.
    struct Storage {
        TrivialBuffer<char> arena;
        TrivialBuffer<CellRef> cells;
        TrivialBuffer<std::uint8_t> checked;
    };

    int AppendRow();  // index of the new row, or -1 when the table is full
    void SetCellText(int row, int column, std::string_view text);
    std::string_view GetCellText(int row, int column) const;
    int GetRowCount() const { return static_cast<int>(checked_.size()); }
    int GetColumnCount() const { return kSongColumnCount; }
    void SetRowChecked(int row, int state);
    int GetRowChecked(int row) const;
    // Kept up to date by every change, so showing it never walks the rows.
    int CheckedCount() const { return checkedCount_; }

    void SetAllChecked(int state);
    // Checks many rows in one pass without a call or a branch per row: Check(row, 1) checks
    // it, Check(row, 0) leaves it as it was. The count follows when the pass ends.
    class CheckingPass {
      public:
        explicit CheckingPass(SongTable& table) : table_(table), marks_(table.checked_.data()) {}
        ~CheckingPass() { table_.checkedCount_ += static_cast<int>(added_); }
        CheckingPass(const CheckingPass&) = delete;
        CheckingPass& operator=(const CheckingPass&) = delete;
        void Check(std::size_t row, std::uint8_t take) {
            const std::uint8_t mark = marks_[row];  // 0 or 1
            marks_[row] = mark | take;
            added_ += take & (mark ^ 1);
        }

      private:
        SongTable& table_;
        std::uint8_t* marks_;
        std::size_t added_ = 0;
    };
    // Every row's mark, 0 or 1, in row order.
    std::span<const std::uint8_t> Marks() const { return {checked_.data(), checked_.size()}; }
    // Flips the mark of every row whose bit is set, bit r % 64 of word r / 64 standing for
    // row r; bits beyond the last row are ignored.
    void FlipMarks(std::span<const std::uint64_t> rowBits);
    // Flips the mark of each listed row (each listed once); rows outside the table are ignored.
    void FlipMarks(std::span<const int> rows);

    // Appends a row whose cells are the given texts, each followed by `suffix`.
    // False (and nothing appended) when the table cannot grow any further.
    bool AppendRecord(const Cells& cells, std::string_view suffix);
    void Clear();
    void Reserve(std::size_t rows, std::size_t bytes);
    void ShrinkToFit();
    std::size_t MemoryBytes() const;
    // Hands the buffers over, capacity and all, leaving the table empty; Adopt takes them
    // back. Refilling them in place spares a million-row parse its allocation.
    Storage TakeStorage();
    void AdoptStorage(Storage storage);

    // Every cell's bytes in the order they were stored; GetCellText's views point into it.
    // A cell rewritten by SetCellText leaves its old bytes behind, unreferenced.
    std::string_view CellBytes() const { return {arena_.data(), arena_.size()}; }
    // Changes with every change of a cell or of the row count (not of a check mark), to a
    // value no other content of any table had, so that what is derived from the cells can
    // tell when it is out of date. A copy shares its original's revision until it changes.
    std::uint64_t Revision() const { return revision_; }

  private:
    void RecountChecked();
    bool Contains(int row, int column) const;
    bool CanStore(std::size_t moreBytes) const;
    bool AppendCopiesOf(const Cells& texts, std::string_view suffix);

    TrivialBuffer<char> arena_;
    TrivialBuffer<CellRef> cells_;  // kSongColumnCount per row
    TrivialBuffer<std::uint8_t> checked_;
    int checkedCount_ = 0;
    std::uint64_t revision_ = 0;
};

}  // namespace qordale
