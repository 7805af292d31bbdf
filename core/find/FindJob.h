#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "SongFilter.h"
#include "SongQuery.h"
#include "SongTable.h"

namespace qordale {

// Finds songs on a thread of its own, so that typing never waits for a filter: each query
// started replaces the one before, whose result, still being worked out or not taken yet,
// is dropped. The thread reads only the table's cells, never its marks; the cells must not
// change while a find runs, so whatever replaces them calls Stop first, and a result is
// given only for the content of the table it was worked out on.
class FindJob {
  public:
    // What a query keeps: table rows, ascending.
    struct Found {
        SongQuery query;
        std::vector<int> rows;
    };

    explicit FindJob(const SongTable& table) : table_(table) {}
    // Waits for the find in flight, if any.
    ~FindJob();
    FindJob(const FindJob&) = delete;
    FindJob& operator=(const FindJob&) = delete;

    // Called on the job's thread each time a result waits to be taken.
    void SetOnFound(std::function<void()> onFound) { onFound_ = std::move(onFound); }

    // Starts finding `query` on the table as it is now.
    void Start(SongQuery query);
    // Works out on the thread what the filter keeps per table, unless a find is under way.
    void Prepare();
    // Waits for the find in flight to end and drops it, with any result not taken: before
    // the cells change. Gives the newest query started whose result was not taken.
    std::optional<SongQuery> Stop();
    // The result of the newest query started, once it is in and while the table has the
    // content it was found on; it is taken once.
    std::optional<Found> Take();
    // A query has been started and its result not taken yet.
    bool Unfinished() const;

  private:
    bool StartThread();
    void Serve();

    const SongTable& table_;
    SongFilter filter_;  // used on the thread only
    std::function<void()> onFound_;

    mutable std::mutex mutex_;  // guards everything below
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::uint64_t requested_ = 0;      // counts the requests made
    std::uint64_t served_ = 0;         // the last request the thread took up (or Stop dropped)
    std::optional<SongQuery> wanted_;  // the newest request's query; none to only prepare
    std::uint64_t revision_ = 0;       // the table's content when it was made
    std::optional<SongQuery> unfinished_;
    std::optional<Found> found_;
    bool busy_ = false;
    bool quit_ = false;
    std::thread thread_;  // started with the first request
};

}  // namespace qordale
