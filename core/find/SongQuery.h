#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "SongTable.h"

namespace qordale {

// Where a search looks: every column, or one of them. The order is the find window's.
enum class SearchScope { kAllColumns, kCode, kTitle, kSinger, kCategory, kLanguage };
inline constexpr int kSearchScopeCount = 1 + kSongColumnCount;

// A scope's name in GBK, as the find window lists it: 全部列, then the columns' names.
inline std::string_view SearchScopeNameGbk(SearchScope scope) {
    if (scope == SearchScope::kAllColumns)
        return "\xc8\xab\xb2\xbf\xc1\xd0";
    return kSongColumnNamesGbk[static_cast<int>(scope) - 1];
}

bool ScopeIncludes(SearchScope scope, int column);

// One space-separated piece of the find text. Its full-width letters and digits and its
// accented letters are taken as their ASCII forms (see LetterForms.h), as they are in the text
// searched.
struct SearchTerm {
    std::string bytes;         // GBK; ASCII letters that stand alone as characters in lower case
    std::string fold;          // per byte, 0x20 where `bytes` holds such a letter, else 0
    bool lettersOnly = false;  // of ASCII letters alone
    // Also matched against the initials of title and singer (see MatchesInitials): of ASCII
    // letters, or of letters and digits.
    bool initials = false;
    bool endsWithLoneLead = false;
};

// Whether `term` occurs in `text` starting and ending at GBK character boundaries, so that it
// never starts on the second byte of a double-byte character; single-byte ASCII letters
// match in either case, and the text's full-width and accented letters and full-width digits
// as their ASCII forms.
bool ContainsTerm(std::string_view text, const SearchTerm& term);
// The same in a text whose letter forms are folded already (FoldLetterForms), or which has
// none.
bool FoldedTextContainsTerm(std::string_view folded, const SearchTerm& term);
// Whether the term occurs at `at`, which must be a character boundary of `text`, as the
// bytes stand there: letter forms are not folded.
bool TermMatchesAt(std::string_view text, std::size_t at, const SearchTerm& term);

// The find text parsed once: a song matches when every term matches one of the scope's
// columns, by its text or, for a term of letters (and digits), by the initials of title or
// singer.
// No terms (an empty or blank text) means no filter.
class SongQuery {
  public:
    SongQuery() = default;
    SongQuery(std::string_view text, SearchScope scope);

    bool Empty() const { return terms_.empty(); }
    SearchScope Scope() const { return scope_; }
    const std::vector<SearchTerm>& Terms() const { return terms_; }

    bool RowMatches(const SongTable& table, int row) const;
    bool TermMatchesRow(const SongTable& table, int row, const SearchTerm& term) const;
    // Whether the scope takes in a column whose initials terms of letters are matched to.
    bool MatchesInitialsOf(int column) const;

  private:
    SearchScope scope_ = SearchScope::kAllColumns;
    std::vector<SearchTerm> terms_;
};

}  // namespace qordale
