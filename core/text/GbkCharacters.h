#pragma once

#include <cstddef>
#include <string_view>

namespace qordale {

// Where the characters of a GBK text begin, as the screen shows them. A lead byte takes the
// next byte into its character only when that byte can follow a lead (0x40-0x7E, 0x80-0xFE);
// otherwise the lead stands alone (shown as a replacement character) and the next byte,
// often plain ASCII, keeps its own meaning. CR and LF are never part of a double byte.
inline bool IsGbkLeadByte(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}
inline bool IsGbkTrailByte(unsigned char byte) {
    return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

// Length in bytes of the character that starts at `at` (which must be inside `text`).
inline std::size_t GbkCharLength(std::string_view text, std::size_t at) {
    const bool pair = at + 1 < text.size() && IsGbkLeadByte(static_cast<unsigned char>(text[at])) &&
                      IsGbkTrailByte(static_cast<unsigned char>(text[at + 1]));
    return pair ? 2 : 1;
}

struct GbkPrefix {
    std::size_t bytes;
    std::size_t chars;
};

// The longest start of `text` that holds at most `maxChars` characters.
GbkPrefix MeasureGbkPrefix(std::string_view text, std::size_t maxChars);

inline std::size_t GbkCharCount(std::string_view text) {
    return MeasureGbkPrefix(text, text.size()).chars;
}

}  // namespace qordale
