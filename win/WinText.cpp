/*
 * Converts GBK to UTF-8 by way of UTF-16, appends UTF-16 text as GBK, and reads or sets window
 * text in either form.
 */
#include "WinText.h"

#include <climits>

namespace qordale {

bool ConvertGbkToUtf8(std::string_view gbk, std::string& utf8) {
    utf8.clear();
    // GbkToWide returns an empty string for oversized input too, so without this test such a text
    // would pass for an empty one and report success.
    if (gbk.size() > INT_MAX)
        return false;
    const std::wstring wide = GbkToWide(gbk);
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

bool ConvertUtf16ToGbk(std::u16string_view text, std::string& gbk) {
    // The API returns 0 for empty input, which the final test would take for failure.
    if (text.empty())
        return true;
    if (text.size() > INT_MAX / 2)
        return false;  // callers convert in chunks far smaller than this
    const int length = static_cast<int>(text.size());
    const std::size_t start = gbk.size();
    // Room for the worst case is added first and trimmed after: 3 units appended to 10 bytes grow
    // the string to 16, and if 4 bytes are written it ends at 14. A failed call writes 0,
    // restoring the old length.
    gbk.resize(start + text.size() * 2);  // code page 936 takes at most two bytes per unit
    // Only this flag tells a default character from a "?" of the text itself.
    BOOL usedDefault = FALSE;
    const int written = WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS,
                                            reinterpret_cast<const wchar_t*>(text.data()), length,
                                            gbk.data() + start, length * 2, nullptr, &usedDefault);
    gbk.resize(start + static_cast<std::size_t>(written));
    return written > 0 && !usedDefault;
}

std::wstring GetWindowTextWide(HWND window) {
    const int length = GetWindowTextLengthW(window);
    // The extra element holds the terminating null, which the count returned by GetWindowTextW
    // leaves out.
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
