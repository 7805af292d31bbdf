#include "ExportHandlers.h"
#include "FileDialogs.h"
#include "FileIo.h"
#include "MainWindow.h"
#include "Messages.h"

namespace qordale {

namespace {
constexpr wchar_t kCodeFileFilter[] = L"文本文档(*.txt)|*.txt";
}  // namespace

void OnExportCodesClicked(MainWindow& window) {
    // Each export writes the codes checked now, never those of an earlier export again.
    if (!CollectCheckedCodesAfresh(window))
        return;
    const std::optional<std::wstring> path =
        AskSaveFile(window.Window(), {kCodeFileFilter, L"txt"});
    if (!path)
        return;
    if (const DWORD error = WriteFileReplacing(*path, window.Model().codeBuffer.Bytes()))
        ShowSaveError(window.Window(), *path, error);
}

}  // namespace qordale
