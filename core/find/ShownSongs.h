#pragma once

#include <optional>
#include <span>
#include <vector>

#include "Narrowing.h"
#include "SideThread.h"
#include "SongFilter.h"
#include "SongQuery.h"
#include "SongSort.h"
#include "SongTable.h"
#include "TablePreparation.h"

namespace qordale {

// Which of a table's rows the song list shows, and in which order: every row in file order,
// unless a find query, a narrowing by values or a column sort says otherwise. Check marks stay with
// the table's rows; this only says where each row is shown.
class ShownSongs {
  public:
    explicit ShownSongs(const SongTable& table) : table_(table), prepared_(table) {}
    ShownSongs(const ShownSongs&) = delete;
    ShownSongs& operator=(const ShownSongs&) = delete;

    const SongQuery& Query() const { return query_; }
    SortOrder Sort() const { return sort_; }
    const Narrowing& Narrowed() const { return narrowing_; }
    // Some rows are left out, by the query or the narrowing.
    bool Filtered() const { return !query_.Empty() || !narrowing_.Empty(); }
    // Every row in file order: the list index is the table row.
    bool Plain() const { return !Filtered() && sort_.InFileOrder(); }

    int Count() const;
    // The table row shown at a list index; -1 outside the list.
    int RowAt(int index) const;
    // The list index of a table row; -1 when the row is not shown. A walk over the shown rows.
    int IndexOf(int row) const;
    // The shown rows in list order; all of them in file order when Plain(), which this lists
    // one by one, so plain callers are better off with the table's own all-rows calls.
    std::vector<int> Rows() const;
    // The same without a copy; only when !Plain().
    std::span<const int> Listed() const;

    void SetQuery(SongQuery query);
    // Shows what `query` keeps as found elsewhere (a FindJob) on this table as it is now:
    // `rows` are table rows, ascending.
    void ShowFound(SongQuery query, std::vector<int> rows);
    // Orders the shown rows anew: at once by a column whose order is worked out already.
    void SetSort(SortOrder sort);
    // Shows only the rows that match the query and pass the narrowing; chosen values that no
    // row has are dropped, here and after the rows change.
    void SetNarrowing(const Narrowing& narrowing);
    // The values of the narrowing columns, numbered for the table as it is now.
    const NarrowValues& Values();
    // The drill-down counts of the lists for the query and the narrowing (see CountValues),
    // with the marks as they are now: counted once per query, narrowing and table, then kept
    // up to date by the calls below.
    NarrowTallies CountValues();
    // Starts those counts on a thread beside the caller's, which meanwhile may read this and
    // the table but change neither: CountValues then takes them.
    void CountValuesAside();
    // After marks changed: the rows whose mark flipped; or, when they are too many to name,
    // only that marks changed, and the next CountValues counts anew.
    void MarksFlipped(std::span<const int> rows);
    void MarksChanged() {
        counting_.Wait();
        tallies_.reset();
    }
    // After the table's rows changed (a new Analyze): the same query and order, applied anew;
    // the values and the columns' orders are worked out for the new rows in the background.
    void Update();
    // The same with a newer query, which was not applied yet.
    void Update(SongQuery query);
    // Before the table's rows change: waits for the background work on them to end.
    void StopPreparing() {
        counting_.Wait();
        prepared_.Stop();
    }
    // The background work, for tests and benchmarks that wait for it.
    TablePreparation& Preparation() { return prepared_; }

  private:
    void ApplyQuery();
    void ApplyNarrowing();
    std::vector<int> InListOrder(std::span<const int> rows) const;

    const SongTable& table_;
    SongFilter filter_;
    SongQuery query_;
    SortOrder sort_;
    std::vector<int> sorted_;  // every row in sort_'s order; empty in file order
    std::vector<int> found_;   // the rows the query keeps, in list order
    TablePreparation prepared_;
    Narrowing narrowing_;
    std::vector<int> narrowed_;             // of those, the rows the narrowing keeps, in list order
    std::optional<NarrowTallies> tallies_;  // as CountValues last gave them, kept up to date
    // Last, so that it is gone before what it counts: it writes tallies_ alone.
    SideThread counting_;
};

}  // namespace qordale
