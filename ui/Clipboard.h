#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace qordale {

enum class ClipboardResult { Copied, OutOfMemory, Busy, Refused };

// Which forms a copy puts on the clipboard. Programs that read only ANSI text take the GBK
// bytes, marked as Chinese (CF_LOCALE) so that the system converts them as GBK whatever
// the user's own locale.
enum class ClipboardForms { kUnicode, kUnicodeAndGbk };

// Puts GBK text on the clipboard as Unicode text (CF_UNICODETEXT), converted as the text
// view shows it, and with kUnicodeAndGbk as the GBK bytes themselves too (CF_TEXT).
ClipboardResult CopyGbkToClipboard(HWND owner, std::string_view gbk,
                                   ClipboardForms forms = ClipboardForms::kUnicode);

// What to tell the user when a copy failed.
std::wstring CopyFailureText(ClipboardResult result);

enum class ClipboardRead { kText, kNoText, kBusy };

// The clipboard's text in GBK (the system gives ANSI text as Unicode too); a character
// without a GBK form becomes "?". `gbk` is set only for kText.
ClipboardRead ReadClipboardGbk(HWND owner, std::string& gbk);

}  // namespace qordale
