#include <windows.h>

#include <memory>

#include "ExportHandlers.h"
#include "DetailRows.h"
#include "FileDialogs.h"
#include "FileIo.h"
#include "MainWindow.h"
#include "Messages.h"
#include "WaitCursor.h"
#include "WorkbookErrors.h"
#include "WorkbookExport.h"
#include "WorkbookWriter.h"

namespace qordale {

namespace {

constexpr FileType kDetailTypes[] = {
    {L"Excel 工作簿(*.xlsx)", L"xlsx"},
    {L"文本文件，制表符分隔(*.txt)", L"txt"},
};
constexpr std::size_t kTextType = 1;

// A million songs take well under a second, so the text is written at once, with the wait
// cursor while the mouse is over the window.
void WriteDetailTextFile(MainWindow& window, DetailRows rows, const std::wstring& path) {
    DWORD error = 0;
    {
        const WaitCursor wait(window.Window());
        error = WriteFileReplacing(path, DetailText(window.Model().songs, rows));
    }
    if (error)
        ShowSaveError(window.Window(), path, error);
}

void WriteDetailWorkbookFile(MainWindow& window, DetailRows rows, const std::wstring& path) {
    const SongTable& table = window.Model().songs;
    const int count = CountDetailRows(table, rows);
    if (count > kWorksheetRowLimit - 1) {
        ShowError(window.Window(),
                  L"要导出的歌曲有 " + std::to_wstring(count) +
                      L" 首，加上标题行超过了 Excel 工作表最多能容纳的 " +
                      std::to_wstring(kWorksheetRowLimit) +
                      L" 行，无法导出。可以改为导出制表符分隔的文本文件。",
                  0);
        return;
    }
    // The library's files go to the temporary folder, which is checked before a row is
    // written and before anything lies beside the target.
    const std::wstring folder = TemporaryFolder();
    if (const DWORD error =
            CheckFolderRoom(folder, LeastDetailWorkbookTemporaryBytes(table, rows))) {
        ShowTemporaryFolderError(window.Window(), folder, error);
        return;
    }
    // Shared with the end of the write, which moves it into place; unless committed, its
    // temporary file goes with it.
    const auto target = std::make_shared<ReplacingFile>(path);
    if (const DWORD error = target->Create()) {
        ShowSaveError(window.Window(), path, error);
        return;
    }
    const std::wstring temp = target->TempPath();
    window.WorkbookExports().Start(
        count,
        [&table, rows, temp, folder](const WorkbookOptions& given) {
            WorkbookOptions options = given;
            options.tempFolder = folder;
            return WriteDetailWorkbook(table, rows, temp, options);
        },
        [&window, target, path, folder, count](const std::optional<WorkbookError>& error) {
            if (error) {
                ShowWorkbookError(window.Window(), *error, {path, folder}, count);
                return;
            }
            if (const DWORD commitError = target->Commit())
                ShowSaveError(window.Window(), path, commitError);
        });
}

// The save dialog comes first; the type chosen in it decides the format.
void ExportDetails(MainWindow& window, DetailRows rows) {
    const std::optional<TypedPath> choice = AskSaveFileOfType(window.Window(), kDetailTypes);
    if (!choice)
        return;
    if (choice->type == kTextType) {
        WriteDetailTextFile(window, rows, choice->path);
    } else {
        WriteDetailWorkbookFile(window, rows, choice->path);
    }
}

}  // namespace

void OnExportCheckedDetailsChosen(MainWindow& window) {
    ExportDetails(window, DetailRows::kChecked);
}

void OnExportAllDetailsChosen(MainWindow& window) {
    ExportDetails(window, DetailRows::kAll);
}

}  // namespace qordale
