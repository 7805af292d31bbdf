#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "PinyinInitials.h"

namespace qordale {

// The GBK characters that count as an ASCII letter or digit when songs are found: the
// full-width letters and digits (Ａ, ｚ, ９), the Latin letters with accents of pinyin (é, ǚ,
// ń) and the script forms ɑ and ɡ. Generated with the initials table from Unicode's
// decomposition data. Only a few lead bytes have such characters: kGbkLetterFormRows gives
// for each lead 0, or 1 + its row of kGbkLetterForms, which holds the ASCII character of each
// trail byte (0 for none).
extern const std::uint8_t kGbkLetterFormRows[kGbkLeadCount];
extern const char kGbkLetterForms[][kGbkTrailCount];

inline bool IsLetterFormLead(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE && kGbkLetterFormRows[byte - 0x81] != 0;
}

// The ASCII letter or digit a double-byte character counts as, or 0.
inline char GbkLetterForm(unsigned char lead, unsigned char trail) {
    const std::uint8_t row = kGbkLetterFormRows[lead - 0x81];
    return row == 0 ? '\0' : kGbkLetterForms[row - 1][trail - 0x40];
}

// Whether the text holds a character that counts as an ASCII one.
bool HasLetterForms(std::string_view text);

// The text with each such character (two bytes) replaced by its ASCII form (one byte), its
// other characters as they are, so that characters begin where they began. Returns whether
// anything was replaced; `folded` holds the text in either case.
bool FoldLetterForms(std::string_view text, std::string& folded);

}  // namespace qordale
