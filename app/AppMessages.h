#pragma once

#include <windows.h>

namespace qordale {

// The program's own messages to its main window, posted from other threads or to itself.
enum AppMessage : UINT {
    // A workbook write has new progress to show (at most one is waiting at a time).
    kWorkbookProgressMessage = WM_APP + 1,
    // A workbook write has ended; its result waits to be taken.
    kWorkbookDoneMessage,
    // An action has started or ended (wParam: ActionMark). Posted, it carries the time on
    // the clock that stamps input, and it comes before any input queued meanwhile.
    kActionMarkMessage,
    // The find in the model's FindJob has a result waiting to be taken.
    kSongsFoundMessage,
};

enum ActionMark : WPARAM { kActionStarted, kActionEnded };

// The main window's timers.
enum AppTimer : UINT_PTR {
    kGlyphTimer = 1,  // draws the songs' characters ahead, a few at each tick (GlyphWarmer)
};

}  // namespace qordale
