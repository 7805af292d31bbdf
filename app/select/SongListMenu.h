#pragma once

#include <windows.h>

#include "ClickHandlers.h"

namespace qordale {

// Commands of the song list's menu and of the keys; menu ids, beyond the control ids.
enum SongListCommand : int {
    kCheckSelectedCommand = 2001,
    kUncheckSelectedCommand,
    kInvertShownCommand,
    kOpenFindCommand,
    kExportCheckedDetailsCommand,
    kExportAllDetailsCommand,
    kUndoMarksCommand,  // Ctrl+Z
    kRedoMarksCommand,  // Ctrl+Y, Ctrl+Shift+Z
    kCheckByCodeListCommand,
    kUncheckByCodeListCommand,
    kCopySelectedCommand,
};

// The song list's popup menu at a screen point, or by the focused row when the point is
// (-1, -1) as a key sends it (Shift+F10, the menu key). The chosen command runs before this
// returns, as part of the same action.
void ShowSongListMenu(MainWindow& window, POINT screenPoint);

// The handler of a command of the menu (or its key); null for an id that is none of them.
CommandHandler SongListCommandHandler(int commandId);

// The handler of a key pressed in the song list that is a command of its own (Ctrl+C,
// Ctrl+V), judged with the keys held now; null for any other key.
CommandHandler SongListKeyHandler(WORD key);

}  // namespace qordale
