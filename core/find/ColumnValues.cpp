#include "ColumnValues.h"

#include <algorithm>
#include <numeric>

#include "WorkerPool.h"

namespace qordale {

namespace {

// FNV-1a: the values are short, and most of a column's cells repeat a few of them.
std::uint64_t HashOf(std::string_view text) {
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char byte : text) hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

}  // namespace

std::string_view ColumnValues::Text(int value) const {
    if (value < 0 || value >= ValueCount())
        return {};
    const auto at = static_cast<std::size_t>(value);
    return std::string_view(bytes_).substr(starts_[at], starts_[at + 1] - starts_[at]);
}

std::size_t ColumnValues::Slot(std::string_view text, std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = slots_[slot];
        if (entry == 0 || (hashes_[entry - 1] == static_cast<std::uint32_t>(hash) &&
                           Text(static_cast<int>(entry - 1)) == text)) {
            return slot;
        }
    }
}

int ColumnValues::Find(std::string_view text) const {
    if (slots_.empty())
        return -1;
    const std::uint32_t entry = slots_[Slot(text, HashOf(text))];
    return static_cast<int>(entry) - 1;
}

// The values are distinct, so each goes into the first free slot without a comparison.
void ColumnValues::Grow() {
    slots_.assign(slots_.size() * 2, 0);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t value = 0; value < hashes_.size(); ++value) {
        std::size_t slot = hashes_[value] & mask;
        while (slots_[slot] != 0) slot = (slot + 1) & mask;
        slots_[slot] = static_cast<std::uint32_t>(value + 1);
    }
}

void ColumnValues::Build(const SongTable& table, int column) {
    const auto rows = static_cast<std::size_t>(table.GetRowCount());
    rowValues_.resize(rows);
    bytes_.clear();
    starts_.assign(1, 0);
    slots_.assign(1024, 0);
    hashes_.clear();
    for (std::size_t row = 0; row < rows; ++row) {
        const std::string_view text = CellContent(table.GetCellText(static_cast<int>(row), column));
        const std::uint64_t hash = HashOf(text);
        std::size_t slot = Slot(text, hash);
        if (slots_[slot] == 0) {
            bytes_.append(text);
            starts_.push_back(static_cast<std::uint32_t>(bytes_.size()));
            hashes_.push_back(static_cast<std::uint32_t>(hash));
            slots_[slot] = static_cast<std::uint32_t>(ValueCount());
            // At most half full, so that a probe ends soon.
            if (static_cast<std::size_t>(ValueCount()) * 2 > slots_.size()) {
                Grow();
                slot = Slot(text, hash);
            }
        }
        rowValues_[row] = slots_[slot] - 1;
    }
    SortInGbkOrder();
}

// A hundred thousand singers and more: each is sorted by a key of its first eight bytes read
// big-endian, so that integer order is byte order, and only equal keys compare the texts.
void ColumnValues::SortInGbkOrder() {
    struct Key {
        std::uint64_t prefix;
        int value;
    };
    std::vector<Key> keys(static_cast<std::size_t>(ValueCount()));
    for (int value = 0; value < ValueCount(); ++value) {
        const std::string_view text = Text(value);
        std::uint64_t prefix = 0;
        for (std::size_t i = 0; i < 8; ++i)
            prefix = (prefix << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
        keys[static_cast<std::size_t>(value)] = {prefix, value};
    }
    // char_traits<char> compares as unsigned char, as GBK order needs.
    std::sort(keys.begin(), keys.end(), [this](const Key& a, const Key& b) {
        return a.prefix != b.prefix ? a.prefix < b.prefix : Text(a.value) < Text(b.value);
    });
    gbkOrder_.resize(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) gbkOrder_[i] = keys[i].value;
}

void NarrowValues::BuildList(const SongTable& table, int list) {
    lists_[static_cast<std::size_t>(list)].Build(table,
                                                 kNarrowColumns[static_cast<std::size_t>(list)]);
}

void NarrowValues::Prepare(const SongTable& table) {
    if (PreparedFor(table))
        return;
    RunOnWorkers(kNarrowListCount, [&](int list) { BuildList(table, list); });
    Built(table.Revision());
}

}  // namespace qordale
