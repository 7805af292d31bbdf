#include "SongModel.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "RandomPick.h"

namespace qordale {

namespace {

// The rows of `rows` inside the table, each once.
std::vector<int> DistinctRows(std::span<const int> rows, int rowCount) {
    std::vector<int> distinct;
    distinct.reserve(rows.size());
    for (int row : rows) {
        if (row >= 0 && row < rowCount)
            distinct.push_back(row);
    }
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    return distinct;
}

}  // namespace

void SongModel::Changed() const {
    if (onChanged_)
        onChanged_();
}

SongTextSummary SongModel::Analyze() {
    const SongTextSummary summary = ParseSongText(rawText.Bytes(), table_);
    analyzed_ = true;
    analyzedPath = loadedPath;
    shown.Update();
    Changed();
    return summary;
}

void SongModel::ReplaceSongs(SongTable table) {
    table_ = std::move(table);
    shown.Update();
    Changed();
}

void SongModel::MarkShown(int mark) {
    if (shown.Filtered()) {
        for (int row : shown.Listed()) table_.SetRowChecked(row, mark);
    } else {
        table_.SetAllChecked(mark);
    }
    Changed();
}

void SongModel::InvertShown() {
    const auto invert = [this](int row) {
        table_.SetRowChecked(row, table_.GetRowChecked(row) == 1 ? 0 : 1);
    };
    if (shown.Filtered()) {
        for (int row : shown.Listed()) invert(row);
    } else {
        for (int row = 0; row < table_.GetRowCount(); ++row) invert(row);
    }
    Changed();
}

void SongModel::MarkRows(std::span<const int> rows, int mark) {
    for (int row : rows) table_.SetRowChecked(row, mark);
    Changed();
}

void SongModel::ToggleRows(std::span<const int> rows) {
    for (int row : DistinctRows(rows, table_.GetRowCount()))
        table_.SetRowChecked(row, table_.GetRowChecked(row) == 1 ? 0 : 1);
    Changed();
}

std::optional<int> SongModel::CountedSongs() const {
    if (shown.Filtered())
        return shown.Count();
    if (analyzed_)
        return table_.GetRowCount();
    return std::nullopt;
}

void SongModel::PickShown(int count) {
    if (shown.Filtered()) {
        PickRandomRows(table_, shown.Listed(), count, random);
    } else {
        PickRandomRows(table_, count, random);
    }
    Changed();
}

}  // namespace qordale
