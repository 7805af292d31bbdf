#include <windows.h>

#include "ExportHandlers.h"
#include "FileDialogs.h"
#include "FileIo.h"
#include "MainWindow.h"
#include "Messages.h"
#include "WorkbookErrors.h"
#include "WorkbookExport.h"
#include "WorkbookWriter.h"

namespace qordale {

namespace {

std::wstring TempFileIn(const std::wstring& folder) {
    wchar_t file[MAX_PATH];
    if (!GetTempFileNameW(folder.c_str(), L"qdx", 0, file))
        return {};
    return file;
}

// After the rows are written, as the design has it: the save dialog, and the finished
// workbook moved into place.
void SaveFinishedWorkbook(MainWindow& window, const std::wstring& workbook) {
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
        ShowSaveError(window.Window(), *path, error);
    }
}

}  // namespace

// The workbook and the library's files are made in the temporary folder, which is thus
// checked first, before a row is written.
void ExportDetailsToExcel(MainWindow& window) {
    const SongTable& table = window.Model().songs;
    const std::wstring folder = TemporaryFolder();
    if (const DWORD error = CheckFolderRoom(folder, LeastWorkbookTemporaryBytes(table))) {
        ShowTemporaryFolderError(window.Window(), folder, error);
        return;
    }
    const std::wstring temp = TempFileIn(folder);
    if (temp.empty()) {
        ShowTemporaryFolderError(window.Window(), folder, GetLastError());
        return;
    }
    const int rows = table.GetRowCount();
    window.WorkbookExports().Start(
        rows,
        [&table, temp, folder](const WorkbookOptions& given) {
            WorkbookOptions options = given;
            options.tempFolder = folder;
            return WriteWorkbook(table, temp, options);
        },
        [&window, temp, folder, rows](const std::optional<WorkbookError>& error) {
            if (!error) {
                SaveFinishedWorkbook(window, temp);
                return;
            }
            DeleteFileW(temp.c_str());
            ShowWorkbookError(window.Window(), *error, {L"", folder}, rows);
        });
}

}  // namespace qordale
