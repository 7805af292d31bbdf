/*
 * Converts GBK to UTF-8 by way of UTF-16, and lets GBK callers read and set window text through
 * the same UTF-16 step.
 */
#include "WinText.h"

#include <climits>

namespace qordale {

bool ConvertGbkToUtf8(std::string_view gbk, std::string& utf8) {
    utf8.clear();
    if (gbk.size() > INT_MAX)
        return false;
    const std::wstring wide = GbkToWide(gbk);
    // WideCharToMultiByte fails on a zero length, so empty text ends here with utf8 already
    // cleared.
    if (wide.empty())
        return true;
    const int wideLength = static_cast<int>(wide.size());
    const int utf8Length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    utf8.resize(static_cast<size_t>(utf8Length));
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, utf8.data(), utf8Length, nullptr,
                        nullptr);
    return true;
}

std::wstring GetWindowTextWide(HWND window) {
    const int length = GetWindowTextLengthW(window);
    // One more for the NUL: a text of 5 needs a limit of 6, and resizing to the 5 copied drops it.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(copied));
    return text;
}

std::string GetWindowTextGbk(HWND window) {
    return WideToGbk(GetWindowTextWide(window));
}

void SetWindowTextGbk(HWND window, std::string_view gbk) {
    SetWindowTextW(window, GbkToWide(gbk).c_str());
}

}  // namespace qordale
