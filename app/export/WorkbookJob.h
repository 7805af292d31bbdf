#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

#include "WorkbookWriter.h"

namespace qordale {

// One workbook written on a thread of its own. The thread calls no window function but
// PostMessage: it posts kWorkbookProgressMessage when there is new progress and the window
// has taken the last, and kWorkbookDoneMessage once at its end. What it writes must not
// change until Finish has returned.
class WorkbookJob {
  public:
    using Write = std::function<std::optional<WorkbookError>(const WorkbookOptions&)>;

    WorkbookJob(HWND window, Write write);
    // Stops the write and waits for its thread, so nothing it used may go first.
    ~WorkbookJob();
    WorkbookJob(const WorkbookJob&) = delete;
    WorkbookJob& operator=(const WorkbookJob&) = delete;

    // The write ends as soon as it can, leaving no file (see WorkbookOptions::stop).
    void RequestStop() { stop_.request_stop(); }
    bool StopRequested() const { return stop_.stop_requested(); }
    // The progress not taken yet, if any; the next progress may then be posted.
    std::optional<WorkbookProgress> TakeProgress();
    // Waits for the thread (at once after kWorkbookDoneMessage) and gives the result.
    std::optional<WorkbookError> Finish();

  private:
    void Run(const Write& write);
    void OnProgress(const WorkbookProgress& progress);

    HWND window_;
    std::stop_source stop_;
    std::mutex mutex_;  // guards the progress below
    WorkbookProgress latest_{WorkbookProgress::Phase::kRows, 0, 0};
    bool fresh_ = false;   // latest_ not taken yet
    bool posted_ = false;  // a progress message is waiting in the window's queue
    std::chrono::steady_clock::time_point lastPost_;
    std::optional<WorkbookError> result_;
    std::thread thread_;  // last: starts once everything above is ready
};

}  // namespace qordale
