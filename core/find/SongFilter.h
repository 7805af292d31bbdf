#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "SongQuery.h"
#include "SongTable.h"

namespace qordale {

// Filters a song table fast enough to follow typing over a million rows. A text term is
// found by one scan over all the table's cell bytes, not cell by cell; what the scan needs
// to know of the rows (where each begins, a sketch of the initials of its title and singer,
// which rows hold full-width or accented letters) is worked out once per content of the
// table and kept until the table changes. A large table is filtered on the workers, a
// stretch of rows each.
// The rows of `order` (table rows in the list's order) that are among `rows` (ascending), in
// the order of `order`; rows outside a table of `rowCount` rows are left out.
std::vector<int> RowsInOrder(std::span<const int> order, std::span<const int> rows, int rowCount);

class SongFilter {
  public:
    // The rows of `order` (table rows in the list's order) whose songs match the query, in
    // that order. An empty query keeps every row.
    std::vector<int> ShownRows(const SongTable& table, const SongQuery& query,
                               std::span<const int> order);
    // The same for the rows in file order.
    std::vector<int> ShownRows(const SongTable& table, const SongQuery& query);

    // Works out what the scans need now, so that the first filter after loading is as quick
    // as the next ones; ShownRows does it when needed.
    void Prepare(const SongTable& table);

  private:
    // What a stretch of rows [from, to) has matched, kept between calls for its memory: a
    // million-row filter allocates nothing anew.
    struct Piece {
        int from = 0;
        int to = 0;
        std::vector<int> rows;  // matching every term so far, ascending
        std::vector<int> textHits;
        std::vector<int> foldedHits;
        std::vector<int> initialsHits;
    };

    // The rows that match every term, ascending, in `rows`.
    void Match(const SongTable& table, const SongQuery& query, std::vector<int>& rows);
    void MatchPiece(const SongTable& table, const SongQuery& query, Piece& piece);
    // Narrows the piece's rows (all of its stretch when `all`) to those that match the term.
    void MatchTerm(const SongTable& table, const SongQuery& query, const SearchTerm& term, bool all,
                   Piece& piece);
    void ScanText(const SongTable& table, const SongQuery& query, const SearchTerm& term,
                  const std::vector<int>* among, Piece& piece);
    void ScanFoldedRows(const SongQuery& query, const SearchTerm& term,
                        const std::vector<int>* among, Piece& piece);
    void FoldRows(const SongTable& table, bool lineBreaksEndCells);
    bool IsLetterFormAt(int row, std::string_view bytes, std::size_t at) const;
    void MatchInitials(const SongTable& table, const SongQuery& query, const SearchTerm& term,
                       const std::vector<int>* among, Piece& piece);
    std::size_t TextMatchesAt(const SongTable& table, const SongQuery& query, int row,
                              std::size_t at, const SearchTerm& term) const;
    int RowAt(std::size_t at, int fromRow) const;
    std::string_view Cell(std::string_view bytes, int row, int column) const;

    std::uint64_t revision_ = 0;
    bool prepared_ = false;
    // The scan works on the table's cell bytes only when the rows' cells lie in them one
    // after the other in row order, as a parse leaves them; then a row's start and its cells'
    // lengths say where each cell is, without a look into the table's cell records.
    bool scannable_ = false;
    std::vector<std::uint32_t> rowStarts_;    // row count + 1 byte offsets, non-decreasing
    std::vector<std::uint16_t> cellLengths_;  // kSongColumnCount per row
    // Where the last cell ends: bytes after it (of a cell emptied since) belong to no cell.
    std::size_t cellsEnd_ = 0;
    std::vector<std::uint64_t> titleSignatures_;  // InitialsSignature of each row's title
    std::vector<std::uint64_t> singerSignatures_;
    // The rows with letter forms (see LetterForms.h) in any cell, ascending, and those cells
    // folded, which the scan of the table's bytes cannot match as ASCII: kSongColumnCount + 1
    // offsets into foldedCells_ per row, an empty range for a cell without letter forms.
    std::vector<int> foldedRows_;
    std::vector<std::uint32_t> foldedStarts_;
    std::string foldedCells_;

    std::vector<Piece> pieces_;  // one per worker for a large table, else one
};

}  // namespace qordale
