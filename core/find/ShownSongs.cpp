/*
 * Works out the rows the song list shows in up to three stages, each kept in its own vector:
 * sorted_, then found_, then narrowed_. Listed() hands out the last stage in use, and Count(),
 * RowAt(), IndexOf() and Rows() read through it. A new query or narrowing runs ApplyQuery(), which
 * ends in ApplyNarrowing(), where the cached tallies_ are dropped. The public methods that change
 * this state first wait for counting_, because its thread reads narrowing_ and found_ and writes
 * tallies_.
 */
#include "ShownSongs.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "WorkerPool.h"

namespace qordale {

int ShownSongs::Count() const {
    if (Filtered())
        return static_cast<int>(Listed().size());
    // Without a filter the count comes from the table, since sorted_ is empty in file order and
    // its size would give 0.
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

// In file order without a filter this is an empty span, so callers test Plain() first.
std::span<const int> ShownSongs::Listed() const {
    if (!narrowing_.Empty())
        return narrowed_;
    return query_.Empty() ? std::span<const int>(sorted_) : std::span<const int>(found_);
}

void ShownSongs::SetQuery(SongQuery query) {
    counting_.Wait();
    query_ = std::move(query);
    ApplyQuery();
}

void ShownSongs::ShowFound(SongQuery query, std::vector<int> rows) {
    counting_.Wait();
    query_ = std::move(query);
    if (query_.Empty()) {
        ApplyQuery();
        return;
    }
    // Ascending rows are already in file order; otherwise they are put in the order of sorted_:
    // with sorted_ {2, 0, 1}, rows {0, 2} become {2, 0}.
    found_ =
        sort_.InFileOrder() ? std::move(rows) : RowsInOrder(sorted_, rows, table_.GetRowCount());
    ApplyNarrowing();
}

// The rows shown stay the same: only their order changes, so no query is run again.
void ShownSongs::SetSort(SortOrder sort) {
    // tallies_ stays valid here, as the counts do not depend on the order of the rows.
    counting_.Wait();
    sort_ = sort;
    sorted_.clear();
    if (!sort_.InFileOrder()) {
        if (const ColumnOrder* order = prepared_.Order(sort_.column)) {
            sorted_ = order->Rows(sort_.direction, {});
        } else {
            // No prepared order for this column: every row is listed in file order and sorted on
            // the calling thread.
            sorted_.resize(static_cast<std::size_t>(table_.GetRowCount()));
            std::iota(sorted_.begin(), sorted_.end(), 0);
            SortRows(table_, sorted_, sort_);
        }
    }
    if (!query_.Empty())
        found_ = InListOrder(found_);
    if (!narrowing_.Empty())
        narrowed_ = InListOrder(narrowed_);
}

std::vector<int> ShownSongs::InListOrder(std::span<const int> rows) const {
    if (!sort_.InFileOrder())
        return RowsInOrder(sorted_, rows, table_.GetRowCount());
    std::vector<int> inFileOrder(rows.begin(), rows.end());
    std::sort(inFileOrder.begin(), inFileOrder.end());
    return inFileOrder;
}

// ApplyNarrowing() later replaces the stored narrowing by the part of it that occurs in the table,
// so Narrowed() may return less than was given.
void ShownSongs::SetNarrowing(const Narrowing& narrowing) {
    counting_.Wait();
    narrowing_ = narrowing;
    ApplyQuery();
}

const NarrowValues& ShownSongs::Values() {
    return prepared_.Values();
}

NarrowTallies ShownSongs::CountValues() {
    counting_.Wait();
    const NarrowValues& values = Values();
    if (!tallies_) {
        const NarrowingMask mask(values, narrowing_);
        // The rows passed are those of the query, not narrowed_: each list must also count songs
        // that its own choice leaves out. Null stands for the whole table, because found_ is empty
        // without a query.
        tallies_ =
            qordale::CountValues(values, mask, table_.Marks(), query_.Empty() ? nullptr : &found_);
    }
    return *tallies_;
}

// In one piece: under wine the workers' traffic slows the drawing of the songs that goes on
// meanwhile, by as much as the counting saves.
void ShownSongs::CountValuesAside() {
    counting_.Wait();
    if (tallies_)
        return;
    const NarrowValues& values = Values();
    // The thread keeps a reference to the values in prepared_, so they must not be replaced while
    // it runs; Update() and StopPreparing() wait for it before they touch prepared_.
    counting_.Run([this, &values] {
        tallies_ = qordale::CountValues(values, NarrowingMask(values, narrowing_), table_.Marks(),
                                        query_.Empty() ? nullptr : &found_, true);
    });
}

void ShownSongs::MarksFlipped(std::span<const int> rows) {
    counting_.Wait();
    if (!tallies_)
        return;
    std::vector<int> counted;  // the flipped rows the query keeps
    if (query_.Empty()) {
        counted.assign(rows.begin(), rows.end());
    } else {
        // Flipped rows outside the query were never counted and must not be adjusted: with found_
        // {1, 4} and rows {4, 5}, only 4 is passed on. The flags spare a search of found_ for each
        // row, but are indexed unchecked, so `rows` must be valid table rows.
        std::vector<std::uint8_t> found(static_cast<std::size_t>(table_.GetRowCount()), 0);
        for (int row : found_) found[static_cast<std::size_t>(row)] = 1;
        for (int row : rows) {
            if (found[static_cast<std::size_t>(row)])
                counted.push_back(row);
        }
    }
    const NarrowValues& values = Values();
    CountFlippedMarks(values, NarrowingMask(values, narrowing_), table_.Marks(), counted,
                      *tallies_);
}

void ShownSongs::Update() {
    counting_.Wait();
    prepared_.Start();
    // sorted_ still describes the old rows and must be rebuilt before ApplyQuery(), which lists
    // the matches in its order.
    sorted_.clear();
    if (!sort_.InFileOrder()) {
        sorted_.resize(static_cast<std::size_t>(table_.GetRowCount()));
        std::iota(sorted_.begin(), sorted_.end(), 0);
        SortRows(table_, sorted_, sort_);
    }
    ApplyQuery();
}

void ShownSongs::Update(SongQuery query) {
    counting_.Wait();
    query_ = std::move(query);
    Update();
}

void ShownSongs::ApplyQuery() {
    if (query_.Empty()) {
        found_.clear();
        found_.shrink_to_fit();
    } else if (sort_.InFileOrder()) {
        found_ = filter_.ShownRows(table_, query_);
    } else {
        found_ = filter_.ShownRows(table_, query_, sorted_);
    }
    ApplyNarrowing();
}

void ShownSongs::ApplyNarrowing() {
    // Dropped even when no narrowing is set, since the query or the rows may have changed as well.
    tallies_.reset();
    narrowed_.clear();
    if (narrowing_.Empty()) {
        narrowed_.shrink_to_fit();
        return;
    }
    const NarrowValues& values = Values();
    const NarrowingMask mask(values, narrowing_);
    narrowing_ = mask.Occurring();
    // In this case neither sorted_ nor found_ holds any rows, so the position itself serves as the
    // row.
    const bool all = query_.Empty() && sort_.InFileOrder();
    const std::span<const int> among = query_.Empty() ? std::span<const int>(sorted_) : found_;
    const std::size_t count = all ? static_cast<std::size_t>(table_.GetRowCount()) : among.size();
    // A million rows take some 20 ms under wine: the pieces go to the workers, in list order.
    std::vector<std::vector<int>> pieces(PiecesFor(count));
    // Each piece fills a vector of its own, so the workers share no output. Joined by piece
    // number, these keep the list order: if {7, 2, 9, 4} is cut in the middle and 2 fails, {7} and
    // {9, 4} give {7, 9, 4}.
    RunInPieces(count, static_cast<int>(pieces.size()),
                [&](int piece, std::size_t from, std::size_t to) {
                    std::vector<int>& kept = pieces[static_cast<std::size_t>(piece)];
                    for (std::size_t at = from; at < to; ++at) {
                        const int row = all ? static_cast<int>(at) : among[at];
                        if (mask.RowPasses(values, row))
                            kept.push_back(row);
                    }
                });
    for (const std::vector<int>& kept : pieces)
        narrowed_.insert(narrowed_.end(), kept.begin(), kept.end());
}

}  // namespace qordale
