#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace qordale {

inline constexpr wchar_t kTextViewClass[] = L"QordaleTextView";

// A read-only view of GBK text of any size. An EDIT control needs about 0.3 s per MB to
// take a text (and freezes meanwhile), so this keeps the bytes as loaded, indexes the
// line ends once and converts only the lines it draws. It answers WM_SETTEXT, WM_GETTEXT
// and WM_GETTEXTLENGTH as an edit box does.
class TextView {
public:
    static void Register(HINSTANCE instance);
    static TextView* From(HWND window);

    const std::string& Bytes() const { return bytes_; }
    void SetBytes(std::string bytes);
    void AppendBytes(std::string_view more);
    void Clear() { SetBytes({}); }

private:
    friend LRESULT CALLBACK TextViewProc(HWND, UINT, WPARAM, LPARAM);
    explicit TextView(HWND window) : window_(window) {}

    HWND window_;
    std::string bytes_;
};

}  // namespace qordale
