#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ColumnValues.h"

namespace qordale {

// The values chosen in the find window's lists: a song passes a list when it has one of the
// values chosen there ("or"), and the narrowing when it passes every list ("and"). A list
// with nothing chosen restricts nothing.
struct Narrowing {
    std::array<std::vector<std::string>, kNarrowListCount> chosen;  // GBK, without CR LF

    bool Empty() const;
    bool operator==(const Narrowing&) const = default;
};

// A narrowing applied to the values of one table: per list and value number, whether the
// value passes. Chosen texts that no row has are dropped.
class NarrowingMask {
  public:
    NarrowingMask(const NarrowValues& values, const Narrowing& narrowing);

    bool Restricts(int list) const { return restricts_[static_cast<std::size_t>(list)]; }
    bool Passes(int list, int value) const {
        return passes_[static_cast<std::size_t>(list)][static_cast<std::size_t>(value)] != 0;
    }
    std::span<const std::uint8_t> Passing(int list) const {
        return passes_[static_cast<std::size_t>(list)];
    }
    // The list's chosen values, a flag by value number; empty when none is chosen.
    std::span<const std::uint8_t> Chosen(int list) const {
        return Restricts(list) ? Passing(list) : std::span<const std::uint8_t>();
    }
    bool RowPasses(const NarrowValues& values, int row) const;
    // The narrowing without the chosen texts no row has.
    const Narrowing& Occurring() const { return occurring_; }

  private:
    std::array<std::vector<std::uint8_t>, kNarrowListCount> passes_;  // 0 or 1 per value
    std::array<bool, kNarrowListCount> restricts_{};
    Narrowing occurring_;
};

struct ValueTally {
    int songs = 0;
    int checked = 0;
    bool operator==(const ValueTally&) const = default;
};

struct ListTally {
    std::vector<ValueTally> values;  // by value number
    ValueTally total;                // the sum of them: what the list leaves unrestricted
};
using NarrowTallies = std::array<ListTally, kNarrowListCount>;

// How many pieces a pass over `rows` rows is cut into for the worker threads: one for a few.
std::size_t PiecesFor(std::size_t rows);

// Drill-down counts: each list counts, per value, the songs among `rows` (every row of the
// table when null) that pass the other two lists, and how many of those are checked; so a
// value's count is what the song list would show if it alone were chosen in its list. On the
// workers, or with `onCaller` on the calling thread alone, beside work that the workers would
// slow.
NarrowTallies CountValues(const NarrowValues& values, const NarrowingMask& mask,
                          std::span<const std::uint8_t> marks, const std::vector<int>* rows,
                          bool onCaller = false);

// Brings the checked counts of `tallies`, counted by CountValues over some rows, up to date
// after the marks of `flipped` rows, all among those rows, flipped: `marks` as they are now.
void CountFlippedMarks(const NarrowValues& values, const NarrowingMask& mask,
                       std::span<const std::uint8_t> marks, std::span<const int> flipped,
                       NarrowTallies& tallies);

enum class ValueOrder { kByCount, kGbk };

// The values a list shows, in `order`: by song count, most first, ties in GBK byte order; or
// in GBK byte order. A value without songs is left out unless it is chosen (`chosen`: a flag
// by value number, empty when the list has none chosen, as NarrowingMask::Chosen gives).
std::vector<int> ListedValues(const ColumnValues& values, const ListTally& tally,
                              std::span<const std::uint8_t> chosen, ValueOrder order);

}  // namespace qordale
