#include "FindSongsWindow.h"

#include <commctrl.h>

#include "ControlTable.h"
#include "WinText.h"
#include "WindowClass.h"

namespace qordale {

namespace {

constexpr wchar_t kFindClass[] = L"QordaleFind";
constexpr wchar_t kFindCaption[] = L"查找歌曲";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW;
constexpr SIZE kClientSize = {300, 88};

using enum ControlKind;
using enum InitialState;

// clang-format off
constexpr ControlSpec kFindLayout[] = {
    // id       name        kind        parent left top width height caption       state    tab
    {查找标签, L"查找标签", Label,      0,     8,   11,  64,   16,    L"查找内容：", Visible, false},
    {查找文本, L"查找文本", Edit,       0,     76,  8,   216,  22,    nullptr,       Visible, true},
    {范围标签, L"范围标签", Label,      0,     8,   39,  64,   16,    L"查找范围：", Visible, false},
    {查找范围, L"查找范围", ChoiceList, 0,     76,  36,  120,  160,   nullptr,       Visible, true},
    {显示数量, L"显示数量", Label,      0,     8,   66,  284,  16,    nullptr,       Visible, false},
};  // clang-format on

std::wstring CountLine(int shown, int total) {
    return L"显示 " + std::to_wstring(shown) + L" 首，共 " + std::to_wstring(total) + L" 首";
}

}  // namespace

bool FindSongsWindow::Register(HINSTANCE instance) {
    return RegisterWindowClass(instance, {.name = kFindClass,
                                          .procedure = WindowBinding<FindSongsWindow>::GivenProc,
                                          .dialogBackground = true});
}

FindSongsWindow::~FindSongsWindow() {
    onClosed_ = nullptr;  // the owner is going too
    if (window_)
        DestroyWindow(window_);
}

bool FindSongsWindow::Open(HWND owner) {
    if (!window_) {
        RECT frame{0, 0, kClientSize.cx, kClientSize.cy};
        AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
        RECT ownerRect{};
        GetWindowRect(owner, &ownerRect);
        const int width = frame.right - frame.left;
        // Over the top right of the owner, where the raw text is, clear of the song list.
        CreateWindowExW(kExStyle, kFindClass, kFindCaption, kStyle, ownerRect.right - width - 16,
                        ownerRect.top + 48, width, frame.bottom - frame.top, owner, nullptr,
                        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE)),
                        this);
        if (!window_)
            return false;
        ShowWindow(window_, SW_SHOW);
    }
    SetActiveWindow(window_);
    HWND text = GetDlgItem(window_, 查找文本);
    SetFocus(text);
    SendMessageW(text, EM_SETSEL, 0, -1);
    return true;
}

void FindSongsWindow::Close() {
    if (window_)
        DestroyWindow(window_);
}

void FindSongsWindow::Detach() {
    window_ = nullptr;
    if (onClosed_)
        onClosed_();
}

std::string FindSongsWindow::Text() const {
    return window_ ? GetWindowTextGbk(GetDlgItem(window_, 查找文本)) : std::string();
}

void FindSongsWindow::ShowCount(int shown, int total) {
    if (window_)
        SetWindowTextW(GetDlgItem(window_, 显示数量), CountLine(shown, total).c_str());
}

LRESULT FindSongsWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return OnCreate() ? 0 : -1;
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_CLOSE:
            DestroyWindow(window_);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

bool FindSongsWindow::OnCreate() {
    font_ = CreateUiFont();
    std::optional<ControlSet> controls = CreateControls(window_, kFindLayout, font_.Get());
    if (!controls)
        return false;
    HWND scopes = (*controls)[查找范围];
    for (int scope = 0; scope < kSearchScopeCount; ++scope) {
        const std::wstring name = GbkToWide(SearchScopeNameGbk(static_cast<SearchScope>(scope)));
        SendMessageW(scopes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    SendMessageW(scopes, CB_SETCURSEL, static_cast<WPARAM>(scope_), 0);
    return true;
}

void FindSongsWindow::OnCommand(int id, int code) {
    if (id == IDCANCEL) {  // Esc, through the loop's IsDialogMessage
        Close();
    } else if (id == 查找文本 && code == EN_CHANGE) {
        QueryChanged();
    } else if (id == 查找范围 && code == CBN_SELCHANGE) {
        const LRESULT chosen = SendMessageW(GetDlgItem(window_, 查找范围), CB_GETCURSEL, 0, 0);
        if (chosen >= 0 && chosen < kSearchScopeCount)
            scope_ = static_cast<SearchScope>(chosen);
        QueryChanged();
    }
}

void FindSongsWindow::QueryChanged() {
    if (onQueryChanged_)
        onQueryChanged_();
}

}  // namespace qordale
