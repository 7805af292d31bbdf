#pragma once

#include <windows.h>

namespace qordale {

// The program's icon group in its resources.
inline constexpr int kProgramIconId = 129;

struct WindowClass {
    const wchar_t* name;
    WNDPROC procedure;
    const wchar_t* cursor = IDC_ARROW;  // a system cursor
    bool dialogBackground = false;      // painted in the face colour of buttons and dialogs
    bool programIcon = false;           // the program's icon in the title bar and taskbar
    UINT style = 0;
};

// True when the class is registered, by this call or an earlier one (registering again
// changes nothing); false, with the reason for GetLastError, when it cannot be.
bool RegisterWindowClass(HINSTANCE instance, const WindowClass& windowClass);

}  // namespace qordale
