#include "SongListMenu.h"

#include <commctrl.h>

#include <string>

#include "ClickHandlers.h"
#include "ExportHandlers.h"
#include "FindHandlers.h"
#include "GbkWide.h"
#include "MainWindow.h"
#include "NumberText.h"
#include "ScopedWin.h"
#include "SelectionHandlers.h"

namespace qordale {

namespace {

// An item's text as the menu shows it now, and whether it can be chosen.
struct MenuLabel {
    std::wstring text;
    bool enabled;
};

struct MenuItem {
    int commandId;  // 0 for a separator
    const wchar_t* text;
    CommandHandler handler;
    // For an item whose text names what it would do: the text and state in place of `text`.
    MenuLabel (*label)(const SongModel&) = nullptr;
};

const wchar_t* StepName(MarkStepKind kind) {
    switch (kind) {
        case MarkStepKind::kCheckShown:
            return L"全选";
        case MarkStepKind::kClearShown:
            return L"取消全选";
        case MarkStepKind::kInvertShown:
            return L"反向勾选";
        case MarkStepKind::kCheckRows:
            return L"勾选选中的歌曲";
        case MarkStepKind::kClearRows:
            return L"取消勾选选中的歌曲";
        case MarkStepKind::kToggleClicked:
            return L"单击勾选框";
        case MarkStepKind::kToggleSelected:
            return L"空格键切换勾选";
        case MarkStepKind::kPick:
            return L"随机选取";
        case MarkStepKind::kCheckByCodes:
            return L"按编码列表勾选";
        case MarkStepKind::kClearByCodes:
            return L"按编码列表取消勾选";
        case MarkStepKind::kCheckPasted:
            return L"粘贴编码勾选";
    }
    return L"";
}

// "撤销 全选（200,000 首）", with the songs whose marks the step changed; the verb alone,
// disabled, when there is no step.
MenuLabel StepLabel(const wchar_t* verb, const MarkStep* step, const wchar_t* key) {
    std::wstring text = verb;
    if (step) {
        text += L" " + std::wstring(StepName(step->kind)) + L"（" +
                GbkToWide(GroupedDigits(static_cast<std::uint64_t>(step->rows.Count()))) + L" 首）";
    }
    return {text + L"\t" + key, step != nullptr};
}

MenuLabel UndoLabel(const SongModel& model) {
    return StepLabel(L"撤销", model.History().NextUndo(), L"Ctrl+Z");
}

MenuLabel RedoLabel(const SongModel& model) {
    return StepLabel(L"重做", model.History().NextRedo(), L"Ctrl+Y");
}

// The menu as it is shown, top to bottom; a tab puts the key on the right.
constexpr MenuItem kSongListMenu[] = {
    {kUndoMarksCommand, nullptr, UndoMarks, UndoLabel},
    {kRedoMarksCommand, nullptr, RedoMarks, RedoLabel},
    {0, nullptr, nullptr},
    {kCheckSelectedCommand, L"勾选选中的歌曲", CheckSelectedSongs},
    {kUncheckSelectedCommand, L"取消勾选选中的歌曲", UncheckSelectedSongs},
    {kInvertShownCommand, L"反向勾选", InvertShownSongs},
    {0, nullptr, nullptr},
    {kOpenFindCommand, L"查找歌曲…\tCtrl+F", OpenFindWindow},
    {0, nullptr, nullptr},
    {kCheckByCodeListCommand, L"按编码列表勾选…", OnCheckByCodeListChosen},
    {kUncheckByCodeListCommand, L"按编码列表取消勾选…", OnUncheckByCodeListChosen},
    {0, nullptr, nullptr},
    {kCopySelectedCommand, L"复制所选歌曲", CopySelectedSongs},
    {kExportCheckedDetailsCommand, L"导出所选歌曲明细…", OnExportCheckedDetailsChosen},
    {kExportAllDetailsCommand, L"导出全部明细…", OnExportAllDetailsChosen},
};

// Keys of the list itself rather than accelerators, which would take Ctrl+C and Ctrl+V from
// the text boxes.
struct ListKey {
    WORD key;  // with Ctrl held
    CommandHandler handler;
};
constexpr ListKey kSongListKeys[] = {
    {'C', CopySelectedSongs},
    {'V', CheckPastedCodes},
};

ScopedMenu BuildMenu(const SongModel& model) {
    ScopedMenu menu(CreatePopupMenu());
    if (!menu.Get())
        return menu;
    for (const MenuItem& item : kSongListMenu) {
        const auto id = static_cast<UINT_PTR>(item.commandId);
        if (item.commandId == 0) {
            AppendMenuW(menu.Get(), MF_SEPARATOR, 0, nullptr);
        } else if (item.label) {
            const MenuLabel label = item.label(model);
            AppendMenuW(menu.Get(), MF_STRING | (label.enabled ? 0 : MF_GRAYED), id,
                        label.text.c_str());
        } else {
            AppendMenuW(menu.Get(), MF_STRING, id, item.text);
        }
    }
    return menu;
}

// Where a menu opened by a key goes: under the focused row, or the list's corner.
POINT KeyboardMenuPoint(HWND list) {
    POINT point{4, 4};
    const int focused = ListView_GetNextItem(list, -1, LVNI_FOCUSED);
    RECT row{};
    if (focused >= 0 && ListView_GetItemRect(list, focused, &row, LVIR_LABEL)) {
        RECT client{};
        GetClientRect(list, &client);
        if (row.bottom > client.top && row.top < client.bottom)
            point = {row.left + 8, row.bottom};
    }
    ClientToScreen(list, &point);
    return point;
}

}  // namespace

void ShowSongListMenu(MainWindow& window, POINT screenPoint) {
    HWND list = window.SongList().Window();
    if (screenPoint.x == -1 && screenPoint.y == -1)
        screenPoint = KeyboardMenuPoint(list);
    const ScopedMenu menu = BuildMenu(window.Model());
    if (!menu.Get())
        return;
    const int chosen = TrackPopupMenuEx(menu.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, screenPoint.x,
                                        screenPoint.y, window.Window(), nullptr);
    if (const CommandHandler handler = SongListCommandHandler(chosen))
        RunGuarded(window, handler);
}

CommandHandler SongListCommandHandler(int commandId) {
    for (const MenuItem& item : kSongListMenu) {
        if (item.commandId != 0 && item.commandId == commandId)
            return item.handler;
    }
    return nullptr;
}

CommandHandler SongListKeyHandler(WORD key) {
    // AltGr arrives as Ctrl+Alt: the character it types is no command.
    if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0)
        return nullptr;
    for (const ListKey& listKey : kSongListKeys) {
        if (listKey.key == key)
            return listKey.handler;
    }
    return nullptr;
}

}  // namespace qordale
