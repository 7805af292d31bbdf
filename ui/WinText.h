#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace qordale {

// The data model keeps GBK bytes; controls speak UTF-16. These are the only crossings,
// so the program shows Chinese correctly whatever the system's ANSI code page is.
inline constexpr UINT kGbkCodePage = 936;

std::wstring GbkToWide(std::string_view gbk);
std::string WideToGbk(std::wstring_view wide);

// For files that want UTF-8 (workbooks). Bytes that are not GBK become the system's
// replacement character, as on screen, so one stray byte never stops an export.
// False only for a text too long to convert.
bool ConvertGbkToUtf8(std::string_view gbk, std::string& utf8);

// A path as the ANSI functions of C libraries take it; nothing when the path has
// characters that the system's ANSI code page cannot hold.
std::optional<std::string> AnsiPath(const std::wstring& path);

std::wstring GetWindowTextWide(HWND window);
std::string GetWindowTextGbk(HWND window);
void SetWindowTextGbk(HWND window, std::string_view gbk);

}  // namespace qordale
