#include "SongQuery.h"

#include "GbkCharacters.h"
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

SearchTerm MakeTerm(std::string_view text) {
    SearchTerm term;
    term.lettersOnly = true;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = GbkCharLength(text, at);
        const auto byte = static_cast<unsigned char>(text[at]);
        const bool letter = length == 1 && IsAsciiLetter(byte);
        term.lettersOnly = term.lettersOnly && letter;
        // A lead byte standing alone at the end would take the text's next byte into the
        // match, which must not end inside a character.
        term.endsWithLoneLead = length == 1 && IsGbkLeadByte(byte);
        if (letter) {
            term.bytes += LowerAscii(byte);
            term.fold += '\x20';
        } else {
            term.bytes.append(text.substr(at, length));
            term.fold.append(length, '\0');
        }
        at += length;
    }
    return term;
}

}  // namespace

bool ScopeIncludes(SearchScope scope, int column) {
    return scope == SearchScope::kAllColumns || static_cast<int>(scope) - 1 == column;
}

bool TermMatchesAt(std::string_view text, std::size_t at, const SearchTerm& term) {
    const std::size_t length = term.bytes.size();
    if (length > text.size() - at)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        if ((text[at + i] | term.fold[i]) != term.bytes[i])
            return false;
    }
    const std::size_t end = at + length;
    return !term.endsWithLoneLead || end == text.size() ||
           !IsGbkTrailByte(static_cast<unsigned char>(text[end]));
}

bool ContainsTerm(std::string_view text, const SearchTerm& term) {
    const char first = term.bytes[0];
    const char firstFold = term.fold[0];
    for (std::size_t at = 0; at < text.size(); at += GbkCharLength(text, at)) {
        if ((text[at] | firstFold) == first && TermMatchesAt(text, at, term))
            return true;
    }
    return false;
}

SongQuery::SongQuery(std::string_view text, SearchScope scope) : scope_(scope) {
    std::size_t termStart = 0;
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
        if (term.lettersOnly && MatchesInitialsOf(column) && MatchesInitials(text, term.bytes))
            return true;
    }
    return false;
}

bool SongQuery::RowMatches(const SongTable& table, int row) const {
    for (const SearchTerm& term : terms_) {
        if (!TermMatchesRow(table, row, term))
            return false;
    }
    return true;
}

}  // namespace qordale
