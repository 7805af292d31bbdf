#include "CodeMatch.h"

#include <bit>
#include <cstdint>
#include <limits>

#include "SongQuery.h"

namespace qordale {

namespace {

// FNV-1a with a final mix: codes are short runs of digits that differ in their last bytes,
// and the table takes the hash's low bits.
std::uint32_t HashOf(std::string_view code) {
    std::uint32_t hash = 2166136261u;
    for (const char byte : code) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 16777619u;
    }
    hash ^= hash >> 16;
    hash *= 0x45D9F3Bu;
    hash ^= hash >> 16;
    return hash;
}

// The distinct codes of a list in an open-addressed table: no allocation per code, and a
// lookup is a hash and, nearly always, one comparison.
class CodeSet {
  public:
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

    explicit CodeSet(std::span<const ListedCode> codes)
        : mask_(std::bit_ceil(codes.size() * 2 + 2) - 1), slots_(mask_ + 1, kNone) {
        idOfListed_.reserve(codes.size());
        for (const ListedCode& listed : codes) idOfListed_.push_back(Insert(listed.code));
        found_.assign(distinct_.size(), 0);
    }

    // Marks the code found and gives true when the list holds it.
    bool Find(std::string_view code) {
        for (std::size_t slot = HashOf(code) & mask_;; slot = (slot + 1) & mask_) {
            const std::uint32_t id = slots_[slot];
            if (id == kNone)
                return false;
            if (distinct_[id] == code) {
                found_[id] = 1;
                return true;
            }
        }
    }
    bool ListedFound(std::size_t listed) const { return found_[idOfListed_[listed]] != 0; }

  private:
    std::uint32_t Insert(std::string_view code) {
        std::size_t slot = HashOf(code) & mask_;
        for (; slots_[slot] != kNone; slot = (slot + 1) & mask_) {
            if (distinct_[slots_[slot]] == code)
                return slots_[slot];
        }
        slots_[slot] = static_cast<std::uint32_t>(distinct_.size());
        distinct_.push_back(code);
        return slots_[slot];
    }

    std::size_t mask_;  // the table is at most half full, so every probe ends
    std::vector<std::uint32_t> slots_;
    std::vector<std::string_view> distinct_;
    std::vector<std::uint32_t> idOfListed_;
    std::vector<std::uint8_t> found_;
};

}  // namespace

CodeMatch MatchCodes(const SongTable& table, std::span<const ListedCode> codes) {
    CodeMatch match;
    if (codes.empty())
        return match;
    CodeSet set(codes);
    const int rowCount = table.GetRowCount();
    for (int row = 0; row < rowCount; ++row) {
        const std::string_view code = CellContent(table.GetCellText(row, kCodeColumn));
        if (!code.empty() && set.Find(code))
            match.rows.push_back(row);
    }
    for (std::size_t listed = 0; listed < codes.size(); ++listed) {
        if (set.ListedFound(listed))
            continue;
        if (match.unmatched++ == 0) {
            match.firstUnmatched = codes[listed].code;
            match.firstUnmatchedLine = codes[listed].line;
        }
    }
    return match;
}

CodeMarkCounts CountCodeMarking(const SongTable& table, const ShownSongs& shown,
                                std::span<const int> rows, int mark) {
    CodeMarkCounts counts;
    std::vector<std::uint8_t> found(
        shown.Filtered() ? static_cast<std::size_t>(table.GetRowCount()) : 0, 0);
    for (const int row : rows) {
        if (row < 0 || row >= table.GetRowCount())
            continue;
        ++counts.songs;
        counts.alreadySo += table.GetRowChecked(row) == mark;
        if (!found.empty())
            found[static_cast<std::size_t>(row)] = 1;
    }
    if (!found.empty()) {
        int shownFound = 0;
        for (const int row : shown.Listed()) shownFound += found[static_cast<std::size_t>(row)];
        counts.hidden = counts.songs - shownFound;
    }
    return counts;
}

}  // namespace qordale
