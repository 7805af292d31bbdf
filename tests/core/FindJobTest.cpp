/*
 * Exercises FindJob, which searches a song table in the background. Start hands it a query, the
 * callback tells that a result is in, and Take gives that result out once, provided it belongs to
 * the newest query and the table has not changed since. A query stays unfinished until its result
 * is taken or Stop gives the query back. SongFilter, run directly, supplies the expected rows. The
 * last two tests follow results into ShownSongs and SongModel, for the order shown and for songs
 * replaced during a find.
 */
#include "FindJob.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "RecordParser.h"
#include "ShownSongs.h"
#include "SongFileGenerator.h"
#include "SongModel.h"

namespace qordale {
namespace {

using Rows = std::vector<int>;

// Counts the job's notices, and waits for them as the window's queue would.
class Notices {
  public:
    void Notify() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++count_;
        }
        changed_.notify_all();
    }
    // True once at least `count` notices came.
    bool WaitFor(int count) {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate looks at the running total, so a notice that came before the wait still
        // counts. After 30 seconds this gives false, and the test fails instead of hanging.
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return count_ >= count; });
    }
    int Count() {
        std::lock_guard<std::mutex> lock(mutex_);
        return count_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
};

class FindJobTest : public testing::Test {
  protected:
    void SetUp() override {
        ParseSongText(GenerateSongFile(20000, 7).text, table_);
        // The callback can run on another thread than the test's, which is why Notices guards its
        // count with a mutex.
        job_.SetOnFound([this] { notices_.Notify(); });
    }
    SongQuery Query(const std::string& text, SearchScope scope = SearchScope::kAllColumns) const {
        return SongQuery(text, scope);
    }
    Rows Synchronous(const SongQuery& query) { return SongFilter().ShownRows(table_, query); }

    SongTable table_;
    Notices notices_;
    // Declared last so that it is destroyed first, while the table it was given and the notices
    // its callback uses still exist.
    FindJob job_{table_};
};

TEST_F(FindJobTest, FindsWhatTheFilterFindsOnTheCallersThread) {
    const SongQuery queries[] = {Query("1"),   Query("20"),
                                 Query("zj"),  Query("zj", SearchScope::kSinger),
                                 Query("0 1"), Query("no such song anywhere")};
    int notices = 0;
    for (const SongQuery& query : queries) {
        job_.Start(query);
        // This holds however fast the search is: a finished result that nobody has taken still
        // counts as unfinished.
        EXPECT_TRUE(job_.Unfinished());
        // The total is never reset, so the nth query waits for n notices. One must come for each
        // find, whatever number of rows it gives.
        ASSERT_TRUE(notices_.WaitFor(++notices));
        std::optional<FindJob::Found> found = job_.Take();
        ASSERT_TRUE(found);
        EXPECT_EQ(found->query.Terms().size(), query.Terms().size());
        EXPECT_EQ(found->rows, Synchronous(query));
        EXPECT_FALSE(job_.Unfinished());
        EXPECT_FALSE(job_.Take()) << "a result is taken once";
    }
}

TEST_F(FindJobTest, ANewerQueryWins) {
    const SongQuery older = Query("1");
    const SongQuery newer = Query("zj");
    // If both queries found the same rows, the comparisons below could not tell whose result was
    // taken.
    ASSERT_NE(Synchronous(older), Synchronous(newer));
    // Finished but not taken: the newer query drops it.
    job_.Start(older);
    ASSERT_TRUE(notices_.WaitFor(1));
    job_.Start(newer);
    EXPECT_FALSE(job_.Take()) << "the older result is gone, the newer not in yet";
    ASSERT_TRUE(notices_.WaitFor(2));
    std::optional<FindJob::Found> found = job_.Take();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->rows, Synchronous(newer));
    // Started one after another, often while the older is being worked out: whatever is
    // taken is the newest query's.
    for (int round = 0; round < 20; ++round) {
        const int before = notices_.Count();
        job_.Start(older);
        job_.Start(newer);
        // This notice may be the older query's, so it does not prove that the newer result is in.
        // The loop below therefore keeps asking Take until it hands something out.
        ASSERT_TRUE(notices_.WaitFor(before + 1));
        while (job_.Unfinished()) {
            if (std::optional<FindJob::Found> taken = job_.Take()) {
                EXPECT_EQ(taken->rows, Synchronous(newer)) << "round " << round;
                break;
            }
            std::this_thread::yield();
        }
    }
}

