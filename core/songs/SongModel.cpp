#include "SongModel.h"

#include <utility>
#include <vector>

#include "RandomPick.h"

namespace qordale {

void SongModel::Changed(const FlippedRows* flipped) {
    flipped_ = flipped;
    if (onChanged_)
        onChanged_();
    flipped_ = nullptr;
}

// A recount of a million songs takes as long as some tens of thousands of flips counted one
// by one.
void SongModel::MarksFlipped(const FlippedRows& flipped) {
    if (flipped.Count() <= table_.GetRowCount() / 16)
        shown.MarksFlipped(flipped.Rows());
    else
        shown.MarksChanged();
    Changed(&flipped);
}

// The marks before and after are compared, so that no rule has to say what it changed: a
// copy and a comparison of a million marks take about a millisecond. The change is given
// the marks as they were before it.
template <typename Change>
void SongModel::ChangeMarks(MarkStepKind kind, Change change) {
    const std::span<const std::uint8_t> marks = table_.Marks();
    const std::vector<std::uint8_t> before(marks.begin(), marks.end());
    change(std::span<const std::uint8_t>(before));
    FlippedRows flipped = FlippedRows::Between(before, table_.Marks());
    MarksFlipped(flipped);
    history_.Record(kind, std::move(flipped));
}

void SongModel::ShowAnew(std::optional<SongQuery> unfinished) {
    if (unfinished)
        shown.Update(std::move(*unfinished));
    else
        shown.Update();
}

SongTextSummary SongModel::Analyze() {
    history_.Clear();  // before the parse, which may want the memory
    std::optional<SongQuery> unfinished = finds.Stop();
    shown.StopPreparing();
    const SongTextSummary summary = ParseSongText(rawText.Bytes(), table_);
    analyzed_ = true;
    analyzedPath = loadedPath;
    ShowAnew(std::move(unfinished));
    Changed();
    return summary;
}

void SongModel::ReplaceSongs(SongTable table) {
    history_.Clear();
    std::optional<SongQuery> unfinished = finds.Stop();
    shown.StopPreparing();
    table_ = std::move(table);
    ShowAnew(std::move(unfinished));
    Changed();
}

void SongModel::MarkShown(int mark) {
    ChangeMarks(mark == 1 ? MarkStepKind::kCheckShown : MarkStepKind::kClearShown,
                [&](std::span<const std::uint8_t>) {
                    if (shown.Filtered()) {
                        for (int row : shown.Listed()) table_.SetRowChecked(row, mark);
                    } else {
                        table_.SetAllChecked(mark);
                    }
                });
}

void SongModel::InvertShown() {
    ChangeMarks(MarkStepKind::kInvertShown, [&](std::span<const std::uint8_t>) {
        const auto invert = [this](int row) {
            table_.SetRowChecked(row, table_.GetRowChecked(row) == 1 ? 0 : 1);
        };
        if (shown.Filtered()) {
            for (int row : shown.Listed()) invert(row);
        } else {
            for (int row = 0; row < table_.GetRowCount(); ++row) invert(row);
        }
    });
}

void SongModel::MarkRows(std::span<const int> rows, int mark) {
    MarkRows(rows, mark, mark == 1 ? MarkStepKind::kCheckRows : MarkStepKind::kClearRows);
}

void SongModel::MarkRows(std::span<const int> rows, int mark, MarkStepKind kind) {
    ChangeMarks(kind, [&](std::span<const std::uint8_t>) {
        for (int row : rows) table_.SetRowChecked(row, mark);
    });
}

// Each row takes the opposite of its mark before, so a row given twice is toggled once.
void SongModel::ToggleRows(std::span<const int> rows, MarkStepKind kind) {
    ChangeMarks(kind, [&](std::span<const std::uint8_t> before) {
        for (int row : rows) {
            if (row >= 0 && row < table_.GetRowCount())
                table_.SetRowChecked(row, before[static_cast<std::size_t>(row)] ^ 1);
        }
    });
}

std::optional<int> SongModel::CountedSongs() const {
    if (shown.Filtered())
        return shown.Count();
    if (analyzed_)
        return table_.GetRowCount();
    return std::nullopt;
}

void SongModel::PickShown(int count) {
    ChangeMarks(MarkStepKind::kPick, [&](std::span<const std::uint8_t>) {
        if (shown.Filtered()) {
            PickRandomRows(table_, shown.Listed(), count, random);
        } else {
            PickRandomRows(table_, count, random);
        }
    });
}

// The step stays in the history, taken back or done again: its rows outlive the notice.
bool SongModel::Undo() {
    const MarkStep* step = history_.NextUndo();
    if (!history_.Undo(table_))
        return false;
    MarksFlipped(step->rows);
    return true;
}

bool SongModel::Redo() {
    const MarkStep* step = history_.NextRedo();
    if (!history_.Redo(table_))
        return false;
    MarksFlipped(step->rows);
    return true;
}

}  // namespace qordale
