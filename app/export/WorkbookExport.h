#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "WaitCursor.h"
#include "WorkbookExportWindow.h"
#include "WorkbookJob.h"

namespace qordale {

// The workbook exports' time on their thread, as the window shows it: the bar follows the
// rows and then, in another colour, the packing; everything that could change the songs or
// open a dialog meanwhile is disabled; "取消" and Esc stop the write; the wait cursor shows
// over the window's client area. At the end the window is as it was, and `finish` runs.
class WorkbookExport {
  public:
    using Finish = std::function<void(const std::optional<WorkbookError>& result)>;

    explicit WorkbookExport(const WorkbookExportWindow& window) : window_(window) {}
    ~WorkbookExport();
    WorkbookExport(const WorkbookExport&) = delete;
    WorkbookExport& operator=(const WorkbookExport&) = delete;

    bool Running() const { return job_ != nullptr; }
    // What the bar shows of a running write; nothing when none runs.
    std::optional<WorkbookProgress::Phase> ShownPhase() const {
        if (!job_)
            return std::nullopt;
        return packingShown_ ? WorkbookProgress::Phase::kPacking : WorkbookProgress::Phase::kRows;
    }
    // Starts `write` on its thread; `rows` is what the bar counts. `finish` gets the result,
    // or kCancelled after a stop, on the window's thread with the window as it was.
    void Start(int rows, WorkbookJob::Write write, Finish finish);
    void Cancel();

    void OnProgressMessage();
    void OnDoneMessage();
    // For WM_CLOSE: true when the window may close now. During a write it asks whether to
    // stop; on yes, the window closes once the write has stopped.
    bool MayClose();
    // For WM_SETCURSOR; true when it set the cursor.
    bool OnSetCursor(HWND over, int hitTest);
    // For WM_DESTROY: ends a write at once, without a word.
    void Abandon();

  private:
    void Freeze();
    void Thaw();
    std::optional<WorkbookError> EndJob();

    const WorkbookExportWindow& window_;
    std::unique_ptr<WorkbookJob> job_;
    Finish finish_;
    int rows_ = 0;
    bool packingShown_ = false;
    bool asking_ = false;       // the close question is up
    bool donePending_ = false;  // the write ended while it was
    bool closeAfter_ = false;
    std::map<HWND, bool> enabledBefore_;
    HWND focusBefore_ = nullptr;
    std::optional<WaitCursor> waitCursor_;
};

}  // namespace qordale
