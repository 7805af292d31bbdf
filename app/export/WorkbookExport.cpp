#include "WorkbookExport.h"

#include <commctrl.h>

#include <vector>

#include "ProgramTitle.h"

namespace qordale {

namespace {

// The packing phase fills the bar again in green, so that a full blue bar is never a bar
// that has stopped.
constexpr COLORREF kPackingColour = RGB(0, 170, 90);
// The packing's bytes, scaled to what the bar's range can hold.
constexpr int kPackingSteps = 1000;

WorkbookError Cancelled() {
    return WorkbookError{WorkbookFailure::kCancelled, "writing the workbook", "stopped"};
}

}  // namespace

WorkbookExport::~WorkbookExport() {
    Abandon();
}

void WorkbookExport::Start(int rows, WorkbookJob::Write write, Finish finish) {
    if (job_)
        return;
    rows_ = rows;
    finish_ = std::move(finish);
    packingShown_ = false;
    closeAfter_ = false;
    donePending_ = false;
    Freeze();
    HWND bar = window_.ProgressBar();
    SendMessageW(bar, PBM_SETBARCOLOR, 0, CLR_DEFAULT);
    SendMessageW(bar, PBM_SETRANGE32, 0, rows_);
    SendMessageW(bar, PBM_SETPOS, 0, 0);
    ShowWindow(bar, SW_SHOW);
    UpdateWindow(bar);
    job_ = std::make_unique<WorkbookJob>(window_.Owner(), std::move(write));
}

void WorkbookExport::Cancel() {
    if (!job_ || job_->StopRequested())
        return;
    job_->RequestStop();
    // The write ends within moments; the button says it has been heard.
    EnableWindow(window_.CancelButton(), FALSE);
}

void WorkbookExport::OnProgressMessage() {
    if (!job_)
        return;
    const std::optional<WorkbookProgress> progress = job_->TakeProgress();
    if (!progress)
        return;
    HWND bar = window_.ProgressBar();
    if (progress->phase == WorkbookProgress::Phase::kRows) {
        SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(progress->done), 0);
        return;
    }
    if (!packingShown_) {
        packingShown_ = true;
        SendMessageW(bar, PBM_SETBARCOLOR, 0, kPackingColour);
        SendMessageW(bar, PBM_SETRANGE32, 0, kPackingSteps);
    }
    const long long step =
        progress->total > 0 ? progress->done * kPackingSteps / progress->total : 0;
    SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(step), 0);
}

void WorkbookExport::OnDoneMessage() {
    if (!job_)
        return;
    if (asking_) {
        donePending_ = true;
        return;
    }
    const std::optional<WorkbookError> result = EndJob();
    Thaw();
    // The bar ends as the rows left it: full, at the row count.
    HWND bar = window_.ProgressBar();
    ShowWindow(bar, SW_HIDE);
    SendMessageW(bar, PBM_SETBARCOLOR, 0, CLR_DEFAULT);
    SendMessageW(bar, PBM_SETRANGE32, 0, rows_);
    SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(rows_), 0);
    const Finish finish = std::move(finish_);
    finish_ = nullptr;
    if (closeAfter_) {
        finish(Cancelled());
        DestroyWindow(window_.Owner());
        return;
    }
    finish(result);
}

std::optional<WorkbookError> WorkbookExport::EndJob() {
    const bool stopped = job_->StopRequested();
    std::optional<WorkbookError> result = job_->Finish();
    job_.reset();
    // A stop asked for counts even when the write had just got through.
    if (stopped && (!result || result->kind != WorkbookFailure::kCancelled))
        result = Cancelled();
    return result;
}

bool WorkbookExport::MayClose() {
    if (!job_)
        return true;
    asking_ = true;
    const int answer =
        MessageBoxW(window_.Owner(), L"正在导出 Excel 工作簿。要停止导出并关闭窗口吗？",
                    kProgramTitle, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    asking_ = false;
    if (answer == IDYES) {
        closeAfter_ = true;
        Cancel();
    }
    if (donePending_) {
        donePending_ = false;
        OnDoneMessage();
    }
    return false;
}

bool WorkbookExport::OnSetCursor(HWND over, int hitTest) {
    return job_ && waitCursor_ && waitCursor_->OnSetCursor(over, hitTest);
}

void WorkbookExport::Abandon() {
    if (!job_)
        return;
    job_->RequestStop();
    EndJob();
    waitCursor_.reset();
    const Finish finish = std::move(finish_);
    finish_ = nullptr;
    // What the write left is removed; nothing is shown, the window is going.
    if (finish)
        finish(Cancelled());
}

// Everything that acts on the songs, writes a file or opens a dialog is disabled, so no
// other handler runs until the write is over, as no other ran while the export held the
// window's thread; and the songs stay as the write reads them.
void WorkbookExport::Freeze() {
    focusBefore_ = GetFocus();
    enabledBefore_.clear();
    for (HWND control : window_.Actions()) {
        enabledBefore_[control] = IsWindowEnabled(control) != FALSE;
        EnableWindow(control, FALSE);
    }
    HWND cancel = window_.CancelButton();
    EnableWindow(cancel, TRUE);
    ShowWindow(cancel, SW_SHOW);
    SetFocus(cancel);
    waitCursor_.emplace(window_.Owner(), cancel);
}

void WorkbookExport::Thaw() {
    ShowWindow(window_.CancelButton(), SW_HIDE);
    for (const auto& [control, enabled] : enabledBefore_) {
        if (IsWindow(control))
            EnableWindow(control, enabled);
    }
    enabledBefore_.clear();
    if (focusBefore_ && IsWindow(focusBefore_) && IsWindowEnabled(focusBefore_)) {
        SetFocus(focusBefore_);
    } else {
        SetFocus(window_.Owner());
    }
    waitCursor_.reset();
}

}  // namespace qordale
