#include "MessageLoop.h"

#include "MainWindow.h"

namespace qordale {

int RunMessageLoop(MainWindow& window) {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (TranslateProgramMessage(window, msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

bool TranslateProgramMessage(MainWindow& window, MSG& msg) {
    HWND main = window.Window();
    if (!IsWindow(main))
        return false;
    HWND find = window.Find().Window();
    const bool ours = msg.hwnd == main || IsChild(main, msg.hwnd) ||
                      (find && (msg.hwnd == find || IsChild(find, msg.hwnd)));
    if (ours && window.Gate().MadeWhileBusy(msg))
        return true;  // dropped
    if (window.Accelerators() && TranslateAcceleratorW(main, window.Accelerators(), &msg))
        return true;
    // Tab and the arrow keys move between the controls, as in a dialog; Esc closes the find
    // window.
    if (find && IsDialogMessageW(find, &msg))
        return true;
    return IsDialogMessageW(main, &msg) != 0;
}

}  // namespace qordale
