#pragma once

#include <windows.h>

namespace qordale {

// False when the class cannot be registered (GetLastError tells why).
bool RegisterAboutWindow(HINSTANCE instance);

// Shows the About window above `owner` and returns once the user has closed it; the owner
// takes no input meanwhile. False, with nothing shown, when the window cannot be made.
bool ShowAboutModal(HWND owner);

}  // namespace qordale
