#include "ControlTable.h"

#include <commctrl.h>

#include "GradientBar.h"
#include "TextView.h"

namespace qordale {

namespace {

struct ClassAndStyle {
    const wchar_t* className;
    DWORD style;
    DWORD exStyle;
};

ClassAndStyle ClassFor(ControlKind kind) {
    switch (kind) {
        case ControlKind::GroupBox:
            return {L"BUTTON", BS_GROUPBOX, 0};
        case ControlKind::Edit:
            return {L"EDIT", ES_AUTOHSCROLL | ES_LEFT, WS_EX_CLIENTEDGE};
        case ControlKind::Label:
            return {L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0};
        case ControlKind::WrappedLabel:
            return {L"STATIC", SS_LEFT | SS_NOPREFIX, 0};
        case ControlKind::Button:
            return {L"BUTTON", BS_PUSHBUTTON, 0};
        case ControlKind::CheckBox:
            return {L"BUTTON", BS_AUTOCHECKBOX, 0};
        case ControlKind::SongList:
            return {WC_LISTVIEWW, LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS, WS_EX_CLIENTEDGE};
        case ControlKind::GradientBar:
            return {kGradientBarClass, 0, 0};
        case ControlKind::TextView:
            return {kTextViewClass, WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE};
        case ControlKind::Picture:
            return {L"STATIC", SS_OWNERDRAW, 0};
    }
    return {L"STATIC", 0, 0};
}

// Group boxes keep their own procedure here; GWLP_USERDATA is otherwise unused by BUTTON.
LRESULT CALLBACK ForwardingGroupBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
        case WM_DRAWITEM:
            return SendMessageW(GetParent(box), message, wParam, lParam);
        default:
            break;
    }
    auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(box, GWLP_USERDATA));
    return CallWindowProcW(original, box, message, wParam, lParam);
}

void ForwardChildMessages(HWND groupBox) {
    if (GetWindowLongPtrW(groupBox, GWLP_USERDATA) != 0)
        return;
    LONG_PTR original = SetWindowLongPtrW(groupBox, GWLP_WNDPROC,
                                          reinterpret_cast<LONG_PTR>(ForwardingGroupBoxProc));
    SetWindowLongPtrW(groupBox, GWLP_USERDATA, original);
}

COLORREF ColourValue(TextColour colour) {
    switch (colour) {
        case TextColour::Red:
            return RGB(255, 0, 0);
        case TextColour::Grey:
            return RGB(128, 128, 128);
        case TextColour::Default:
            break;
    }
    return GetSysColor(COLOR_WINDOWTEXT);
}

}  // namespace

HWND ControlSet::operator[](int id) const {
    auto found = windows.find(id);
    return found == windows.end() ? nullptr : found->second;
}

const ControlSpec* FindSpec(std::span<const ControlSpec> table, int id) {
    for (const ControlSpec& spec : table) {
        if (spec.id == id)
            return &spec;
    }
    return nullptr;
}

LRESULT ColourStatic(std::span<const ControlSpec> table, HDC dc, HWND control) {
    const ControlSpec* spec = FindSpec(table, GetDlgCtrlID(control));
    SetTextColor(dc, ColourValue(spec ? spec->colour : TextColour::Default));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

ControlSet CreateControls(HWND owner, std::span<const ControlSpec> table, HFONT font) {
    ControlSet set;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE));
    for (const ControlSpec& spec : table) {
        ClassAndStyle cls = ClassFor(spec.kind);
        DWORD style = WS_CHILD | WS_CLIPSIBLINGS | cls.style;
        if (spec.state != InitialState::Hidden)
            style |= WS_VISIBLE;
        if (spec.state == InitialState::Disabled)
            style |= WS_DISABLED;
        if (spec.tabStop)
            style |= WS_TABSTOP;
        HWND parent = spec.parent == 0 ? owner : set[spec.parent];
        if (spec.parent != 0)
            ForwardChildMessages(parent);
        HWND control = CreateWindowExW(
            cls.exStyle, cls.className, spec.caption ? spec.caption : L"", style, spec.left,
            spec.top, spec.width, spec.height, parent,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)), instance, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        set.windows[spec.id] = control;
    }
    // Group boxes are drawn beneath whatever lies on them and take none of its clicks.
    for (const ControlSpec& spec : table) {
        if (spec.kind == ControlKind::GroupBox) {
            SetWindowPos(set[spec.id], HWND_BOTTOM, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
    return set;
}

}  // namespace qordale
