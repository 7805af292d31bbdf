/*
 * Turns the failures of a workbook export into message boxes for the user. ShowWorkbookError sorts
 * a finished write's error by kind: a cancellation stays silent, a row or cell limit gets its own
 * text, and the rest is translated from errno to a Windows error and laid to either the chosen
 * file or the temporary folder. The export handlers also call ShowTemporaryFolderError directly,
 * with Windows errors met before the write starts.
 */
#include "WorkbookErrors.h"

#include <cerrno>

#include "Messages.h"

namespace qordale {

namespace {

// Excel's limit on a cell's text, in characters.
constexpr int kCellCharacterLimit = 32767;

// Each byte becomes one wide character, which is right for ASCII only, such as a cell reference.
std::wstring Widen(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

std::wstring CellProblem(const WorkbookError& error) {
    const std::wstring cell = Widen(error.cell);
    // Any other value, zero included, is reported as text that is too long.
    if (error.systemError == EILSEQ)
        return L"单元格 " + cell + L" 的文字无法转换为工作簿所用的编码。";
    return L"单元格 " + cell + L" 的文字超过了 Excel 单元格最多能容纳的 " +
           std::to_wstring(kCellCharacterLimit) + L" 个字符。";
}

// The Windows error for an errno value of the writer's; ERROR_WRITE_FAULT, since every
// failure here is one of writing, for one it does not know or none.
DWORD WindowsErrorOf(int systemError) {
    switch (systemError) {
        case ENOSPC:
            return ERROR_DISK_FULL;
        case EFBIG:
            return ERROR_FILE_TOO_LARGE;
        case EACCES:
            return ERROR_ACCESS_DENIED;
        case EROFS:
            return ERROR_WRITE_PROTECT;
        // With the temporary folder at fault, this ends in the wording for a missing folder below.
        case ENOENT:
            return ERROR_PATH_NOT_FOUND;
        case ENOTDIR:
            return ERROR_DIRECTORY;
        case EEXIST:
            return ERROR_FILE_EXISTS;
        case EMFILE:
        case ENFILE:
            return ERROR_TOO_MANY_OPEN_FILES;
        case ENOMEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        case ENAMETOOLONG:
            return ERROR_FILENAME_EXCED_RANGE;
        default:
            return ERROR_WRITE_FAULT;
    }
}

}  // namespace

void ShowTemporaryFolderError(HWND owner, const std::wstring& folder, DWORD error) {
    const std::wstring named = L"临时文件夹“" + folder + L"”";
    switch (error) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            ShowError(owner, named + L"已满，无法生成工作簿。", error);
            return;
        case ERROR_PATH_NOT_FOUND:
        case ERROR_FILE_NOT_FOUND:
            ShowError(owner, named + L"不存在，无法生成工作簿。", error);
            return;
        default:
            ShowError(owner, L"无法在" + named + L"中生成工作簿。", error);
            return;
    }
}

void ShowWorkbookError(HWND owner, const WorkbookError& error, const WorkbookPlaces& places,
                       int rows) {
    switch (error.kind) {
        // Stopped exports arrive here too, even while the window is closing, so no box may appear.
        case WorkbookFailure::kCancelled:
            return;
        case WorkbookFailure::kTooManyRows:
            ShowError(owner,
                      L"歌曲列表有 " + std::to_wstring(rows) +
                          L" 行，超过了 Excel 工作表最多能容纳的 " +
                          std::to_wstring(kWorksheetRowLimit) + L" 行，无法导出。",
                      0);
            return;
        case WorkbookFailure::kCellText: {
            const std::wstring head =
                places.file.empty() ? L"无法生成 Excel 工作簿。" : CannotSaveText(places.file);
            ShowError(owner, head + L"\n\n" + CellProblem(error), 0);
            return;
        }
        case WorkbookFailure::kWorkbook:
            break;
    }
    const DWORD reason = WindowsErrorOf(error.systemError);
    // With no file chosen yet, the workbook itself lies in the temporary folder, so that folder is
    // named whatever `place` says.
    if (error.place == WorkbookPlace::kTemporaryFolder || places.file.empty()) {
        ShowTemporaryFolderError(owner, places.temporaryFolder, reason);
    } else {
        ShowSaveError(owner, places.file, reason);
    }
}

}  // namespace qordale
