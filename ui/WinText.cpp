#include "WinText.h"

#include <climits>

namespace qordale {

bool ConvertGbkToUtf8(std::string_view gbk, std::string& utf8) {
    utf8.clear();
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

std::optional<std::string> AnsiPath(const std::wstring& path) {
    auto convert = [](const std::wstring& wide) -> std::optional<std::string> {
        BOOL lossy = FALSE;
        const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1,
                                               nullptr, 0, nullptr, &lossy);
        if (length == 0 || lossy)
            return std::nullopt;
        std::string ansi(static_cast<size_t>(length), '\0');
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, ansi.data(), length,
                            nullptr, nullptr);
        ansi.pop_back();  // the NUL the conversion counted
        return ansi;
    };
    if (auto ansi = convert(path))
        return ansi;
    // The 8.3 form of an existing path is plain ASCII where the volume keeps such names.
    wchar_t shortPath[MAX_PATH];
    const DWORD length = GetShortPathNameW(path.c_str(), shortPath, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return std::nullopt;
    return convert(shortPath);
}

std::wstring GetWindowTextWide(HWND window) {
    const int length = GetWindowTextLengthW(window);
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
