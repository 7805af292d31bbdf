#include "ShownSongs.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace qordale {

int ShownSongs::Count() const {
    if (Filtered())
        return static_cast<int>(found_.size());
    return table_.GetRowCount();
}

int ShownSongs::RowAt(int index) const {
    if (index < 0 || index >= Count())
        return -1;
    if (Plain())
        return index;
    return Listed()[static_cast<std::size_t>(index)];
}

int ShownSongs::IndexOf(int row) const {
    if (row < 0 || row >= table_.GetRowCount())
        return -1;
    if (Plain())
        return row;
    const std::span<const int> listed = Listed();
    const auto found = std::find(listed.begin(), listed.end(), row);
    return found == listed.end() ? -1 : static_cast<int>(found - listed.begin());
}

std::vector<int> ShownSongs::Rows() const {
    if (!Plain())
        return {Listed().begin(), Listed().end()};
    std::vector<int> rows(static_cast<std::size_t>(table_.GetRowCount()));
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

std::span<const int> ShownSongs::Listed() const {
    return Filtered() ? std::span<const int>(found_) : std::span<const int>(sorted_);
}

void ShownSongs::SetQuery(SongQuery query) {
    query_ = std::move(query);
    ApplyQuery();
}

void ShownSongs::ShowFound(SongQuery query, std::vector<int> rows) {
    query_ = std::move(query);
    if (!Filtered())
        ApplyQuery();
    else if (sort_.InFileOrder())
        found_ = std::move(rows);
    else
        found_ = RowsInOrder(sorted_, rows, table_.GetRowCount());
}

void ShownSongs::SetSort(SortOrder sort) {
    sort_ = sort;
    Update();
}

void ShownSongs::Update() {
    sorted_.clear();
    if (!sort_.InFileOrder()) {
        sorted_.resize(static_cast<std::size_t>(table_.GetRowCount()));
        std::iota(sorted_.begin(), sorted_.end(), 0);
        SortRows(table_, sorted_, sort_);
    }
    ApplyQuery();
}

void ShownSongs::Update(SongQuery query) {
    query_ = std::move(query);
    Update();
}

void ShownSongs::ApplyQuery() {
    if (!Filtered()) {
        found_.clear();
        found_.shrink_to_fit();
    } else if (sort_.InFileOrder()) {
        found_ = filter_.ShownRows(table_, query_);
    } else {
        found_ = filter_.ShownRows(table_, query_, sorted_);
    }
}

}  // namespace qordale
