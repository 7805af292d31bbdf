#pragma once

#include <windows.h>

#include <string>

namespace qordale {

// The system's own words for an error code, without the trailing line break.
std::wstring SystemReason(DWORD error);

// "<what>\n\n<reason>" in a modal message box with an error icon.
void ShowError(HWND owner, const std::wstring& what, DWORD error);

// "无法保存文件“<path>”。": what every export says of a file it could not write.
std::wstring CannotSaveText(const std::wstring& path);
// That, with the system's reason.
void ShowSaveError(HWND owner, const std::wstring& path, DWORD error);
void ShowWarning(HWND owner, const std::wstring& text);
// A report of what was done, with an information icon.
void ShowNote(HWND owner, const std::wstring& text);

}  // namespace qordale
