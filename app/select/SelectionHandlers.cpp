#include <windows.h>

#include "ClickHandlers.h"
#include "MainWindow.h"
#include "Messages.h"
#include "PickRequest.h"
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
    const LRESULT state = SendMessageW(window.CheckAllBox(), BM_GETCHECK, 0, 0);
    if (state != BST_CHECKED && state != BST_UNCHECKED)
        return;
    SongModel& model = window.Model();
    const int mark = state == BST_CHECKED ? 1 : 0;
    if (model.shown.Filtered()) {
        for (int row : model.shown.Listed()) model.songs.SetRowChecked(row, mark);
    } else {
        model.songs.SetAllChecked(mark);
    }
    window.SongList().Refresh();
    ShowCheckedCount(window);
}

void OnPickConfirmClicked(MainWindow& window) {
    SongModel& model = window.Model();
    // Under a find query the pick draws among the songs shown, and 标签4 shows their count.
    const bool filtered = model.shown.Filtered();
    const PickRequest request = ReadPickRequest(GetWindowTextGbk(window.PickCountBox()),
                                                filtered ? model.shown.Count() : model.SongCount());
    switch (request.verdict) {
        case PickVerdict::kNotANumber:
            ShowWarning(window.Window(), kPickNotANumber);
            return;
        case PickVerdict::kTooLarge:
            ShowUntitled(window.Window(), kPickTooLarge);
            return;
        case PickVerdict::kPick:
            break;
    }
    if (filtered) {
        PickRandomRows(model.songs, model.shown.Listed(), request.count, model.random);
    } else {
        PickRandomRows(model.songs, request.count, model.random);
    }
    window.SongList().Refresh();
    ShowCheckedCount(window);
}

void CheckSelectedSongs(MainWindow& window) {
    for (int row : window.SongList().SelectedRows()) window.Model().songs.SetRowChecked(row, 1);
    window.SongList().Refresh();
    ShowCheckedCount(window);
}

void UncheckSelectedSongs(MainWindow& window) {
    for (int row : window.SongList().SelectedRows()) window.Model().songs.SetRowChecked(row, 0);
    window.SongList().Refresh();
    ShowCheckedCount(window);
}

void InvertShownSongs(MainWindow& window) {
    SongModel& model = window.Model();
    const auto invert = [&model](int row) {
        model.songs.SetRowChecked(row, model.songs.GetRowChecked(row) == 1 ? 0 : 1);
    };
    if (model.shown.Filtered()) {
        for (int row : model.shown.Listed()) invert(row);
    } else {
        for (int row = 0; row < model.songs.GetRowCount(); ++row) invert(row);
    }
    window.SongList().Refresh();
    ShowCheckedCount(window);
}

}  // namespace qordale
