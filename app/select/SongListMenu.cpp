#include "SongListMenu.h"

#include <commctrl.h>

#include "ClickHandlers.h"
#include "MainWindow.h"
#include "ScopedWin.h"

namespace qordale {

namespace {

struct MenuItem {
    int commandId;  // 0 for a separator
    const wchar_t* text;
    CommandHandler handler;
};

// The menu as it is shown, top to bottom; a tab puts the key on the right.
constexpr MenuItem kSongListMenu[] = {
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

ScopedMenu BuildMenu() {
    ScopedMenu menu(CreatePopupMenu());
    if (!menu.Get())
        return menu;
    for (const MenuItem& item : kSongListMenu) {
        if (item.commandId == 0) {
            AppendMenuW(menu.Get(), MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuW(menu.Get(), MF_STRING, static_cast<UINT_PTR>(item.commandId), item.text);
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
    const ScopedMenu menu = BuildMenu();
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
