#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qordale {

// The decimal number a text holds: optional spaces, an optional sign, digits with an
// optional fraction, optional spaces, and nothing else. No value for anything else
// (an empty text, letters, "1e3", "12abc"), so the caller can ask for a number.
std::optional<double> ParseDecimal(std::string_view text);

// Half of a count as the pick-count box shows it: "13" for 26, "12.5" for 25.
std::string FormatHalf(long long count);

// A count with its thousands set apart by commas: "3,221,225,472", "200,000", "12".
std::string GroupedDigits(std::uint64_t number);

// A pick count as a whole number: the fraction is dropped (12.5 picks 12), and values
// beyond the int range are held at its ends.
int TruncateToInt(double value);

}  // namespace qordale
