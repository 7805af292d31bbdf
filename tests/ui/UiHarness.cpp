/*
 * Reads a window's caption for the UI tests through GetWindowTextWide.
 */
#include "UiHarness.h"

#include "WinText.h"

namespace qordale::test {

std::wstring Caption(HWND window) { return GetWindowTextWide(window); }

}  // namespace qordale::test
