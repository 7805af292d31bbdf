#include "SideThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace qordale {
namespace {

// A task runs beside the caller, who finds its work done after Wait; a task started while one
// runs waits its turn, so tasks run one at a time and in order.
TEST(SideThread, RunsTasksOneAtATimeBesideTheCaller) {
    SideThread side;
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<int> ran;
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    std::atomic<bool> onCaller{false};
    for (int task = 0; task < 50; ++task) {
        side.Run([&, task] {
            overlapped = overlapped || ++running > 1;
            onCaller = onCaller || std::this_thread::get_id() == caller;
            if (task % 10 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ran.push_back(task);  // safe only if the tasks never overlap
            --running;
        });
    }
    side.Wait();
    ASSERT_EQ(ran.size(), 50u);
    for (int task = 0; task < 50; ++task) EXPECT_EQ(ran[static_cast<std::size_t>(task)], task);
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(onCaller);
}

TEST(SideThread, GoesOnlyOnceItsTaskIsDone) {
    std::atomic<bool> done{false};
    {
        SideThread side;
        side.Run([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            done = true;
        });
    }
    EXPECT_TRUE(done);
}

}  // namespace
}  // namespace qordale
