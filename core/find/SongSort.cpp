#include "SongSort.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "SongQuery.h"

namespace qordale {

namespace {

// A number of up to 19 digits fits a 64-bit key exactly; longer ones are compared as text.
constexpr std::size_t kKeyDigits = 19;
constexpr std::size_t kKeyBytes = 8;

enum class KeyKind : std::uint16_t { kNumber, kLongNumber, kText };

// A row's cell, reduced so that most comparisons never look at the cell again: the number,
// or the text's first eight bytes read big-endian so that integer order is byte order.
struct SortKey {
    std::uint64_t key;
    std::uint32_t row;
    KeyKind kind;
    std::uint16_t length;  // of the text, capped at kKeyBytes + 1: more than the key holds
};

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
            key.kind = KeyKind::kLongNumber;
            return key;
        }
        key.kind = KeyKind::kNumber;
        for (char digit : digits) key.key = key.key * 10 + static_cast<std::uint64_t>(digit - '0');
        return key;
    }
    for (std::size_t i = 0; i < kKeyBytes; ++i) {
        key.key <<= 8;
        if (i < text.size())
            key.key |= static_cast<unsigned char>(text[i]);
    }
    key.length = static_cast<std::uint16_t>(std::min(text.size(), kKeyBytes + 1));
    return key;
}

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
                const std::string_view x = Significant(Text(a)), y = Significant(Text(b));
                return x.size() != y.size() ? Sign(x.size(), y.size()) : Sign(x.compare(y), 0);
            }
            case KeyKind::kText:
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

SortOrder NextSortOrder(SortOrder current, int clickedColumn) {
    if (current.column != clickedColumn)
        return {clickedColumn, SortDirection::kAscending};
    if (current.direction == SortDirection::kAscending)
        return {clickedColumn, SortDirection::kDescending};
    return {};
}

void SortRows(const SongTable& table, std::span<int> rows, SortOrder order) {
    if (order.InFileOrder()) {
        std::sort(rows.begin(), rows.end());
        return;
    }
    std::vector<SortKey> keys;
    keys.reserve(rows.size());
    const bool numeric = order.column == kCodeColumn;
    for (int row : rows) {
        keys.push_back(MakeKey(CellContent(table.GetCellText(row, order.column)), row, numeric));
    }
    const KeyComparer comparer(table, order.column);
    const bool descending = order.direction == SortDirection::kDescending;
    std::sort(keys.begin(), keys.end(), [&](const SortKey& a, const SortKey& b) {
        const int compared = comparer.Compare(a, b);
        if (compared != 0)
            return descending ? compared > 0 : compared < 0;
        return a.row < b.row;
    });
    for (std::size_t i = 0; i < keys.size(); ++i) rows[i] = static_cast<int>(keys[i].row);
}

}  // namespace qordale
