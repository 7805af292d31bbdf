#include "SongFilter.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <numeric>

#include "ByteScan.h"
#include "BytePairScan.h"
#include "GbkCharacters.h"
#include "LetterForms.h"
#include "PinyinInitials.h"
#include "SignatureScan.h"
#include "WorkerPool.h"

namespace qordale {

namespace {

// Below this share of rows still in, checking those rows one by one beats a scan of all.
constexpr std::size_t kRowByRowShare = 16;
constexpr std::size_t kMatched = static_cast<std::size_t>(-1);
// Below this many rows one thread filters them sooner than several would start.
constexpr int kLeastRowsInPieces = 1 << 16;

// Where piece `piece` of `pieces` begins: at a block of the initials' signature scan.
int PieceStart(int rows, int piece, int pieces) {
    if (piece == pieces)
        return rows;
    const auto at = static_cast<std::int64_t>(rows) * piece / pieces;
    return static_cast<int>(at - at % static_cast<std::int64_t>(SignatureScan::kBlock));
}

BytePairScan ScanFor(std::string_view bytes, const SearchTerm& term) {
    const auto byte = [&term](std::size_t i) -> BytePairScan::Byte {
        return {static_cast<unsigned char>(term.bytes[i]),
                static_cast<unsigned char>(term.fold[i])};
    };
    if (term.bytes.size() == 1)
        return BytePairScan(bytes, byte(0));
    return BytePairScan(bytes, byte(0), byte(1));
}

bool IsCharBoundary(std::string_view text, std::size_t at) {
    // After a byte that cannot lead a pair, a character always begins: codes and Latin
    // titles need no walk from the cell's start.
    if (at == 0 || !IsGbkLeadByte(static_cast<unsigned char>(text[at - 1])))
        return true;
    std::size_t i = 0;
    while (i < at) i += GbkCharLength(text, i);
    return i == at;
}

// Whether a character begins at `at`, in bytes where one begins after every byte below
// 0x81, as it does where each cell ends with CR LF: the bytes that can lead a pair (all of
// 0x81-0xFE, which can also follow a lead) pair up from the first after such a byte.
bool BeginsCharacter(std::string_view bytes, std::size_t at) {
    std::size_t leads = 0;
    while (leads < at && IsGbkLeadByte(static_cast<unsigned char>(bytes[at - 1 - leads]))) ++leads;
    return leads % 2 == 0;
}

}  // namespace

void SongFilter::Prepare(const SongTable& table) {
    if (prepared_ && revision_ == table.Revision())
        return;
    const int rows = table.GetRowCount();
    const std::string_view bytes = table.CellBytes();
    rowStarts_.resize(static_cast<std::size_t>(rows) + 1);
    cellLengths_.resize(static_cast<std::size_t>(rows) * kSongColumnCount);
    titleSignatures_.resize(static_cast<std::size_t>(rows));
    singerSignatures_.resize(static_cast<std::size_t>(rows));
    scannable_ = true;
    bool lineBreaksEndCells = true;
    std::size_t end = 0;
    for (int row = 0; row < rows; ++row) {
        const auto r = static_cast<std::size_t>(row);
        rowStarts_[r] = static_cast<std::uint32_t>(end);
        for (int column = 0; column < kSongColumnCount; ++column) {
            const std::string_view cell = table.GetCellText(row, column);
            cellLengths_[r * kSongColumnCount + static_cast<std::size_t>(column)] =
                static_cast<std::uint16_t>(cell.size());
            if (cell.empty())
                continue;
            scannable_ = scannable_ && cell.data() == bytes.data() + end &&
                         cell.size() <= std::numeric_limits<std::uint16_t>::max();
            lineBreaksEndCells = lineBreaksEndCells && CellContent(cell).size() + 2 == cell.size();
            end = static_cast<std::size_t>(cell.data() - bytes.data()) + cell.size();
        }
        titleSignatures_[r] = InitialsSignature(CellContent(table.GetCellText(row, kTitleColumn)));
        singerSignatures_[r] =
            InitialsSignature(CellContent(table.GetCellText(row, kSingerColumn)));
    }
    rowStarts_[static_cast<std::size_t>(rows)] = static_cast<std::uint32_t>(bytes.size());
    cellsEnd_ = end;
    FoldRows(table, lineBreaksEndCells);
    revision_ = table.Revision();
    prepared_ = true;
}

// Only rows with a byte that can lead a letter form may hold one: those bytes are found in
// one pass over the table's bytes, a lead at a time. Most are second bytes of hanzi, which
// the bytes before tell where CR LF ends every cell; otherwise the cell is walked.
void SongFilter::FoldRows(const SongTable& table, bool lineBreaksEndCells) {
    foldedRows_.clear();
    foldedStarts_.clear();
    foldedCells_.clear();
    if (!scannable_)
        return;  // the row-by-row match folds each cell itself
    const std::string_view bytes = table.CellBytes();
    std::vector<std::uint8_t> holds(rowStarts_.size() - 1, 0);
    std::size_t found[256];
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        if (!IsLetterFormLead(static_cast<unsigned char>(lead)))
            continue;
        int row = 0;
        for (std::size_t from = 0; from < bytes.size();) {
            const std::size_t count = FindBytes(bytes, from, static_cast<char>(lead), found);
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t at = found[i];
                const auto trail =
                    static_cast<unsigned char>(at + 1 < bytes.size() ? bytes[at + 1] : 0);
                if (!IsGbkTrailByte(trail) ||
                    GbkLetterForm(static_cast<unsigned char>(lead), trail) == '\0')
                    continue;
                if (lineBreaksEndCells && !BeginsCharacter(bytes, at))
                    continue;
                row = RowAt(at, row);
                if (lineBreaksEndCells || IsLetterFormAt(row, bytes, at))
                    holds[static_cast<std::size_t>(row)] = 1;
            }
        }
    }
    // A cell without letter forms stays empty here: the scan of the bytes covers it.
    std::string folded;
    for (int row = 0; row < static_cast<int>(holds.size()); ++row) {
        if (holds[static_cast<std::size_t>(row)] == 0)
            continue;
        foldedRows_.push_back(row);
        for (int column = 0; column < kSongColumnCount; ++column) {
            foldedStarts_.push_back(static_cast<std::uint32_t>(foldedCells_.size()));
            if (FoldLetterForms(CellContent(Cell(bytes, row, column)), folded))
                foldedCells_ += folded;
        }
        foldedStarts_.push_back(static_cast<std::uint32_t>(foldedCells_.size()));
    }
}

