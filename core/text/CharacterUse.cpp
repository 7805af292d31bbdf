/*
 * Tallies characters in a table indexed by character code, which adds up over repeated counts, and
 * lists the codes in use by falling frequency.
 */
#include "CharacterUse.h"

#include <algorithm>

#include "GbkCharacters.h"

namespace qordale {

void CharacterUse::Count(std::string_view gbk) {
    for (std::size_t at = 0; at < gbk.size();) {
        const std::size_t length = GbkCharLength(gbk, at);
        const auto lead = static_cast<unsigned char>(gbk[at]);
        // 0xB0 followed by 0xA1 becomes 0xB0A1, or 45217; a lead byte without a valid trail counts
        // under its own value.
        const unsigned code =
            length == 2 ? lead * 256u + static_cast<unsigned char>(gbk[at + 1]) : lead;
        if (code >= 0x20 && code != 0x7F)
            ++counts_[code];
        at += length;
    }
}

std::vector<std::uint16_t> CharacterUse::ByUse() const {
    std::vector<std::uint16_t> used;
    for (std::size_t code = 0; code < counts_.size(); ++code) {
        if (counts_[code] != 0)
            used.push_back(static_cast<std::uint16_t>(code));
    }
    // The codes were gathered in ascending order, and a stable sort keeps that order among equal
    // counts.
    std::stable_sort(used.begin(), used.end(),
                     [this](std::uint16_t a, std::uint16_t b) { return counts_[a] > counts_[b]; });
    return used;
}

}  // namespace qordale
