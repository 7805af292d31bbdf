/*
 * Turns a table of ControlSpec rows into child windows and answers their colour requests from the
 * same table. CreateControls goes through the rows in order, and CreateControl looks up each
 * parent among the windows made so far, so a group box must stand before the rows that name it.
 * ClassFor supplies the window class and styles for a kind. Group boxes are subclassed to pass
 * messages up, and are put at the bottom of the stacking order once all the controls exist.
 */
#include "ControlTable.h"

#include <commctrl.h>

#include "GradientBar.h"
#include "TextView.h"

namespace qordale {

namespace {

// What a control's kind decides; CreateControl adds the styles that depend on the row.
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
            // SS_NOPREFIX shows an "&" in the text as it is, instead of underlining the next
            // character.
            return {L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0};
        case ControlKind::WrappedLabel:
            return {L"STATIC", SS_LEFT | SS_NOPREFIX, 0};
        case ControlKind::Button:
            return {L"BUTTON", BS_PUSHBUTTON, 0};
        case ControlKind::CheckBox:
            return {L"BUTTON", BS_AUTOCHECKBOX, 0};
        case ControlKind::SongList:
            // With LVS_OWNERDATA the list stores no rows; it asks for their text by WM_NOTIFY when
            // it draws them.
            return {WC_LISTVIEWW, LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS, WS_EX_CLIENTEDGE};
        case ControlKind::GradientBar:
            return {kGradientBarClass, 0, 0};
        case ControlKind::TextView:
            return {kTextViewClass, WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE};
        case ControlKind::Picture:
            // SS_OWNERDRAW makes the parent paint the control, on WM_DRAWITEM.
            return {L"STATIC", SS_OWNERDRAW, 0};
        case ControlKind::ValueList:
            return {WC_LISTVIEWW, LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS, WS_EX_CLIENTEDGE};
        case ControlKind::ChoiceList:
            return {WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_VSCROLL, 0};
    }
    return {L"STATIC", 0, 0};
}

// Controls send these messages to their parent, which for a control on a group box is the box and
// not the window. The subclass sends them one level up and returns the answer, so a brush or a
// "handled" result gets back to the control. Everything else keeps the box's normal behaviour.
LRESULT CALLBACK ForwardToOwner(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                DWORD_PTR) {
    switch (message) {
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
        case WM_DRAWITEM:
            return SendMessageW(GetParent(box), message, wParam, lParam);
        case WM_NCDESTROY:
            // A subclass must be removed before its window is gone.
            RemoveWindowSubclass(box, ForwardToOwner, id);
            break;
        default:
            break;
    }
    return DefSubclassProc(box, message, wParam, lParam);
}

HWND CreateControl(HWND owner, const ControlSet& set, const ControlSpec& spec) {
    const ClassAndStyle cls = ClassFor(spec.kind);
    // WS_CLIPSIBLINGS keeps a control from painting over siblings that lie above it, such as those
    // placed on a group box.
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | cls.style;
    if (spec.state != InitialState::Hidden)
        style |= WS_VISIBLE;
    if (spec.state == InitialState::Disabled)
        style |= WS_DISABLED;
    if (spec.tabStop)
        style |= WS_TABSTOP;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE));
    // A parent id not yet in `set` gives null here, and creating a WS_CHILD window without a
    // parent fails.
    HWND parent = spec.parent == 0 ? owner : set[spec.parent];
    // For a child window the menu argument carries the control id, which GetDlgItem and WM_COMMAND
    // use later.
    HWND control =
        CreateWindowExW(cls.exStyle, cls.className, spec.caption ? spec.caption : L"", style,
                        spec.left, spec.top, spec.width, spec.height, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)), instance, nullptr);
    if (!control || spec.kind != ControlKind::GroupBox)
        return control;
    // What the controls on a group box send goes to the box; the window must see it.
    if (!SetWindowSubclass(control, ForwardToOwner, 0, 0)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);  // it fails only for want of memory
        return nullptr;
    }
    return control;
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
    // Asked for at each call rather than stored, so a change of the system colours is followed.
    return GetSysColor(COLOR_WINDOWTEXT);
}

}  // namespace

// Unlike std::map's own operator, this adds no entry for an unknown id but gives null.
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

// The text background and the returned brush have the same colour, so no box shows around the
// text. The brush belongs to the system and must not be deleted. A control without a row in the
// table gets the default text colour.
LRESULT ColourStatic(std::span<const ControlSpec> table, HDC dc, HWND control) {
    const ControlSpec* spec = FindSpec(table, GetDlgCtrlID(control));
    SetTextColor(dc, ColourValue(spec ? spec->colour : TextColour::Default));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

std::optional<ControlSet> CreateControls(HWND owner, std::span<const ControlSpec> table,
                                         HFONT font) {
    ControlSet set;
    for (const ControlSpec& spec : table) {
        HWND control = CreateControl(owner, set, spec);
        if (!control)
            return std::nullopt;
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
