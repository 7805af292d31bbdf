/*
 * Declares the helper that gives UI tests a window's caption.
 */
#pragma once

#include <windows.h>

#include <string>

namespace qordale::test {

std::wstring Caption(HWND window);

}  // namespace qordale::test