// Whether a letter form's two bytes at `at` stand as a character in one of the row's cells.
bool SongFilter::IsLetterFormAt(int row, std::string_view bytes, std::size_t at) const {
    std::size_t start = rowStarts_[static_cast<std::size_t>(row)];
    const std::uint16_t* lengths = &cellLengths_[static_cast<std::size_t>(row) * kSongColumnCount];
    for (int column = 0; column < kSongColumnCount; start += lengths[column++]) {
        if (at >= start + lengths[column])
            continue;
        const std::string_view text = CellContent(bytes.substr(start, lengths[column]));
        const std::size_t in = at - start;
        return in + 1 < text.size() && IsCharBoundary(text, in);
    }
    return false;
}

std::vector<int> RowsInOrder(std::span<const int> order, std::span<const int> rows, int rowCount) {
    std::vector<std::uint8_t> among(static_cast<std::size_t>(rowCount), 0);
    for (int row : rows) among[static_cast<std::size_t>(row)] = 1;
    std::vector<int> kept;
    kept.reserve(rows.size());
    for (int row : order) {
        if (row >= 0 && row < rowCount && among[static_cast<std::size_t>(row)])
            kept.push_back(row);
    }
    return kept;
}

std::vector<int> SongFilter::ShownRows(const SongTable& table, const SongQuery& query,
                                       std::span<const int> order) {
    if (query.Empty())
        return {order.begin(), order.end()};
    std::vector<int> rows;
    Match(table, query, rows);
    return RowsInOrder(order, rows, table.GetRowCount());
}

std::vector<int> SongFilter::ShownRows(const SongTable& table, const SongQuery& query) {
    std::vector<int> shown;
    if (query.Empty()) {
        shown.resize(static_cast<std::size_t>(table.GetRowCount()));
        std::iota(shown.begin(), shown.end(), 0);
        return shown;
    }
    Match(table, query, shown);
    return shown;
}

