#pragma once

#include <cstdint>
#include <string_view>

namespace qordale {

inline constexpr int kGbkLeadCount = 0xFE - 0x81 + 1;
inline constexpr int kGbkTrailCount = 0xFE - 0x40 + 1;  // 0x7F included, as a hole

// For every GBK double-byte code: bit i set when the character may be read with a pinyin
// initial of 'a' + i, and kHanziBit for a hanzi (one with no known reading has that bit
// alone). Zero for symbols, unassigned codes and the hole at trail 0x7F. Generated at build
// time from Unihan.
extern const std::uint32_t kGbkInitials[kGbkLeadCount][kGbkTrailCount];
// The letters spread over eight groups of about equal use as initials, one bit each:
// generated with the table.
extern const std::uint8_t kInitialGroupBits[26];

inline constexpr std::uint32_t kHanziBit = 1u << 31;
inline constexpr std::uint32_t kInitialsMask = (1u << 26) - 1;

// The entry for a lead byte and the byte after it, which must form a double-byte character.
inline std::uint32_t GbkInitials(unsigned char lead, unsigned char trail) {
    return kGbkInitials[lead - 0x81][trail - 0x40];
}

inline constexpr std::uint32_t InitialBit(char lowerLetter) {
    return 1u << (lowerLetter - 'a');
}

// Whether the letters (lower case) spell the start of the text's pinyin initials: each hanzi
// gives the initial of any of its readings and each ASCII letter itself; other characters
// (digits, spaces, punctuation, symbols) are passed over. A hanzi without a known reading
// matches no letter.
bool MatchesInitials(std::string_view text, std::string_view letters);

// A quick test before MatchesInitials: the letter groups of the first four characters that
// count for initials, a byte each. A text's initials can start with the letters only when
// SignatureAllows(InitialsSignature(text), LettersSignature(letters)).
std::uint32_t InitialsSignature(std::string_view text);
std::uint32_t LettersSignature(std::string_view letters);
// Each byte of the letters' signature holds one bit, which the text's must hold too.
inline bool SignatureAllows(std::uint32_t text, std::uint32_t letters) {
    return (text & letters) == letters;
}

}  // namespace qordale
