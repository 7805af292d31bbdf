#include "ByteScan.h"
#include "ClickHandlers.h"
#include "FileDialogs.h"
#include "FileIo.h"
#include "MainWindow.h"
#include "Messages.h"

namespace qordale {

namespace {
constexpr wchar_t kSongFileFilter[] = L"文本文档(*.txt)|*.txt";

// Texts end at their first NUL byte, file texts included.
void CutAtNul(TrivialBuffer<char>& bytes) {
    const std::size_t nul = FindByte({bytes.data(), bytes.size()}, 0, '\0');
    if (nul != std::string_view::npos)
        bytes.resize(nul);
}
}  // namespace

void OnBrowseClicked(MainWindow& window) {
    const std::optional<std::wstring> path = AskOpenFile(window.Window(), kSongFileFilter);
    if (!path)
        return;  // cancelled: the loaded text and its path stay as they were

    TrivialBuffer<char> bytes;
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