// A large table is cut into one stretch of rows per worker, each matched on its own: the
// stretches' rows, one after the other, are the table's in ascending order.
void SongFilter::Match(const SongTable& table, const SongQuery& query, std::vector<int>& rows) {
    Prepare(table);
    const int rowCount = table.GetRowCount();
    const int pieces = scannable_ && rowCount >= kLeastRowsInPieces ? WorkerCount() : 1;
    pieces_.resize(static_cast<std::size_t>(pieces));
    for (int i = 0; i < pieces; ++i) {
        pieces_[static_cast<std::size_t>(i)].from = PieceStart(rowCount, i, pieces);
        pieces_[static_cast<std::size_t>(i)].to = PieceStart(rowCount, i + 1, pieces);
    }
    if (pieces == 1) {
        MatchPiece(table, query, pieces_[0]);
        rows.swap(pieces_[0].rows);
        return;
    }
    RunOnWorkers(pieces,
                 [&](int i) { MatchPiece(table, query, pieces_[static_cast<std::size_t>(i)]); });
    std::size_t total = 0;
    for (const Piece& piece : pieces_) total += piece.rows.size();
    rows.clear();
    rows.reserve(total);
    for (const Piece& piece : pieces_)
        rows.insert(rows.end(), piece.rows.begin(), piece.rows.end());
}

void SongFilter::MatchPiece(const SongTable& table, const SongQuery& query, Piece& piece) {
    piece.rows.clear();
    bool all = true;
    for (const SearchTerm& term : query.Terms()) {
        MatchTerm(table, query, term, all, piece);
        all = false;
        if (piece.rows.empty())
            break;
    }
}

void SongFilter::MatchTerm(const SongTable& table, const SongQuery& query, const SearchTerm& term,
                           bool all, Piece& piece) {
    std::vector<int>& rows = piece.rows;
    const auto stretch = static_cast<std::size_t>(piece.to - piece.from);
    const std::vector<int>* among = all ? nullptr : &rows;
    piece.textHits.clear();
    piece.initialsHits.clear();
    if (scannable_ && (all || rows.size() >= stretch / kRowByRowShare)) {
        ScanText(table, query, term, among, piece);
        ScanFoldedRows(query, term, among, piece);
        if (term.initials)
            MatchInitials(table, query, term, among, piece);
        rows.resize(piece.textHits.size() + piece.initialsHits.size());
        std::merge(piece.textHits.begin(), piece.textHits.end(), piece.initialsHits.begin(),
                   piece.initialsHits.end(), rows.begin());
        return;
    }
    const auto consider = [&](int row) {
        if (query.TermMatchesRow(table, row, term))
            piece.textHits.push_back(row);
    };
    if (all) {
        for (int row = piece.from; row < piece.to; ++row) consider(row);
    } else {
        for (int row : rows) consider(row);
    }
    rows.swap(piece.textHits);
}

