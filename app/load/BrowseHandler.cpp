#include "LoadHandlers.h"
#include "FileDialogs.h"
#include "MainWindow.h"
#include "SongFileLoader.h"

namespace qordale {

namespace {
constexpr wchar_t kSongFileFilter[] = L"文本文档(*.txt)|*.txt";
}  // namespace

void OnBrowseClicked(MainWindow& window) {
    const std::optional<std::wstring> path = AskOpenFile(window.Window(), kSongFileFilter);
    if (!path)
        return;  // cancelled: the loaded text and its path stay as they were
    LoadSongFile(window, *path);
}

}  // namespace qordale
