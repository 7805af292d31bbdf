#include <cstring>

#include "ClickHandlers.h"
#include "FileDialogs.h"
#include "FileIo.h"
#include "MainWindow.h"
#include "Messages.h"

namespace qordale {

namespace {
constexpr wchar_t kSongFileFilter[] = L"文本文档(*.txt)|*.txt";

// Texts end at their first NUL byte, file texts included.
void CutAtNul(std::string& bytes) {
    if (const void* nul = std::memchr(bytes.data(), '\0', bytes.size())) {
        bytes.resize(static_cast<size_t>(static_cast<const char*>(nul) - bytes.data()));
    }
}
}  // namespace

void OnBrowseClicked(MainWindow& window) {
    const std::optional<std::wstring> path = AskOpenFile(window.Window(), kSongFileFilter);
    if (!path)
        return;  // cancelled: the loaded text and its path stay as they were

    std::string bytes;
    if (const DWORD error = ReadWholeFile(*path, bytes)) {
        ShowError(window.Window(), L"无法读取文件“" + *path + L"”。", error);
        return;
    }
    CutAtNul(bytes);
    SongModel& model = window.Model();
    try {
        model.rawText.Set(std::move(bytes));
    } catch (...) {
        window.RawText().Replaced();  // the text is empty now; the box must not show the old
        throw;
    }
    model.loadedPath = *path;
    window.RawText().Replaced();
    SetWindowTextW(window.PathLabel(), path->c_str());
    EnableWindow(window.AnalyzeButton(), !model.rawText.Empty());
}

}  // namespace qordale
