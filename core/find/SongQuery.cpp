/*
 * Parses find text into terms and tests a table's rows against them. The constructor cuts the text
 * at separators and MakeTerm turns each piece into bytes plus a parallel mask, so that matching a
 * byte is one OR and one compare. A row passes when each term is found in some column of the
 * scope, by text or by initials, so different terms may match in different columns. Cell text goes
 * through ContainsTerm, which folds letter forms first, because a term's own forms were folded
 * when it was built.
 */
#include "SongQuery.h"

#include "GbkCharacters.h"
#include "LetterForms.h"
#include "PinyinInitials.h"

namespace qordale {

namespace {

constexpr std::string_view kIdeographicSpace = "\xA1\xA1";  // what a Chinese IME types

bool IsAsciiLetter(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

char LowerAscii(unsigned char byte) {
    return static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
}

bool IsTermSeparator(std::string_view text, std::size_t at, std::size_t length) {
    return (length == 1 && (text[at] == ' ' || text[at] == '\t')) ||
           text.substr(at, length) == kIdeographicSpace;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The term "Ab1" becomes bytes "ab1" with mask 20 20 00 in hex; it is not lettersOnly, but it may
// match initials. "123" may not, as it has no letter. `bytes` and `fold` grow by the same count in
// each branch, since TermMatchesAt indexes both with one counter.
SearchTerm MakeTerm(std::string_view text) {
    SearchTerm term;
    bool letters = true;
    bool lettersAndDigits = true;
    bool anyLetter = false;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = GbkCharLength(text, at);
        const auto byte = static_cast<unsigned char>(text[at]);
        // The ASCII character this one counts as: itself, or a full-width or accented form's.
        const char ascii = length == 1
                               ? static_cast<char>(byte)
                               : GbkLetterForm(byte, static_cast<unsigned char>(text[at + 1]));
        const bool letter = IsAsciiLetter(static_cast<unsigned char>(ascii));
        const bool digit = IsDigit(ascii);
        letters = letters && letter;
        lettersAndDigits = lettersAndDigits && (letter || digit);
        anyLetter = anyLetter || letter;
        // A lead byte standing alone at the end would take the text's next byte into the
        // match, which must not end inside a character.
        term.endsWithLoneLead = length == 1 && IsGbkLeadByte(byte);
        if (letter) {
            term.bytes += LowerAscii(static_cast<unsigned char>(ascii));
            term.fold += '\x20';
        } else if (digit) {
            term.bytes += ascii;
            term.fold += '\0';
        } else {
            term.bytes.append(text.substr(at, length));
            term.fold.append(length, '\0');
        }
        at += length;
    }
    term.lettersOnly = letters;
    term.initials = lettersAndDigits && anyLetter;
    return term;
}

}  // namespace

bool ScopeIncludes(SearchScope scope, int column) {
    // Scope 0 is all columns, so a single column's scope is its index plus one: kTitle, 2, stands
    // for column 1.
    return scope == SearchScope::kAllColumns || static_cast<int>(scope) - 1 == column;
}

bool TermMatchesAt(std::string_view text, std::size_t at, const SearchTerm& term) {
    const std::size_t length = term.bytes.size();
    // The subtraction is unsigned, so `at` must not lie beyond the end of `text`.
    if (length > text.size() - at)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        // The mask 0x20 is set only where the term holds a lower-case letter, so 'A' (0x41) and
        // 'a' (0x61) both give 0x61 and no other byte does.
        if ((text[at + i] | term.fold[i]) != term.bytes[i])
            return false;
    }
    const std::size_t end = at + length;
    return !term.endsWithLoneLead || end == text.size() ||
           !IsGbkTrailByte(static_cast<unsigned char>(text[end]));
}

bool ContainsTerm(std::string_view text, const SearchTerm& term) {
    if (!HasLetterForms(text))
        return FoldedTextContainsTerm(text, term);
    std::string folded;
    FoldLetterForms(text, folded);
    return FoldedTextContainsTerm(folded, term);
}

bool FoldedTextContainsTerm(std::string_view text, const SearchTerm& term) {
    const char first = term.bytes[0];
    const char firstFold = term.fold[0];
    // Stepping by whole characters keeps `at` on a boundary, as TermMatchesAt requires. The
    // first-byte test spares most positions the call.
    for (std::size_t at = 0; at < text.size(); at += GbkCharLength(text, at)) {
        if ((text[at] | firstFold) == first && TermMatchesAt(text, at, term))
            return true;
    }
    return false;
}

SongQuery::SongQuery(std::string_view text, SearchScope scope) : scope_(scope) {
    std::size_t termStart = 0;
    // The loop also runs once at the end of the text, which closes the last term. For "ab  c" the
    // second space finds `at` equal to termStart and adds nothing, so terms are not empty and
    // FoldedTextContainsTerm can read their first byte.
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t length = at < text.size() ? GbkCharLength(text, at) : 1;
        if (at == text.size() || IsTermSeparator(text, at, length)) {
            if (at > termStart)
                terms_.push_back(MakeTerm(text.substr(termStart, at - termStart)));
            termStart = at + length;
        }
        at += length;
    }
}

bool SongQuery::MatchesInitialsOf(int column) const {
    return (column == kTitleColumn || column == kSingerColumn) && ScopeIncludes(scope_, column);
}

bool SongQuery::TermMatchesRow(const SongTable& table, int row, const SearchTerm& term) const {
    for (int column = 0; column < kSongColumnCount; ++column) {
        if (!ScopeIncludes(scope_, column))
            continue;
        const std::string_view text = CellContent(table.GetCellText(row, column));
        if (ContainsTerm(text, term))
            return true;
        if (term.initials && MatchesInitialsOf(column) && MatchesInitials(text, term.bytes))
            return true;
    }
    return false;
}

// Without terms the loop is skipped and every row matches.
bool SongQuery::RowMatches(const SongTable& table, int row) const {
    for (const SearchTerm& term : terms_) {
        if (!TermMatchesRow(table, row, term))
            return false;
    }
    return true;
}

}  // namespace qordale
