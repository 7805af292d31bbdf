#include "WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace qordale {

namespace {

constexpr int kMostThreads = 8;  // more only wait for memory

class WorkerPool {
  public:
    WorkerPool() {
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
        const int workers = std::clamp(cores, 1, kMostThreads) - 1;
        try {
            for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { Serve(); });
        } catch (const std::system_error&) {
            // Fewer threads: the work still gets done.
        }
    }

    int Count() const { return static_cast<int>(threads_.size()) + 1; }

    void Run(int count, const std::function<void(int)>& work) {
        std::lock_guard<std::mutex> one(running_);  // one job at a time
        Job job{&work, count};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job_ = &job;
            ++generation_;
        }
        wake_.notify_all();
        Take(job);
        std::unique_lock<std::mutex> lock(mutex_);
        job_ = nullptr;  // no thread joins in from here on
        // The job lives on this stack: every thread must be done with it, not only the work.
        finished_.wait(lock, [&] { return job.done == job.count && job.threads == 0; });
    }

  private:
    struct Job {
        const std::function<void(int)>* work;
        int count;
        std::atomic<int> next{0};
        int done = 0;     // items run, under mutex_
        int threads = 0;  // pool threads taking items, under mutex_
    };

    void Take(Job& job) {
        for (int item; (item = job.next++) < job.count;) {
            (*job.work)(item);
            std::lock_guard<std::mutex> lock(mutex_);
            if (++job.done == job.count)
                finished_.notify_all();
        }
    }

    void Serve() {
        unsigned seen = 0;
        for (;;) {
            Job* job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return generation_ != seen; });
                seen = generation_;
                job = job_;
                if (job == nullptr)
                    continue;  // woken too late: that job is over
                ++job->threads;
            }
            Take(*job);
            std::lock_guard<std::mutex> lock(mutex_);
            if (--job->threads == 0)
                finished_.notify_all();
        }
    }

    std::vector<std::thread> threads_;
    std::mutex running_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    Job* job_ = nullptr;
    unsigned generation_ = 0;
};

// Never destroyed: the threads wait for work until the process ends, and none is left
// holding a lock then.
WorkerPool& Pool() {
    static WorkerPool* pool = new WorkerPool;
    return *pool;
}

}  // namespace

void RunOnWorkers(int count, const std::function<void(int)>& work) {
    if (count <= 1) {
        if (count == 1)
            work(0);
        return;
    }
    Pool().Run(count, work);
}

void RunInPieces(std::size_t count, int pieces,
                 const std::function<void(int, std::size_t, std::size_t)>& work) {
    const auto total = static_cast<std::size_t>(pieces);
    RunOnWorkers(pieces, [&](int piece) {
        const auto at = static_cast<std::size_t>(piece);
        work(piece, count * at / total, count * (at + 1) / total);
    });
}

int WorkerCount() {
    return Pool().Count();
}

}  // namespace qordale
