#include "PinyinInitials.h"

#include <bit>

#include "GbkCharacters.h"
#include "LetterForms.h"

namespace qordale {

namespace {

// The signature holds the initials of the first character exactly, then the letter groups
// of each of the next three.
constexpr std::size_t kSignatureChars = 4;
constexpr int kFirstBits = 26;
constexpr int kGroupBits = 12;
// ’, an apostrophe as Chinese input types it.
constexpr std::string_view kRightQuote = "\xA1\xAF";

enum class Kind : std::uint8_t { kOther, kApostrophe, kHanzi, kLetter, kDigit };

struct Char {
    Kind kind = Kind::kOther;
    std::uint32_t initials = 0;  // of a hanzi (0 for one without a known reading) or a letter
    char digit = '\0';
};

Char AsciiChar(unsigned char byte) {
    const unsigned char lower = byte | 0x20;
    if (lower >= 'a' && lower <= 'z')
        return {Kind::kLetter, InitialBit(static_cast<char>(lower)), '\0'};
    if (byte >= '0' && byte <= '9')
        return {Kind::kDigit, 0, static_cast<char>(byte)};
    return {byte == '\'' ? Kind::kApostrophe : Kind::kOther, 0, '\0'};
}

// The character at `at`, which is moved past it.
Char NextChar(std::string_view text, std::size_t& at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (GbkCharLength(text, at) == 1) {
        ++at;
        return AsciiChar(byte);
    }
    const auto trail = static_cast<unsigned char>(text[at + 1]);
    at += 2;
    if (const std::uint32_t initials = GbkInitials(byte, trail); initials != 0)
        return {Kind::kHanzi, initials & kInitialsMask, '\0'};
    if (const char form = GbkLetterForm(byte, trail); form != '\0')
        return AsciiChar(static_cast<unsigned char>(form));
    const bool quote = byte == static_cast<unsigned char>(kRightQuote[0]) &&
                       trail == static_cast<unsigned char>(kRightQuote[1]);
    return {quote ? Kind::kApostrophe : Kind::kOther, 0, '\0'};
}

// Follows which letters begin a word: a letter after one of the same word (apostrophes
// included) does not.
class Words {
  public:
    // Whether `c`, the next character, is a letter inside a word.
    bool InsideWord(const Char& c) {
        const bool inside = c.kind == Kind::kLetter && inWord_;
        inWord_ = c.kind == Kind::kLetter || (c.kind == Kind::kApostrophe && inWord_);
        return inside;
    }

  private:
    bool inWord_ = false;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// One way of walking the text's initials: letters one by one or by words, digits passed
// over or not. `sawLetterInWord` tells whether the walk met a letter inside a word, without
// which the other way of counting letters would walk alike.
bool WalkMatches(std::string_view text, std::string_view term, bool digits, bool byWords,
                 bool& sawLetterInWord) {
    std::size_t at = 0;
    Words words;
    for (const char wanted : term) {
        Char c;
        for (;;) {
            if (at >= text.size())
                return false;
            c = NextChar(text, at);
            if (words.InsideWord(c)) {
                sawLetterInWord = true;
                if (byWords)
                    continue;
            }
            if (c.kind == Kind::kHanzi || c.kind == Kind::kLetter ||
                (c.kind == Kind::kDigit && digits))
                break;
        }
        const bool matches =
            IsDigit(wanted) ? c.digit == wanted : (c.initials & InitialBit(wanted)) != 0;
        if (!matches)
            return false;
    }
    return true;
}

std::uint64_t GroupsOf(std::uint32_t initials) {
    std::uint64_t groups = 0;
    for (std::uint32_t letters = initials & kInitialsMask; letters != 0; letters &= letters - 1)
        groups |= kInitialGroupBits[std::countr_zero(letters)];
    return groups;
}

// The bits of the signature for a character at `position` with these initials and groups.
std::uint64_t SignatureBits(std::size_t position, std::uint32_t initials, std::uint64_t groups) {
    if (position == 0)
        return initials;
    return groups << (kFirstBits + kGroupBits * static_cast<int>(position - 1));
}

}  // namespace

bool MatchesInitials(std::string_view text, std::string_view term) {
    bool digits = false;
    for (const char c : term) digits = digits || IsDigit(c);
    bool sawLetterInWord = false;
    if (WalkMatches(text, term, digits, false, sawLetterInWord))
        return true;
    return sawLetterInWord && WalkMatches(text, term, digits, true, sawLetterInWord);
}

std::uint64_t InitialsSignature(std::string_view text) {
    std::uint64_t signature = 0;
    std::size_t oneByOne = 0;  // characters so far, letters counted one by one
    std::size_t byWords = 0;   // the same, by words: never more
    Words words;
    for (std::size_t at = 0; at < text.size() && byWords < kSignatureChars;) {
        const Char c = NextChar(text, at);
        const bool insideWord = words.InsideWord(c);
        if (c.kind != Kind::kHanzi && c.kind != Kind::kLetter)
            continue;
        if (c.initials == 0)
            break;  // a hanzi no letter matches: nothing after it counts
        // The first character is the same for both ways and needs no groups; the two ways
        // count alike until a letter inside a word.
        const std::uint64_t groups = oneByOne == 0 ? 0 : GroupsOf(c.initials);
        if (oneByOne < kSignatureChars)
            signature |= SignatureBits(oneByOne, c.initials, groups);
        if (!insideWord) {
            if (byWords != oneByOne)
                signature |= SignatureBits(byWords, c.initials, groups);
            ++byWords;
        }
        ++oneByOne;
    }
    return signature;
}

std::uint64_t LettersSignature(std::string_view term) {
    std::uint64_t signature = 0;
    std::size_t position = 0;
    for (std::size_t i = 0; i < term.size() && position < kSignatureChars; ++i) {
        if (!IsDigit(term[i]))
            signature |=
                SignatureBits(position++, InitialBit(term[i]), GroupsOf(InitialBit(term[i])));
    }
    return signature;
}

}  // namespace qordale
