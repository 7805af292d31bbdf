#pragma once

#include <cstdint>
#include <string_view>

namespace qordale {

inline constexpr int kGbkLeadCount = 0xFE - 0x81 + 1;
inline constexpr int kGbkTrailCount = 0xFE - 0x40 + 1;  // 0x7F included, as a hole

// For every GBK double-byte code: bit i set when the character may be read with a pinyin
// initial of 'a' + i, and kHanziBit for a hanzi (one with no known reading has that bit
// alone). Zero for symbols, letters, unassigned codes and the hole at trail 0x7F. Generated
// at build time from Unihan: the readings of modern usage (kMandarin, kXHC1983, kTGHZ2013,
// kHanyuPinlu, also those of a character's simplified form), the classical kHanyuPinyin only
// for a character they give none. 〇 reads líng, like 零.
extern const std::uint32_t kGbkInitials[kGbkLeadCount][kGbkTrailCount];
// The letters spread over twelve groups of about equal use as initials, one bit each:
// generated with the table.
extern const std::uint16_t kInitialGroupBits[26];

inline constexpr std::uint32_t kHanziBit = 1u << 31;
inline constexpr std::uint32_t kInitialsMask = (1u << 26) - 1;

// The entry for a lead byte and the byte after it, which must form a double-byte character.
inline std::uint32_t GbkInitials(unsigned char lead, unsigned char trail) {
    return kGbkInitials[lead - 0x81][trail - 0x40];
}

inline constexpr std::uint32_t InitialBit(char lowerLetter) {
    return 1u << (lowerLetter - 'a');
}

// Whether a term of lower-case ASCII letters and digits spells the start of the text's
// initials. Each hanzi gives the initial of any of its readings, each letter itself (a
// full-width or accented one its ASCII letter, see LetterForms.h). The letters of a word (a
// run of letters, with apostrophes inside) count one by one ("lovest" for "Love Story") or
// by the first letter of each word ("ls", "lig" for "Let It Go", "onib" for "One Night in
// 北京"). When the term has digits, each digit of the text (also a full-width one) stands
// for itself in its place ("lq1990" for 恋曲1990); otherwise digits are passed over, like
// spaces, punctuation and symbols. A hanzi without a known reading matches nothing.
bool MatchesInitials(std::string_view text, std::string_view term);

// A quick test before MatchesInitials, from the first four characters that give initials
// (hanzi and letters, whether counted one by one or by words): the exact initials of the
// first, and the letter groups of the next three, twelve bits each. A text's initials can
// start with a term only when SignatureAllows(InitialsSignature(text), LettersSignature(term));
// the term's digits do not count here.
std::uint64_t InitialsSignature(std::string_view text);
std::uint64_t LettersSignature(std::string_view term);
// Each of the term signature's bits must be in the text's.
inline bool SignatureAllows(std::uint64_t text, std::uint64_t term) {
    return (text & term) == term;
}
// Whether the signatures alone decide: for a term of one letter, which matches exactly the
// texts whose first initials include it.
inline bool SignatureDecides(std::string_view term) {
    return term.size() == 1 && term[0] >= 'a' && term[0] <= 'z';
}

}  // namespace qordale
