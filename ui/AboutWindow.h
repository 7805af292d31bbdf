#pragma once

#include <windows.h>

namespace qordale {

void RegisterAboutWindow(HINSTANCE instance);

// Shows the About window above `owner` and returns once the user has closed it; the owner
// takes no input meanwhile.
void ShowAboutModal(HWND owner);

}  // namespace qordale