TEST_F(FindJobTest, AResultForAnOlderTableIsDropped) {
    job_.Start(Query("1"));
    ASSERT_TRUE(notices_.WaitFor(1));
    // The finished result now describes cells that have changed, so Take must refuse it although
    // its query is still the newest.
    table_.SetCellText(0, kTitleColumn, "changed");  // the find is over: the cells may change
    EXPECT_FALSE(job_.Take());
    EXPECT_TRUE(job_.Unfinished()) << "the query still waits for a result on this table";
    // Stop hands back the query that got no usable result, so the caller can still apply it in
    // another way.
    EXPECT_EQ(job_.Stop()->Terms().size(), 1u);
    EXPECT_FALSE(job_.Unfinished());
}

TEST_F(FindJobTest, StopDropsTheFindInFlightAndGivesItsQuery) {
    job_.Start(Query("1"));
    const std::optional<SongQuery> unfinished = job_.Stop();
    ASSERT_TRUE(unfinished) << "nothing was taken";
    EXPECT_EQ(unfinished->Terms().size(), 1u);
    EXPECT_FALSE(job_.Take());
    EXPECT_FALSE(job_.Unfinished());
    EXPECT_FALSE(job_.Stop());
    // The job goes on working after a stop.
    const int before = notices_.Count();
    job_.Prepare();
    job_.Start(Query("zj"));
    ASSERT_TRUE(notices_.WaitFor(before + 1));
    std::optional<FindJob::Found> found = job_.Take();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->rows, Synchronous(Query("zj")));
}

TEST(FoundSongs, AreShownInTheListsOrder) {
    SongTable table;
    ParseSongText(GenerateSongFile(3000, 11).text, table);
    ShownSongs found(table);
    ShownSongs filtered(table);
    const SongQuery query("zj", SearchScope::kAllColumns);
    for (const SortOrder sort : {SortOrder{}, SortOrder{kTitleColumn, SortDirection::kDescending},
                                 SortOrder{kCodeColumn, SortDirection::kAscending}}) {
        // The sort is set before the rows arrive, so ShowFound has to put the rows it is given
        // into that order itself, as SetQuery does for the rows it finds.
        found.SetSort(sort);
        filtered.SetSort(sort);
        found.ShowFound(query, SongFilter().ShownRows(table, query));
        filtered.SetQuery(query);
        EXPECT_TRUE(found.Filtered());
        EXPECT_EQ(found.Rows(), filtered.Rows()) << "column " << sort.column;
        EXPECT_EQ(found.Count(), filtered.Count());
    }
    // An empty query lifts the filter, and the row list passed with it is ignored: the whole table
    // is shown, not zero songs.
    found.ShowFound(SongQuery(), {});
    EXPECT_FALSE(found.Filtered());
    EXPECT_EQ(found.Count(), table.GetRowCount());
}

// Replacing the songs under a find: its result never reaches the new table, and the query
// it was finding is applied to the new songs.
TEST(SongModelFinds, ReplacingTheSongsAppliesTheUnfinishedQuery) {
    SongModel model;
    SongTable first;
    ParseSongText(GenerateSongFile(20000, 3).text, first);
    model.ReplaceSongs(std::move(first));
    model.finds.Start(SongQuery("zj", SearchScope::kAllColumns));
    SongTable second;
    ParseSongText(GenerateSongFile(5000, 4).text, second);
    // No wait comes before this, so the find may be running or finished. Either way ReplaceSongs
    // must end it before its row numbers, which belong to the first table, can be used on the
    // second.
    model.ReplaceSongs(std::move(second));
    EXPECT_FALSE(model.finds.Unfinished());
    EXPECT_FALSE(model.finds.Take());
    ASSERT_TRUE(model.shown.Filtered());
    // The expected rows come from model.songs, since second has been moved from.
    EXPECT_EQ(model.shown.Rows(),
              SongFilter().ShownRows(model.songs, SongQuery("zj", SearchScope::kAllColumns)));
}

}  // namespace
}  // namespace qordale
