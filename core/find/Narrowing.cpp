#include "Narrowing.h"

#include <algorithm>

#include "WorkerPool.h"

namespace qordale {

bool Narrowing::Empty() const {
    return std::all_of(chosen.begin(), chosen.end(),
                       [](const std::vector<std::string>& list) { return list.empty(); });
}

NarrowingMask::NarrowingMask(const NarrowValues& values, const Narrowing& narrowing) {
    for (std::size_t list = 0; list < kNarrowListCount; ++list) {
        const ColumnValues& column = values.List(static_cast<int>(list));
        std::vector<std::uint8_t>& passes = passes_[list];
        std::vector<std::string>& kept = occurring_.chosen[list];
        for (const std::string& text : narrowing.chosen[list]) {
            const int value = column.Find(text);
            if (value >= 0 && std::find(kept.begin(), kept.end(), text) == kept.end())
                kept.push_back(text);
        }
        restricts_[list] = !kept.empty();
        passes.assign(static_cast<std::size_t>(column.ValueCount()), restricts_[list] ? 0 : 1);
        for (const std::string& text : kept)
            passes[static_cast<std::size_t>(column.Find(text))] = 1;
    }
}

bool NarrowingMask::RowPasses(const NarrowValues& values, int row) const {
    for (int list = 0; list < kNarrowListCount; ++list) {
        const auto value = values.List(list).RowValues()[static_cast<std::size_t>(row)];
        if (!Passes(list, static_cast<int>(value)))
            return false;
    }
    return true;
}

std::size_t PiecesFor(std::size_t rows) {
    constexpr std::size_t kLeastPiece = 1 << 17;
    return std::clamp<std::size_t>(rows / kLeastPiece, 1, static_cast<std::size_t>(WorkerCount()));
}

namespace {

// One pass over the rows for all three lists: a row counts in a list when the other two
// pass it, worked out without a branch, so that the pass is bound by memory, not by
// mispredictions.
class Counter {
  public:
    // Counting from nothing, or `tallies` as counted before, to be kept up to date.
    Counter(const NarrowValues& values, const NarrowingMask& mask,
            std::span<const std::uint8_t> marks, NarrowTallies& tallies, bool fromNothing = true)
        : marks_(marks.data()) {
        for (std::size_t list = 0; list < kNarrowListCount; ++list) {
            values_[list] = values.List(static_cast<int>(list)).RowValues().data();
            passing_[list] = mask.Passing(static_cast<int>(list)).data();
            if (fromNothing) {
                tallies[list].values.assign(
                    static_cast<std::size_t>(values.List(static_cast<int>(list)).ValueCount()), {});
            }
            tallies_[list] = tallies[list].values.data();
        }
    }
    void Count(std::size_t row) {
        const std::uint32_t a = values_[0][row], b = values_[1][row], c = values_[2][row];
        const int passA = passing_[0][a], passB = passing_[1][b], passC = passing_[2][c];
        const int mark = marks_[row];
        Add(tallies_[0][a], passB & passC, mark);
        Add(tallies_[1][b], passA & passC, mark);
        Add(tallies_[2][c], passA & passB, mark);
    }
    // A counted row whose mark flipped, the marks as they are now: in each list where the
    // row counts, its value's checked count goes up or down by one. Gives the change per list.
    std::array<int, kNarrowListCount> Flip(std::size_t row) {
        const std::uint32_t a = values_[0][row], b = values_[1][row], c = values_[2][row];
        const int passA = passing_[0][a], passB = passing_[1][b], passC = passing_[2][c];
        const int change = marks_[row] ? 1 : -1;
        const std::array<int, kNarrowListCount> changes = {
            (passB & passC) * change, (passA & passC) * change, (passA & passB) * change};
        tallies_[0][a].checked += changes[0];
        tallies_[1][b].checked += changes[1];
        tallies_[2][c].checked += changes[2];
        return changes;
    }

  private:
    static void Add(ValueTally& tally, int counts, int mark) {
        tally.songs += counts;
        tally.checked += counts & mark;
    }

