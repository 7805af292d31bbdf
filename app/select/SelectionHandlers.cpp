#include <windows.h>

#include "SelectionHandlers.h"
#include "MainWindow.h"
#include "Messages.h"
#include "PickRequest.h"
#include "WinText.h"

namespace qordale {

namespace {

constexpr wchar_t kPickTooLarge[] = L"您输入的数值大于实际歌曲数量，请检查数值！";
constexpr wchar_t kPickNotANumber[] = L"请在“随机机率”框中输入要选取的歌曲数量（一个数字）。";

// Shows text with a single OK button and the platform's own title for an untitled box.
void ShowUntitled(HWND owner, const wchar_t* text) {
    MessageBoxW(owner, text, nullptr, MB_OK);
}

// The keys come through the program's accelerators wherever the focus is; in an edit box
// (the pick count, the find text) they are the box's, which takes back its own typing.
HWND FocusedEditBox() {
    HWND focus = GetFocus();
    wchar_t name[8] = L"";
    if (!focus || !GetClassNameW(focus, name, 8) || _wcsicmp(name, L"Edit") != 0)
        return nullptr;
    return focus;
}

}  // namespace

void OnCheckAllClicked(MainWindow& window) {
    const LRESULT state = SendMessageW(window.CheckAllBox(), BM_GETCHECK, 0, 0);
    if (state != BST_CHECKED && state != BST_UNCHECKED)
        return;
    window.Model().MarkShown(state == BST_CHECKED ? 1 : 0);
}

void OnPickConfirmClicked(MainWindow& window) {
    SongModel& model = window.Model();
    const PickRequest request =
        ReadPickRequest(GetWindowTextGbk(window.PickCountBox()), model.PickableCount());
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
    model.PickShown(request.count);
}

void CheckSelectedSongs(MainWindow& window) {
    window.Model().MarkRows(window.SongList().SelectedRows(), 1);
}

void UncheckSelectedSongs(MainWindow& window) {
    window.Model().MarkRows(window.SongList().SelectedRows(), 0);
}

void InvertShownSongs(MainWindow& window) {
    window.Model().InvertShown();
}

void UndoMarks(MainWindow& window) {
    if (HWND box = FocusedEditBox()) {
        if (!(GetWindowLongW(box, GWL_STYLE) & ES_READONLY))
            SendMessageW(box, WM_UNDO, 0, 0);
        return;
    }
    window.Model().Undo();
}

void RedoMarks(MainWindow& window) {
    if (FocusedEditBox())
        return;  // an edit box has no redo; its Ctrl+Z takes back its undo
    window.Model().Redo();
}

}  // namespace qordale
