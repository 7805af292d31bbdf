/*
 * Converts between numbers and the text shown for them, without using the locale. Parsing rejects
 * bad input by returning no value, while truncation clamps to the int range instead of failing.
 */
#include "NumberText.h"

#include <cmath>
#include <limits>

namespace qordale {

namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}
}  // namespace

std::optional<double> ParseDecimal(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    double sign = 1.0;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        if (text.front() == '-')
            sign = -1.0;
        text.remove_prefix(1);
    }
    double value = 0.0;
    bool anyDigit = false;
    size_t i = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10.0 + (text[i] - '0');
        anyDigit = true;
    }
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        for (++i; i < text.size() && IsDigit(text[i]); ++i) {
            value += (text[i] - '0') * scale;
            scale /= 10.0;
            anyDigit = true;
        }
    }
    // At least one digit is required on either side of the point, so "5." and ".5" pass but "."
    // and "-" do not; any unread character also rejects the text.
    if (!anyDigit || i != text.size())
        return std::nullopt;
    return sign * value;
}

std::string FormatHalf(long long count) {
    std::string text = std::to_string(count / 2);
    if (count % 2 != 0) {
        // Division drops the sign when the half rounds to zero: -1 / 2 is 0, yet the text must be
        // "-0.5". For -3 the quotient -1 already carries it.
        if (count < 0 && count / 2 == 0)
            text = "-0";
        text += ".5";
    }
    return text;
}

std::string GroupedDigits(std::uint64_t number) {
    const std::string digits = std::to_string(number);
    std::string grouped;
    for (std::size_t at = 0; at < digits.size(); ++at) {
        // A comma goes in where the digits left form whole groups of three: "1234567" gets one
        // before index 1 and one before index 4.
        if (at > 0 && (digits.size() - at) % 3 == 0)
            grouped += ',';
        grouped += digits[at];
    }
    return grouped;
}

int TruncateToInt(double value) {
    // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    const double truncated = std::trunc(value);
    if (truncated >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (truncated <= std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(truncated);
}

}  // namespace qordale
