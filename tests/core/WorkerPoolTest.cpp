#include "WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace qordale {
namespace {

// Jobs one after another, of more items than threads and of none: each item runs exactly
// once, and all of a job's items have run when it returns, however late a thread wakes.
TEST(WorkerPool, RunsEveryItemOnceBeforeReturning) {
    EXPECT_GE(WorkerCount(), 1);
    for (int job = 0; job < 2000; ++job) {
        const int count = job % 37;
        std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
        RunOnWorkers(count, [&](int item) { ++runs[static_cast<std::size_t>(item)]; });
        for (int item = 0; item < count; ++item) {
            ASSERT_EQ(runs[static_cast<std::size_t>(item)].load(), 1)
                << "job " << job << ", item " << item;
        }
    }
}

}  // namespace
}  // namespace qordale
