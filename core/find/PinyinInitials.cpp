#include "PinyinInitials.h"

#include <bit>

#include "GbkCharacters.h"

namespace qordale {

namespace {

constexpr std::size_t kSignatureChars = 4;
constexpr std::uint32_t kPassedOver = 0;

// The initials of the character at `at`, which is moved past it: a letter's own bit, a
// hanzi's readings (kHanziBit alone for one without a known reading, which matches no
// letter), or kPassedOver for any other character.
std::uint32_t NextInitials(std::string_view text, std::size_t& at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (GbkCharLength(text, at) == 2) {
        at += 2;
        return GbkInitials(byte, static_cast<unsigned char>(text[at - 1]));
    }
    ++at;
    const unsigned char lower = byte | 0x20;
    return lower >= 'a' && lower <= 'z' ? InitialBit(static_cast<char>(lower)) : kPassedOver;
}

std::uint8_t GroupsOf(std::uint32_t initials) {
    std::uint8_t groups = 0;
    for (std::uint32_t letters = initials & kInitialsMask; letters != 0; letters &= letters - 1)
        groups |= kInitialGroupBits[std::countr_zero(letters)];
    return groups;
}

}  // namespace

bool MatchesInitials(std::string_view text, std::string_view letters) {
    std::size_t at = 0;
    for (char letter : letters) {
        std::uint32_t initials = kPassedOver;
        while (initials == kPassedOver) {
            if (at >= text.size())
                return false;
            initials = NextInitials(text, at);
        }
        if ((initials & InitialBit(letter)) == 0)
            return false;
    }
    return true;
}

std::uint32_t InitialsSignature(std::string_view text) {
    std::uint32_t signature = 0;
    std::size_t at = 0;
    for (std::size_t chars = 0; chars < kSignatureChars && at < text.size();) {
        const std::uint32_t initials = NextInitials(text, at);
        if (initials == kPassedOver)
            continue;
        const std::uint8_t groups = GroupsOf(initials);
        if (groups == 0)
            break;  // a hanzi no letter matches: nothing after it counts
        signature |= static_cast<std::uint32_t>(groups) << (8 * chars++);
    }
    return signature;
}

std::uint32_t LettersSignature(std::string_view letters) {
    std::uint32_t signature = 0;
    for (std::size_t i = 0; i < letters.size() && i < kSignatureChars; ++i)
        signature |= static_cast<std::uint32_t>(kInitialGroupBits[letters[i] - 'a']) << (8 * i);
    return signature;
}

}  // namespace qordale
