/*
 * Hands queries to one worker thread through members guarded by mutex_, keeping only the newest.
 * Start and Prepare raise requested_ and wake Serve, which brings served_ level, runs the filter
 * with the lock released and leaves the rows in found_ for Take. Stop waits until busy_ is false,
 * then marks all requests served, so that a pending one is not run.
 */
#include "FindJob.h"

#include <system_error>
#include <utility>

namespace qordale {

FindJob::~FindJob() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    // Joined without the lock, which Serve needs in order to see quit_ and return.
    if (thread_.joinable())
        thread_.join();
}

// Under the lock.
bool FindJob::StartThread() {
    if (thread_.joinable())
        return true;
    try {
        thread_ = std::thread([this] { Serve(); });
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void FindJob::Start(SongQuery query) {
    bool foundHere = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        wanted_ = query;
        // Outlives wanted_'s use: it stays set until Take succeeds or Stop hands it back.
        unfinished_ = query;
        found_.reset();
        revision_ = table_.Revision();
        ++requested_;
        if (!StartThread()) {
            // No thread to spare: the find is done here, and waits to be taken as ever.
            served_ = requested_;
            std::vector<int> rows = filter_.ShownRows(table_, query);
            found_ = Found{std::move(query), std::move(rows)};
            foundHere = true;
        }
    }
    wake_.notify_all();
    if (foundHere && onFound_)
        onFound_();
}

void FindJob::Prepare() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A newer request would make Serve discard the unfinished query's rows.
        if (unfinished_ || !StartThread())
            return;  // without a thread, the first find prepares
        wanted_.reset();
        ++requested_;
    }
    wake_.notify_all();
}

std::optional<SongQuery> FindJob::Stop() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return !busy_; });
    served_ = requested_;
    found_.reset();
    return std::exchange(unfinished_, std::nullopt);
}

std::optional<FindJob::Found> FindJob::Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    // A result for other content leaves unfinished_ set, so Stop can still return the query.
    if (!found_ || revision_ != table_.Revision())
        return std::nullopt;
    unfinished_.reset();
    return std::exchange(found_, std::nullopt);
}

bool FindJob::Unfinished() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return unfinished_.has_value();
}

void FindJob::Serve() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || served_ != requested_; });
        if (quit_)
            return;
        const std::uint64_t request = requested_;
        // Skips to the newest: with served_ at 3 and requested_ at 5, request 4 never runs.
        served_ = request;
        std::optional<SongQuery> query = wanted_;
        busy_ = true;
        lock.unlock();
        std::vector<int> rows;
        if (query)
            rows = filter_.ShownRows(table_, *query);
        else
            filter_.Prepare(table_);
        lock.lock();
        busy_ = false;
        idle_.notify_all();
        // A newer request, or a Stop, has made this result worthless meanwhile.
        if (!query || request != requested_ || !unfinished_)
            continue;
        found_ = Found{std::move(*query), std::move(rows)};
        if (onFound_) {
            // Released so that the callback can call Take, which locks mutex_ itself.
            lock.unlock();
            onFound_();
            lock.lock();
        }
    }
}

}  // namespace qordale
