#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "SongTable.h"

namespace qordale {

// What the user did to change marks, as one step to take back.
enum class MarkStepKind {
    kCheckShown,      // 全选
    kClearShown,      // 全选 cleared
    kInvertShown,     // 反向勾选
    kCheckRows,       // the list's menu: check the selected songs
    kClearRows,       // the list's menu: clear the selected songs
    kToggleClicked,   // a click on a row's check box
    kToggleSelected,  // Space on the selected songs
    kPick,            // the random pick
    kCheckByCodes,    // checked by a code list
    kClearByCodes,    // cleared by a code list
    kCheckPasted,     // checked by the codes on the clipboard
};

// The rows whose mark a step flipped. A mark is one bit, so flipping the same rows again
// takes the step back, and doing so once more does it again. Kept as a sorted list while
// that is smaller, as one bit per row of the table otherwise: never more than a bit a song.
class FlippedRows {
  public:
    // The rows whose marks differ between `before` and `after`, the marks of one table
    // (one per row, 0 or 1) before and after a change.
    static FlippedRows Between(std::span<const std::uint8_t> before,
                               std::span<const std::uint8_t> after);

    int Count() const { return count_; }
    bool Empty() const { return count_ == 0; }
    std::size_t MemoryBytes() const;
    // The rows in ascending order.
    std::vector<int> Rows() const;
    bool Contains(int row) const;
    void FlipIn(SongTable& table) const;

  private:
    std::vector<int> listed_;          // when the rows are few
    std::vector<std::uint64_t> bits_;  // otherwise: bit r % 64 of word r / 64 is row r
    int count_ = 0;
};

struct MarkStep {
    MarkStepKind kind;
    FlippedRows rows;
};

// The steps that can be taken back, the last one first, and those taken back that can be
// done again, for one table: every change of its marks must be recorded here, or the
// history started anew, for the flips to give back the marks as they were.
class MarkHistory {
  public:
    static constexpr std::size_t kMaxSteps = 100;

    // A step that changed no mark is none; any other drops what could have been done again,
    // and the oldest step beyond kMaxSteps.
    void Record(MarkStepKind kind, FlippedRows rows);
    void Clear();

    const MarkStep* NextUndo() const { return done_ > 0 ? &steps_[done_ - 1] : nullptr; }
    const MarkStep* NextRedo() const { return done_ < steps_.size() ? &steps_[done_] : nullptr; }
    std::size_t UndoCount() const { return done_; }
    std::size_t RedoCount() const { return steps_.size() - done_; }
    // Take the next step back, or do it again, in `table`; false when there is none.
    bool Undo(SongTable& table);
    bool Redo(SongTable& table);
    std::size_t MemoryBytes() const;

  private:
    std::deque<MarkStep> steps_;
    std::size_t done_ = 0;  // steps_[0, done_) are done, the rest taken back
};

}  // namespace qordale
