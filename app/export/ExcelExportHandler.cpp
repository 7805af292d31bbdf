#include <windows.h>

#include <filesystem>

#include "ClickHandlers.h"
#include "FileDialogs.h"
#include "FileIo.h"
#include "MainWindow.h"
#include "Messages.h"
#include "WorkbookWriter.h"

namespace qordale {

namespace {

std::wstring TempFileInTempFolder() {
    wchar_t folder[MAX_PATH];
    wchar_t file[MAX_PATH];
    if (!GetTempPathW(MAX_PATH, folder) || !GetTempFileNameW(folder, L"qdx", 0, file))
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
        ShowError(window.Window(), L"无法保存文件“" + *path + L"”。", error);
    }
}

}  // namespace

void ExportDetailsToExcel(MainWindow& window) {
    const std::wstring temp = TempFileInTempFolder();
    if (temp.empty()) {
        ShowError(window.Window(), L"无法在临时文件夹中生成 Excel 工作簿。", GetLastError());
        return;
    }
    const SongTable& table = window.Model().songs;
    const int rows = table.GetRowCount();
    window.WorkbookExports().Start(
        rows,
        [&table, temp](const WorkbookOptions& given) {
            WorkbookOptions options = given;
            options.tempFolder = std::filesystem::path(temp).parent_path();
            return WriteWorkbook(table, temp, options);
        },
        [&window, temp, rows](const std::optional<WorkbookError>& error) {
            if (!error) {
                SaveFinishedWorkbook(window, temp);
                return;
            }
            DeleteFileW(temp.c_str());
            if (error->kind != WorkbookFailure::kCancelled)
                ShowError(window.Window(), DescribeWorkbookError(*error, rows), 0);
        });
}

}  // namespace qordale
