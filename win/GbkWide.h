#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace qordale {

// The data model keeps GBK bytes; controls speak UTF-16. These are the only crossings,
// so the program shows Chinese correctly whatever the system's ANSI code page is.
inline constexpr UINT kGbkCodePage = 936;

std::wstring GbkToWide(std::string_view gbk);
std::string WideToGbk(std::wstring_view wide);

}  // namespace qordale
