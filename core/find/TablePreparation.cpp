#include "TablePreparation.h"

#include <algorithm>
#include <functional>
#include <system_error>
#include <utility>
#include <vector>

#include "CharacterUse.h"

namespace qordale {

namespace {

// Runs work(0) .. work(count - 1) on this thread and threads of its own, one per core. Not
// on the worker pool: that runs one job at a time, and a load or a parse on the window's
// thread must not wait behind a sort.
void RunOnOwnThreads(int count, const std::function<void(int)>& work) {
    std::atomic<int> next{0};
    const auto take = [&] {
        for (int item; (item = next++) < count;) work(item);
    };
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    try {
        for (int i = 1; i < std::min(cores, count); ++i) threads.emplace_back(take);
    } catch (const std::system_error&) {
        // Fewer threads: the work still gets done.
    }
    take();
    for (std::thread& thread : threads) thread.join();
}

}  // namespace

void TablePreparation::Start() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (started_ && Current())
            return;
    }
    Stop();
    std::lock_guard<std::mutex> lock(mutex_);
    revision_ = table_.Revision();
    started_ = true;
    valuesReady_ = false;
    ordersReady_ = {};
    charactersReady_ = false;
    try {
        thread_ = std::thread([this] { Work(); });
        working_ = true;
        counting_ = true;
    } catch (const std::system_error&) {
        // No thread to spare: the values are worked out when asked for, and a header click
        // sorts there and then.
    }
}

void TablePreparation::Stop() {
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
    stopping_ = false;
    std::lock_guard<std::mutex> lock(mutex_);
    working_ = false;
    counting_ = false;
    started_ = false;
}

const NarrowValues& TablePreparation::Values() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (Current()) {
        partDone_.wait(lock, [this] { return valuesReady_ || !working_; });
        if (valuesReady_) {
            if (!given_->PreparedFor(table_))
                std::swap(given_, building_);
            return *given_;
        }
    } else {
        // Orders of an earlier content would pass for this one's.
        revision_ = table_.Revision();
        started_ = false;
        ordersReady_ = {};
    }
    // Not being worked out for this content: no thread touches the values now.
    given_->Prepare(table_);
    valuesReady_ = true;
    return *given_;
}

const ColumnOrder* TablePreparation::Order(int column) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const bool ready = column >= 0 && column < kSongColumnCount &&
                       ordersReady_[static_cast<std::size_t>(column)] && Current();
    return ready ? &orders_[static_cast<std::size_t>(column)] : nullptr;
}

std::optional<std::vector<std::uint16_t>> TablePreparation::CharactersByUse() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!started_ || !Current())
        return std::vector<std::uint16_t>();
    if (charactersReady_)
        return characters_;
    if (counting_)
        return std::nullopt;
    return std::vector<std::uint16_t>();
}

void TablePreparation::Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    partDone_.wait(lock, [this] { return !working_; });
}

void TablePreparation::Work() {
    std::uint64_t revision;
    NarrowValues* values;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        revision = revision_;
        values = building_.get();  // where it is now: Values may move it meanwhile
    }
    RunOnOwnThreads(kNarrowListCount, [&](int list) {
        if (!stopping_)
            values->BuildList(table_, list);
    });
    if (!stopping_) {
        values->Built(revision);
        std::lock_guard<std::mutex> lock(mutex_);
        valuesReady_ = true;
    }
    partDone_.notify_all();
    // The narrowing columns first, their orders come from the values at once; then the two
    // sorts, side by side.
    constexpr std::array<int, kSongColumnCount> kColumns = {
        kNarrowColumns[0], kNarrowColumns[1], kNarrowColumns[2], kTitleColumn, kCodeColumn};
    RunOnOwnThreads(kSongColumnCount, [&](int item) {
        const int column = kColumns[static_cast<std::size_t>(item)];
        if (stopping_)
            return;
        ColumnOrder& order = orders_[static_cast<std::size_t>(column)];
        const auto narrowed = std::find(kNarrowColumns.begin(), kNarrowColumns.end(), column);
        if (narrowed == kNarrowColumns.end())
            order.Build(table_, column);
        else
            order.Build(values->List(static_cast<int>(narrowed - kNarrowColumns.begin())));
        std::lock_guard<std::mutex> lock(mutex_);
        ordersReady_[static_cast<std::size_t>(column)] = true;
    });
    {
        std::lock_guard<std::mutex> lock(mutex_);
        working_ = false;
    }
    partDone_.notify_all();
    CountCharacters();
}

// After the parts a click waits for: the characters only spare a later drawing some time.
void TablePreparation::CountCharacters() {
    CharacterUse use;
    for (int row = 0; row < table_.GetRowCount() && !stopping_; ++row) {
        for (int column = 0; column < kSongColumnCount; ++column)
            use.Count(table_.GetCellText(row, column));
    }
    std::vector<std::uint16_t> characters = stopping_ ? std::vector<std::uint16_t>() : use.ByUse();
    std::lock_guard<std::mutex> lock(mutex_);
    counting_ = false;
    if (!stopping_) {
        characters_ = std::move(characters);
        charactersReady_ = true;
    }
}

}  // namespace qordale
