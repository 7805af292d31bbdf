#include <windows.h>

#include <commctrl.h>

#include <filesystem>

#include "ClickHandlers.h"
#include "FileDialogs.h"
#include "FileIo.h"
#include "MainWindow.h"
#include "Messages.h"
#include "WinText.h"
#include "WorkbookWriter.h"

namespace qordale {

namespace {

// Moves the bar with the rows (it repaints itself when its filled part grows) and, by
// looking at the queue now and then, keeps Windows from marking the window as hung during a
// long write, without running any other handler in between.
class BarProgress {
  public:
    explicit BarProgress(HWND bar) : bar_(bar), lastTick_(GetTickCount()) {}
    void operator()(const WorkbookProgress& progress) {
        if (progress.phase == WorkbookProgress::Phase::kRows)
            SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(progress.done), 0);
        const DWORD now = GetTickCount();
        if (now - lastTick_ < kQueueLookMilliseconds)
            return;
        lastTick_ = now;
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    }

  private:
    static constexpr DWORD kQueueLookMilliseconds = 30;
    HWND bar_;
    DWORD lastTick_;
};

std::wstring TempFileInTempFolder() {
    wchar_t folder[MAX_PATH];
    wchar_t file[MAX_PATH];
    if (!GetTempPathW(MAX_PATH, folder) || !GetTempFileNameW(folder, L"qdx", 0, file))
        return {};
    return file;
}

std::wstring Describe(const WorkbookError& error, int rowCount) {
    switch (error.kind) {
        case WorkbookFailure::kTooManyRows:
            return L"歌曲列表有 " + std::to_wstring(rowCount) +
                   L" 行，超过了 Excel 工作表最多能容纳的 " + std::to_wstring(kWorksheetRowLimit) +
                   L" 行，无法导出。";
        case WorkbookFailure::kCellText:
        case WorkbookFailure::kWorkbook:
        case WorkbookFailure::kCancelled:
            break;
    }
    return L"无法生成 Excel 工作簿：" + GbkToWide(error.what) + L"\n\n" + GbkToWide(error.reason);
}

// Writes the rows into a finished workbook in the temp folder; empty path on failure
// (after telling the user).
std::wstring WriteRowsToTempWorkbook(MainWindow& window) {
    const std::wstring temp = TempFileInTempFolder();
    if (temp.empty()) {
        ShowError(window.Window(), L"无法在临时文件夹中生成 Excel 工作簿。", GetLastError());
        return {};
    }
    // The window takes no input until the workbook is written; the cursor says so.
    const HCURSOR oldCursor = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    HWND bar = window.ProgressBar();
    ShowWindow(bar, SW_SHOW);
    const SongTable& table = window.Model().songs;
    SendMessageW(bar, PBM_SETRANGE32, 0, table.GetRowCount());
    SendMessageW(bar, PBM_SETPOS, 0, 0);
    UpdateWindow(bar);

    WorkbookOptions options;
    options.toUtf8 = ConvertGbkToUtf8;
    const std::filesystem::path tempPath(temp);
    options.tempFolder = tempPath.parent_path();
    options.onProgress = BarProgress(bar);
    const std::optional<WorkbookError> error = WriteWorkbook(table, tempPath, options);
    ShowWindow(bar, SW_HIDE);
    SetCursor(oldCursor);
    if (error) {
        DeleteFileW(temp.c_str());
        ShowError(window.Window(), Describe(*error, table.GetRowCount()), 0);
        return {};
    }
    return temp;
}

}  // namespace

void ExportDetailsToExcel(MainWindow& window) {
    const std::wstring workbook = WriteRowsToTempWorkbook(window);
    if (workbook.empty())
        return;
    const std::optional<std::wstring> path = AskSaveFile(window.Window(), {L"", nullptr});
    if (!path) {
        DeleteFileW(workbook.c_str());
        return;
    }
    ReplacingFile target(*path);
    DWORD error = target.Adopt(workbook);
    if (!error)
        error = target.Commit();
    if (error) {
        DeleteFileW(workbook.c_str());
        ShowError(window.Window(), L"无法保存文件“" + *path + L"”。", error);
    }
}

}  // namespace qordale
