#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "GbkWide.h"

namespace qordale {

// For files that want UTF-8 (workbooks). Bytes that are not GBK become the system's
// replacement character, as on screen, so one stray byte never stops an export.
// False only for a text too long to convert.
bool ConvertGbkToUtf8(std::string_view gbk, std::string& utf8);

// The GBK form of UTF-16 text, appended to `gbk`, for loading files saved in UTF-8 or UTF-16
// (the core's Utf16ToGbk). False when a character has no GBK form: it then became "?", and
// no best-fit stand-in (Ā as ā) is ever put in its place.
bool ConvertUtf16ToGbk(std::u16string_view text, std::string& gbk);

std::wstring GetWindowTextWide(HWND window);
std::string GetWindowTextGbk(HWND window);
void SetWindowTextGbk(HWND window, std::string_view gbk);

}  // namespace qordale
