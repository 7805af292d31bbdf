#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "ColumnOrder.h"
#include "ColumnValues.h"
#include "SongTable.h"

namespace qordale {

// What a content of the table needs worked out once, done off the caller's thread as soon as
// the content is new: the narrowing columns' values first, which the find window's lists
// show, then each column's order, which a click on its header takes, and last the characters
// the cells use. The work reads only the cells, never the marks; the cells must not change
// while it runs, so whatever changes them calls Stop first, and Start after.
class TablePreparation {
  public:
    explicit TablePreparation(const SongTable& table) : table_(table) {}
    ~TablePreparation() { Stop(); }
    TablePreparation(const TablePreparation&) = delete;
    TablePreparation& operator=(const TablePreparation&) = delete;

    // Starts the work for the table as it is now, unless it was started for it already.
    void Start();
    // Waits for the part in flight, if any, and drops the parts not done.
    void Stop();
    // The values for the table as it is now: waited for while they are being worked out,
    // worked out here when they are not. They stay as they are, wherever they are shown,
    // until the next call of Values after the content changed.
    const NarrowValues& Values();
    // A column's order for the table as it is now, once worked out; null until then.
    const ColumnOrder* Order(int column) const;
    // Waits until the values and orders are done, or the work stopped.
    void Wait();
    // The characters the shown columns use, most used first (see CharacterUse), once counted
    // for the table as it is now; none while they are being counted; an empty list when no
    // work counts them.
    std::optional<std::vector<std::uint16_t>> CharactersByUse() const;

  private:
    void Work();
    void CountCharacters();
    bool Current() const { return revision_ == table_.Revision(); }  // under the lock

    const SongTable& table_;
    // The values given out, and those the work numbers: the two change places once the
    // work's are asked for, so that no thread writes the values being shown.
    std::unique_ptr<NarrowValues> given_ = std::make_unique<NarrowValues>();
    std::unique_ptr<NarrowValues> building_ = std::make_unique<NarrowValues>();
    std::array<ColumnOrder, kSongColumnCount> orders_;
    std::vector<std::uint16_t> characters_;

    mutable std::mutex mutex_;  // guards the members below, not the parts they flag
    std::condition_variable partDone_;
    std::uint64_t revision_ = 0;  // the content the parts are for
    bool started_ = false;        // for that content
    bool working_ = false;
    bool valuesReady_ = false;
    std::array<bool, kSongColumnCount> ordersReady_{};
    bool counting_ = false;
    bool charactersReady_ = false;

    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace qordale
