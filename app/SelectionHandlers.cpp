#include <windows.h>

#include <commctrl.h>

#include "ClickHandlers.h"
#include "MainWindow.h"
#include "Messages.h"
#include "NumberText.h"
#include "RandomPick.h"
#include "WinText.h"

namespace qordale {

namespace {

constexpr wchar_t kPickTooLarge[] = L"您输入的数值大于实际歌曲数量，请检查数值！";
constexpr wchar_t kPickNotANumber[] = L"请在“随机机率”框中输入要选取的歌曲数量（一个数字）。";

// Shows text with a single OK button and the platform's own title for an untitled box.
void ShowUntitled(HWND owner, const wchar_t* text) {
    MessageBoxW(owner, text, nullptr, MB_OK);
}

}  // namespace

void OnCheckAllClicked(MainWindow& window) {
    const LRESULT state = SendMessageW(window.Control(选择框1), BM_GETCHECK, 0, 0);
    if (state != BST_CHECKED && state != BST_UNCHECKED)
        return;
    SongListView& list = window.SongList();
    list.Table().SetAllChecked(state == BST_CHECKED ? 1 : 0);
    list.Refresh();
}

void OnPickConfirmClicked(MainWindow& window) {
    const std::optional<double> pickCount = ParseDecimal(GetWindowTextGbk(window.Control(编辑框3)));
    if (!pickCount) {
        ShowWarning(window.Window(), kPickNotANumber);
        return;
    }
    // Before the first Analyze the song-count label is empty, which counts as no songs.
    const double songCount = ParseDecimal(GetWindowTextGbk(window.Control(标签4))).value_or(0.0);
    if (*pickCount > songCount) {
        ShowUntitled(window.Window(), kPickTooLarge);
        return;
    }
    // The fraction is dropped: the box proposes 12.5 for 25 songs, which picks 12.
    SongListView& list = window.SongList();
    PickRandomRows(list.Table(), TruncateToInt(*pickCount), window.Random());
    list.Refresh();
}

}  // namespace qordale
