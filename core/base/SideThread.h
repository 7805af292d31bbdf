#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace qordale {

// One thread that runs a task at a time beside the caller, who waits for it before using what
// it made. The thread is started on first use and kept: under wine starting one takes about a
// millisecond. Where it cannot be started, the caller runs the task itself.
class SideThread {
  public:
    SideThread() = default;
    // Waits for the task in flight, if any.
    ~SideThread();
    SideThread(const SideThread&) = delete;
    SideThread& operator=(const SideThread&) = delete;

    // Waits for the task before, then starts `task`, which must not throw.
    void Run(std::function<void()> task);
    // Returns once no task is running.
    void Wait();

  private:
    void Serve();

    std::mutex mutex_;  // guards the members below
    std::condition_variable changed_;
    std::function<void()> task_;  // set while it waits or runs
    bool ending_ = false;
    std::thread thread_;
};

}  // namespace qordale
