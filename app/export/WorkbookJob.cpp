#include "WorkbookJob.h"

#include <exception>

#include "AppMessages.h"
#include "WinText.h"

namespace qordale {

namespace {
// Often enough for a smooth bar, seldom enough that posting costs nothing worth measuring.
constexpr auto kProgressInterval = std::chrono::milliseconds(15);
}  // namespace

WorkbookJob::WorkbookJob(HWND window, Write write)
    : window_(window), thread_([this, write = std::move(write)] { Run(write); }) {}

WorkbookJob::~WorkbookJob() {
    RequestStop();
    if (thread_.joinable())
        thread_.join();
}

void WorkbookJob::Run(const Write& write) {
    WorkbookOptions options;
    options.toUtf8 = ConvertGbkToUtf8;
    options.stop = stop_.get_token();
    options.onProgress = [this](const WorkbookProgress& progress) { OnProgress(progress); };
    try {
        result_ = write(options);
    } catch (...) {
        // The writers catch what they can meet; this keeps anything else off the thread's
        // edge, where it would end the program.
        result_ = WorkbookError{WorkbookFailure::kWorkbook, "writing the workbook",
                                "an unexpected failure"};
    }
    PostMessageW(window_, kWorkbookDoneMessage, 0, 0);
}

void WorkbookJob::OnProgress(const WorkbookProgress& progress) {
    const std::lock_guard lock(mutex_);
    const bool newPhase = progress.phase != latest_.phase;
    latest_ = progress;
    fresh_ = true;
    if (posted_)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (!newPhase && now - lastPost_ < kProgressInterval)
        return;
    lastPost_ = now;
    posted_ = PostMessageW(window_, kWorkbookProgressMessage, 0, 0) != FALSE;
}

std::optional<WorkbookProgress> WorkbookJob::TakeProgress() {
    const std::lock_guard lock(mutex_);
    posted_ = false;
    if (!fresh_)
        return std::nullopt;
    fresh_ = false;
    return latest_;
}

std::optional<WorkbookError> WorkbookJob::Finish() {
    if (thread_.joinable())
        thread_.join();
    return result_;
}

}  // namespace qordale