// Hits, ascending, go to the piece's textHits. Among given rows the scan jumps from one to
// the next. A match lies in one cell, so the scan stops where the piece's rows end.
void SongFilter::ScanText(const SongTable& table, const SongQuery& query, const SearchTerm& term,
                          const std::vector<int>* among, Piece& piece) {
    const std::string_view bytes = table.CellBytes();
    const std::size_t end = rowStarts_[static_cast<std::size_t>(piece.to)];
    const BytePairScan scan = ScanFor(bytes.substr(0, end), term);
    std::size_t next = 0;  // the first row of `among` not passed yet
    const auto startOf = [&](std::size_t i) {
        return rowStarts_[static_cast<std::size_t>((*among)[i])];
    };
    if (among != nullptr && among->empty())
        return;
    // A term of one ASCII byte other than CR and LF, looked for in every column, matches
    // wherever it starts a character among the cells' bytes: it can neither reach past a
    // cell's end nor stand in the CR LF that ends it, so the row's cells need no look.
    const auto only = static_cast<unsigned char>(term.bytes[0]);
    const bool anywhere = term.bytes.size() == 1 && only < 0x80 && only != '\r' && only != '\n' &&
                          query.Scope() == SearchScope::kAllColumns;
    int row = among != nullptr ? (*among)[0] : piece.from;
    for (std::size_t at = scan.Next(rowStarts_[static_cast<std::size_t>(row)]); at < end;) {
        row = RowAt(at, row);
        if (among != nullptr) {
            while (next < among->size() && (*among)[next] < row) ++next;
            if (next == among->size())
                return;
            if ((*among)[next] != row) {
                row = (*among)[next];
                at = scan.Next(startOf(next));
                continue;
            }
        }
        // The bytes at hand first; only they are known to be in the cache.
        if (!TermMatchesAt(bytes, at, term)) {
            at = scan.Next(at + 1);
            continue;
        }
        const bool certain = anywhere && at < cellsEnd_ &&
                             (at == 0 || !IsGbkLeadByte(static_cast<unsigned char>(bytes[at - 1])));
        const std::size_t resume = certain ? kMatched : TextMatchesAt(table, query, row, at, term);
        if (resume != kMatched) {
            at = scan.Next(resume);
            continue;
        }
        piece.textHits.push_back(row);  // the rest of the row can wait
        if (among == nullptr) {
            at = scan.Next(rowStarts_[static_cast<std::size_t>(row) + 1]);
        } else if (++next < among->size()) {
            row = (*among)[next];
            at = scan.Next(startOf(next));
        } else {
            return;
        }
    }
}

// The piece's rows whose cells with letter forms, folded, hold the term join its textHits,
// which the scan of the bytes as they are may have found too.
void SongFilter::ScanFoldedRows(const SongQuery& query, const SearchTerm& term,
                                const std::vector<int>* among, Piece& piece) {
    std::vector<int>& hits = piece.foldedHits;
    hits.clear();
    std::size_t next = 0;  // the first row of `among` not passed yet
    const auto first = std::lower_bound(foldedRows_.begin(), foldedRows_.end(), piece.from);
    const auto last = std::lower_bound(first, foldedRows_.end(), piece.to);
    for (auto i = static_cast<std::size_t>(first - foldedRows_.begin());
         i < static_cast<std::size_t>(last - foldedRows_.begin()); ++i) {
        const int row = foldedRows_[i];
        if (among != nullptr) {
            while (next < among->size() && (*among)[next] < row) ++next;
            if (next == among->size())
                break;
            if ((*among)[next] != row)
                continue;
        }
        const std::uint32_t* starts = &foldedStarts_[i * (kSongColumnCount + 1)];
        for (int column = 0; column < kSongColumnCount; ++column) {
            if (starts[column] == starts[column + 1] || !ScopeIncludes(query.Scope(), column))
                continue;
            const std::string_view cell =
                std::string_view(foldedCells_)
                    .substr(starts[column], starts[column + 1] - starts[column]);
            if (FoldedTextContainsTerm(cell, term)) {
                hits.push_back(row);
                break;
            }
        }
    }
    if (hits.empty())
        return;
    std::vector<int>& textHits = piece.textHits;
    const auto middle = static_cast<std::ptrdiff_t>(textHits.size());
    textHits.insert(textHits.end(), hits.begin(), hits.end());
    std::inplace_merge(textHits.begin(), textHits.begin() + middle, textHits.end());
    textHits.erase(std::unique(textHits.begin(), textHits.end()), textHits.end());
}

