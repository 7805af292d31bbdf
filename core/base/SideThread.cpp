/*
 * Hands one task at a time from a caller to a thread through `task_`, which stays set from
 * hand-over until the task has returned. Run, Wait and the destructor all take an empty `task_` to
 * mean idle.
 */
#include "SideThread.h"

#include <system_error>
#include <utility>

namespace qordale {

SideThread::~SideThread() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !task_; });
        ending_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void SideThread::Run(std::function<void()> task) {
    Wait();
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread([this] { Serve(); });
        } catch (const std::system_error&) {
            task();
            return;
        }
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        task_ = std::move(task);
    }
    changed_.notify_all();
}

void SideThread::Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !task_; });
}

void SideThread::Serve() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return task_ || ending_; });
        if (!task_)
            return;
        // Unlocked while the task runs; `task_` is cleared only afterwards, since that is what
        // releases the waiters.
        lock.unlock();
        task_();
        lock.lock();
        task_ = nullptr;
        changed_.notify_all();
    }
}

}  // namespace qordale