    const std::uint8_t* marks_;
    std::array<const std::uint32_t*, kNarrowListCount> values_{};
    std::array<const std::uint8_t*, kNarrowListCount> passing_{};
    std::array<ValueTally*, kNarrowListCount> tallies_{};
};

// Stable, so that ties keep the GBK order they come in. A list of singers may hold a hundred
// thousand values of a few songs each: those are sorted by counting, in linear time.
void SortByCount(const ListTally& tally, std::vector<int>& listed) {
    const auto songs = [&tally](int value) {
        return tally.values[static_cast<std::size_t>(value)].songs;
    };
    int most = 0;
    for (int value : listed) most = std::max(most, songs(value));
    if (static_cast<std::size_t>(most) > listed.size()) {
        std::stable_sort(listed.begin(), listed.end(),
                         [&](int a, int b) { return songs(a) > songs(b); });
        return;
    }
    // starts[c]: where the values of count c begin, the counts descending.
    std::vector<std::size_t> starts(static_cast<std::size_t>(most) + 2, 0);
    for (int value : listed) ++starts[static_cast<std::size_t>(most - songs(value)) + 1];
    for (std::size_t c = 1; c < starts.size(); ++c) starts[c] += starts[c - 1];
    std::vector<int> sorted(listed.size());
    for (int value : listed)
        sorted[starts[static_cast<std::size_t>(most - songs(value))]++] = value;
    listed = std::move(sorted);
}

}  // namespace

NarrowTallies CountValues(const NarrowValues& values, const NarrowingMask& mask,
                          std::span<const std::uint8_t> marks, const std::vector<int>* rows,
                          bool onCaller) {
    const std::size_t count = rows ? rows->size() : marks.size();
    // Each piece counts into tallies of its own, added up after: worth it only while the
    // values are far fewer than the rows.
    std::size_t valueCount = 0;
    for (int list = 0; list < kNarrowListCount; ++list)
        valueCount += static_cast<std::size_t>(values.List(list).ValueCount());
    std::vector<NarrowTallies> pieces(!onCaller && valueCount * 8 <= count ? PiecesFor(count) : 1);
    RunInPieces(count, static_cast<int>(pieces.size()),
                [&](int piece, std::size_t from, std::size_t to) {
                    Counter counter(values, mask, marks, pieces[static_cast<std::size_t>(piece)]);
                    for (std::size_t at = from; at < to; ++at)
                        counter.Count(rows ? static_cast<std::size_t>((*rows)[at]) : at);
                });
    NarrowTallies tallies = std::move(pieces[0]);
    for (std::size_t piece = 1; piece < pieces.size(); ++piece) {
        for (std::size_t list = 0; list < kNarrowListCount; ++list) {
            std::vector<ValueTally>& sum = tallies[list].values;
            const std::vector<ValueTally>& part = pieces[piece][list].values;
            for (std::size_t value = 0; value < sum.size(); ++value) {
                sum[value].songs += part[value].songs;
                sum[value].checked += part[value].checked;
            }
        }
    }
    for (ListTally& list : tallies) {
        for (const ValueTally& value : list.values) {
            list.total.songs += value.songs;
            list.total.checked += value.checked;
        }
    }
    return tallies;
}

void CountFlippedMarks(const NarrowValues& values, const NarrowingMask& mask,
                       std::span<const std::uint8_t> marks, std::span<const int> flipped,
                       NarrowTallies& tallies) {
    Counter counter(values, mask, marks, tallies, false);
    for (int row : flipped) {
        const std::array<int, kNarrowListCount> changes =
            counter.Flip(static_cast<std::size_t>(row));
        for (std::size_t list = 0; list < kNarrowListCount; ++list)
            tallies[list].total.checked += changes[list];
    }
}

std::vector<int> ListedValues(const ColumnValues& values, const ListTally& tally,
                              std::span<const std::uint8_t> chosen, ValueOrder order) {
    std::vector<int> listed;
    for (int value : values.GbkOrder()) {
        const auto at = static_cast<std::size_t>(value);
        if (tally.values[at].songs > 0 || (!chosen.empty() && chosen[at] != 0)) {
            listed.push_back(value);
        }
    }
    if (order == ValueOrder::kByCount)
        SortByCount(tally, listed);
    return listed;
}

}  // namespace qordale
