#pragma once

#include <windows.h>

#include <string>

namespace qordale {

// The system's own words for an error code, without the trailing line break.
std::wstring SystemReason(DWORD error);

// "<what>\n\n<reason>" in a modal message box with an error icon.
void ShowError(HWND owner, const std::wstring& what, DWORD error);
void ShowWarning(HWND owner, const std::wstring& text);
// A report of what was done, with an information icon.
void ShowNote(HWND owner, const std::wstring& text);

}  // namespace qordale
