#include "TextView.h"

#include "WinText.h"

namespace qordale {

LRESULT CALLBACK TextViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TextView* view = TextView::From(window);
    switch (message) {
        case WM_NCCREATE: {
            view = new TextView(window);
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
            auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
            if (create->lpszName) view->bytes_ = WideToGbk(create->lpszName);
            break;
        }
        case WM_NCDESTROY:
            delete view;
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            break;
        case WM_SETTEXT:
            view->SetBytes(WideToGbk(reinterpret_cast<const wchar_t*>(lParam)));
            return TRUE;
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(GbkToWide(view->bytes_).size());
        case WM_GETTEXT: {
            std::wstring text = GbkToWide(view->bytes_);
            if (wParam == 0) return 0;
            size_t count = std::min<size_t>(text.size(), wParam - 1);
            auto* out = reinterpret_cast<wchar_t*>(lParam);
            text.copy(out, count);
            out[count] = L'\0';
            return static_cast<LRESULT>(count);
        }
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            RECT client;
            GetClientRect(window, &client);
            FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
            HFONT font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
            HGDIOBJ old = SelectObject(dc, font);
            std::wstring text = GbkToWide(view->bytes_.substr(0, 4096));
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &client,
                      DT_LEFT | DT_NOPREFIX | DT_EXPANDTABS);
            SelectObject(dc, old);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_SETFONT:
            SetPropW(window, L"font", reinterpret_cast<HANDLE>(wParam));
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(GetPropW(window, L"font"));
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void TextView::Register(HINSTANCE instance) {
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = TextViewProc;
    cls.hInstance = instance;
    cls.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
    cls.lpszClassName = kTextViewClass;
    RegisterClassExW(&cls);
}

TextView* TextView::From(HWND window) {
    return reinterpret_cast<TextView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void TextView::SetBytes(std::string bytes) {
    bytes_ = std::move(bytes);
    InvalidateRect(window_, nullptr, TRUE);
}

void TextView::AppendBytes(std::string_view more) {
    bytes_.append(more);
    InvalidateRect(window_, nullptr, TRUE);
}

}  // namespace qordale
