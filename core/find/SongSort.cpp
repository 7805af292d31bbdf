/*
 * Sorts table rows by one column through small keys, so that the cells are seldom read again.
 * SortRowsAscending makes a key per row, sorts the keys, writes the rows back and marks where each
 * run of equal cells begins. RowsInDirection uses those marks to list the rows in either direction
 * without another sort, and SortRows chains the two. Equal cells stand in ascending row number in
 * both directions.
 */
#include "SongSort.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

#include "SongQuery.h"

namespace qordale {

namespace {

// A number of up to 19 digits fits a 64-bit key exactly; longer ones are compared as text.
constexpr std::size_t kKeyDigits = 19;
constexpr std::size_t kKeyBytes = 8;

// The order of the kinds is the sort order: numbers, then long numbers, then text. The values also
// serve as array indexes and as the high bits of a bucket number.
enum class KeyKind : std::uint16_t { kNumber, kLongNumber, kText };

// A row's cell, reduced so that most comparisons never look at the cell again: the number,
// or the text's first eight bytes read big-endian so that integer order is byte order.
struct SortKey {
    std::uint64_t key;
    // Leads back to the cell when the key cannot decide, and breaks ties between equal cells.
    std::uint32_t row;
    KeyKind kind;
    std::uint16_t length;  // of the text, capped at kKeyBytes + 1: more than the key holds
};

// A text of zeros alone gives an empty view, which MakeKey turns into the number 0; "007" and "7"
// become the same key.
std::string_view Significant(std::string_view digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view() : digits.substr(first);
}

SortKey MakeKey(std::string_view text, int row, bool numeric) {
    SortKey key{0, static_cast<std::uint32_t>(row), KeyKind::kText, 0};
    if (numeric && !text.empty() &&
        text.find_first_not_of("0123456789") == std::string_view::npos) {
        const std::string_view digits = Significant(text);
        if (digits.size() > kKeyDigits) {
            // The key stays 0 for all long numbers, so Compare goes on to their digits.
            key.kind = KeyKind::kLongNumber;
            return key;
        }
        key.kind = KeyKind::kNumber;
        for (char digit : digits) key.key = key.key * 10 + static_cast<std::uint64_t>(digit - '0');
        return key;
    }
    // Short texts are padded with zero bytes on the right: "AB" gives 0x4142000000000000 with
    // length 2. Without the padding shift, a short text's bytes would not line up with a longer
    // one's.
    for (std::size_t i = 0; i < kKeyBytes; ++i) {
        key.key <<= 8;
        if (i < text.size())
            key.key |= static_cast<unsigned char>(text[i]);
    }
    key.length = static_cast<std::uint16_t>(std::min(text.size(), kKeyBytes + 1));
    return key;
}

// Comparing instead of subtracting keeps this right for unsigned sizes and 64-bit keys, where a
// difference would wrap.
template <typename T>
int Sign(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

class KeyComparer {
  public:
    KeyComparer(const SongTable& table, int column) : table_(table), column_(column) {}

    int Compare(const SortKey& a, const SortKey& b) const {
        if (a.kind != b.kind)
            return Sign(a.kind, b.kind);
        if (a.key != b.key)
            return Sign(a.key, b.key);
        switch (a.kind) {
            case KeyKind::kNumber:
                return 0;
            case KeyKind::kLongNumber: {
                // Without leading zeros the number with more digits is the larger, and at equal
                // length byte order is numeric order.
                const std::string_view x = Significant(Text(a)), y = Significant(Text(b));
                return x.size() != y.size() ? Sign(x.size(), y.size()) : Sign(x.compare(y), 0);
            }
            case KeyKind::kText:
                // With equal keys and both texts whole in them, only trailing zero bytes can
                // differ, which the lengths settle. "ABCDEFGH" and "ABCDEFGHI" share a key too,
                // but the second has length 9, so the cells are compared.
                if (a.length <= kKeyBytes && b.length <= kKeyBytes)
                    return Sign(a.length, b.length);
                // char_traits<char> compares as unsigned char, as GBK order needs.
                return Sign(Text(a).compare(Text(b)), 0);
        }
        return 0;
    }

  private:
    std::string_view Text(const SortKey& key) const {
        return CellContent(table_.GetCellText(static_cast<int>(key.row), column_));
    }

    const SongTable& table_;
    int column_;
};

}  // namespace

// Repeated clicks on one column go from ascending to descending to a default SortOrder; another
// column starts at ascending.
SortOrder NextSortOrder(SortOrder current, int clickedColumn) {
    if (current.column != clickedColumn)
        return {clickedColumn, SortDirection::kAscending};
    if (current.direction == SortDirection::kAscending)
        return {clickedColumn, SortDirection::kDescending};
    return {};
}

namespace {

// Must equal the number of KeyKind values, as it sizes the per-kind arrays and the bucket table.
constexpr int kKindCount = 3;
constexpr int kBucketBits = 16;

// Most keys differ in their first two bytes, or a number in its highest bits: one counting
// pass puts the keys into buckets by those, in order, and each bucket, a few hundred keys
// that fit the cache, is sorted on its own.
void SortInBuckets(std::vector<SortKey>& keys, const KeyComparer& comparer) {
    // The row number makes this a total order over distinct rows, so std::sort, which is not
    // stable, still gives one definite result.
    const auto before = [&](const SortKey& a, const SortKey& b) {
        const int compared = comparer.Compare(a, b);
        return compared != 0 ? compared < 0 : a.row < b.row;
    };
    // Below 65536 keys, one kind's buckets alone would outnumber them.
    if (keys.size() < (std::size_t{1} << kBucketBits)) {
        std::sort(keys.begin(), keys.end(), before);
        return;
    }
    std::array<std::uint64_t, kKindCount> used{};
    // The OR of a kind's keys has the same bit width as its largest key, which is all the shift
    // needs.
    for (const SortKey& key : keys) used[static_cast<std::size_t>(key.kind)] |= key.key;
    std::array<int, kKindCount> shifts{};
    // Brings the largest key down to 16 bits. If the highest number is 1000000, 20 bits wide, the
    // shift is 4 and its bucket 62500; keys already within 16 bits are not shifted.
    for (std::size_t kind = 0; kind < used.size(); ++kind)
        shifts[kind] = std::max(0, static_cast<int>(std::bit_width(used[kind])) - kBucketBits);
    // A right shift keeps order and sends equal keys to one bucket, so sorting inside the buckets
    // completes the whole order.
    const auto bucketOf = [&](const SortKey& key) {
        const auto kind = static_cast<std::size_t>(key.kind);
        return (kind << kBucketBits) | static_cast<std::size_t>(key.key >> shifts[kind]);
    };
    std::vector<std::uint32_t> starts((std::size_t{kKindCount} << kBucketBits) + 1, 0);
    // Counting one place further on makes the running sum yield starts: counts 2, 0, 3 become 0,
    // 2, 2, 5, and each bucket ends where the next starts.
    for (const SortKey& key : keys) ++starts[bucketOf(key) + 1];
    for (std::size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
    std::vector<SortKey> sorted(keys.size());
    // A separate copy moves on as keys are placed, since `starts` is still needed for the bucket
    // bounds.
    std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
    for (const SortKey& key : keys) sorted[next[bucketOf(key)]++] = key;
    for (std::size_t bucket = 0; bucket + 1 < starts.size(); ++bucket) {
        if (starts[bucket + 1] - starts[bucket] > 1) {
            std::sort(sorted.begin() + starts[bucket], sorted.begin() + starts[bucket + 1], before);
        }
    }
    keys.swap(sorted);
}

}  // namespace

SortRuns SortRowsAscending(const SongTable& table, std::span<int> rows, int column) {
    std::vector<SortKey> keys;
    keys.reserve(rows.size());
    const bool numeric = column == kCodeColumn;
    for (int row : rows)
        keys.push_back(MakeKey(CellContent(table.GetCellText(row, column)), row, numeric));
    const KeyComparer comparer(table, column);
    SortInBuckets(keys, comparer);
    SortRuns runs(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        rows[i] = static_cast<int>(keys[i].row);
        // Uses Compare and not the sort's order, which has no ties. Cells 5, 7, 7, 9 give the
        // marks 1, 1, 0, 1.
        runs[i] = i == 0 || comparer.Compare(keys[i - 1], keys[i]) != 0;
    }
    return runs;
}

// Descending takes the runs from last to first but each run forwards: rows 3, 1, 4, 0 with marks
// 1, 1, 0, 1 come out as 0, 1, 4, 3. `keep` is indexed by table row, not by position; when empty
// it keeps everything, otherwise it must reach every row listed.
std::vector<int> RowsInDirection(std::span<const int> ascending, const SortRuns& runs,
                                 SortDirection direction, std::span<const std::uint8_t> keep) {
    std::vector<int> rows;
    rows.reserve(keep.empty() ? ascending.size() : 0);
    const auto take = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            const int row = ascending[i];
            if (keep.empty() || keep[static_cast<std::size_t>(row)] != 0)
                rows.push_back(row);
        }
    };
    if (direction == SortDirection::kAscending) {
        take(0, ascending.size());
        return rows;
    }
    for (std::size_t end = ascending.size(); end > 0;) {
        // The search back ends at index 0 at the latest, because SortRowsAscending always marks
        // the first row.
        std::size_t start = end - 1;
        while (!runs[start]) --start;
        take(start, end);
        end = start;
    }
    return rows;
}

void SortRows(const SongTable& table, std::span<int> rows, SortOrder order) {
    if (order.InFileOrder()) {
        std::sort(rows.begin(), rows.end());
        return;
    }
    const SortRuns runs = SortRowsAscending(table, rows, order.column);
    if (order.direction == SortDirection::kDescending) {
        // Built apart from `rows`, which is being read, and then copied over it; with no `keep`
        // the sizes are equal.
        const std::vector<int> descending =
            RowsInDirection(rows, runs, SortDirection::kDescending, {});
        std::copy(descending.begin(), descending.end(), rows.begin());
    }
}

}  // namespace qordale
