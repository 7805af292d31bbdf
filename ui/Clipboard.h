#pragma once

#include <windows.h>

#include <string_view>

namespace qordale {

enum class ClipboardResult { Copied, OutOfMemory, Busy, Refused };

// Puts GBK text on the clipboard as Unicode text (CF_UNICODETEXT), converted as the text
// view shows it.
ClipboardResult CopyGbkToClipboard(HWND owner, std::string_view gbk);

}  // namespace qordale
