#pragma once

#include <windows.h>

namespace qordale {

// The program's own messages to its main window, posted from other threads or to itself.
enum AppMessage : UINT {
    // A workbook write has new progress to show (at most one is waiting at a time).
    kWorkbookProgressMessage = WM_APP + 1,
    // A workbook write has ended; its result waits to be taken.
    kWorkbookDoneMessage,
    // An action has ended. Posted, it carries the time of the end on the clock that stamps
    // input, and it comes before any input queued meanwhile.
    kActionEndedMessage,
};

}  // namespace qordale