// The piece's rows that the initials of title or singer match and the text did not,
// ascending, go to its initialsHits.
void SongFilter::MatchInitials(const SongTable& table, const SongQuery& query,
                               const SearchTerm& term, const std::vector<int>* among,
                               Piece& piece) {
    const bool title = query.MatchesInitialsOf(kTitleColumn);
    const bool singer = query.MatchesInitialsOf(kSingerColumn);
    if (!title && !singer)
        return;
    const std::uint64_t wanted = LettersSignature(term.bytes);
    const bool decided = SignatureDecides(term.bytes);
    const std::string_view bytes = table.CellBytes();
    const auto matches = [&](std::size_t row, int column) {
        return MatchesInitials(CellContent(Cell(bytes, static_cast<int>(row), column)), term.bytes);
    };
    const std::uint64_t* const titles = titleSignatures_.data();
    const std::uint64_t* const singers = singerSignatures_.data();
    const std::vector<int>& textHits = piece.textHits;
    std::size_t textHit = 0;
    const auto consider = [&](std::size_t row) {
        const bool maybeTitle = title && SignatureAllows(titles[row], wanted);
        const bool maybeSinger = singer && SignatureAllows(singers[row], wanted);
        if (!maybeTitle && !maybeSinger)
            return;
        while (textHit < textHits.size() && static_cast<std::size_t>(textHits[textHit]) < row)
            ++textHit;
        if (textHit < textHits.size() && static_cast<std::size_t>(textHits[textHit]) == row)
            return;
        if (decided || (maybeTitle && matches(row, kTitleColumn)) ||
            (maybeSinger && matches(row, kSingerColumn)))
            piece.initialsHits.push_back(static_cast<int>(row));
    };
    if (among != nullptr) {
        for (int row : *among) consider(static_cast<std::size_t>(row));
        return;
    }
    // Nearly every row is ruled out by its signatures alone: test 64 rows without a branch,
    // then look at the few that pass. A column out of the scope wants every bit, which no
    // signature has (its top bits are never set); `consider` asks the scope again.
    const auto rows = static_cast<std::size_t>(table.GetRowCount());
    const SignatureScan scan(titles, singers, rows, title ? wanted : ~std::uint64_t{0},
                             singer ? wanted : ~std::uint64_t{0});
    // Pieces begin at blocks, so none holds rows of another.
    for (auto base = static_cast<std::size_t>(piece.from);
         base < static_cast<std::size_t>(piece.to); base += SignatureScan::kBlock) {
        for (std::uint64_t passing = scan.Block(base); passing != 0; passing &= passing - 1)
            consider(base + static_cast<std::size_t>(std::countr_zero(passing)));
    }
}

// kMatched when the term matches at `at` in a cell of the scope; otherwise where to look
// next: past the cell when it is out of the scope, else the next byte.
std::size_t SongFilter::TextMatchesAt(const SongTable& table, const SongQuery& query, int row,
                                      std::size_t at, const SearchTerm& term) const {
    std::size_t start = rowStarts_[static_cast<std::size_t>(row)];
    const std::uint16_t* lengths = &cellLengths_[static_cast<std::size_t>(row) * kSongColumnCount];
    for (int column = 0; column < kSongColumnCount; start += lengths[column++]) {
        if (at >= start + lengths[column])
            continue;
        if (!ScopeIncludes(query.Scope(), column))
            return start + lengths[column];
        const std::size_t in = at - start;
        const std::string_view text = CellContent(table.CellBytes().substr(start, lengths[column]));
        return in < text.size() && IsCharBoundary(text, in) && TermMatchesAt(text, in, term)
                   ? kMatched
                   : at + 1;
    }
    return at + 1;
}

std::string_view SongFilter::Cell(std::string_view bytes, int row, int column) const {
    const std::uint16_t* lengths = &cellLengths_[static_cast<std::size_t>(row) * kSongColumnCount];
    std::size_t start = rowStarts_[static_cast<std::size_t>(row)];
    for (int before = 0; before < column; ++before) start += lengths[before];
    return bytes.substr(start, lengths[column]);
}

// The row whose bytes hold offset `at`, searched forward from `fromRow`, which starts at or
// before it: galloping, since the scan's hits are far apart or close together by turns.
int SongFilter::RowAt(std::size_t at, int fromRow) const {
    const std::size_t last = rowStarts_.size() - 1;
    auto low = static_cast<std::size_t>(fromRow);
    std::size_t step = 1;
    std::size_t high = low + 1;
    while (high < last && rowStarts_[high] <= at) {
        low = high;
        step *= 2;
        high = std::min(low + step, last);
    }
    const auto found = std::upper_bound(rowStarts_.begin() + static_cast<std::ptrdiff_t>(low) + 1,
                                        rowStarts_.begin() + static_cast<std::ptrdiff_t>(high) + 1,
                                        static_cast<std::uint32_t>(at));
    return static_cast<int>(found - rowStarts_.begin()) - 1;
}

}  // namespace qordale
