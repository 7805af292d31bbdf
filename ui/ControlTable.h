#pragma once

#include <windows.h>

#include <map>
#include <optional>
#include <span>

namespace qordale {

enum class ControlKind {
    GroupBox,
    Edit,
    Label,         // one line, cut at its right edge
    WrappedLabel,  // breaks at CR LF and wraps at its width
    Button,
    CheckBox,
    SongList,
    GradientBar,
    TextView,
    Picture,
    ChoiceList,  // a drop-down list to choose one item from; its height includes the list
    ValueList,   // a virtual list of a column's values, several of them to choose
};

// Visible, Disabled (shown but greyed) and Hidden, as the window designs name them.
enum class InitialState { Visible, Disabled, Hidden };

enum class TextColour { Default, Red, Grey };

// One row of a window's control table: what the design says of a control, in its terms.
// Positions are relative to the parent: the window's client area, or a group box.
struct ControlSpec {
    int id;
    const wchar_t* name;
    ControlKind kind;
    int parent;  // 0: the window itself, else the id of a group box in the same table
    int left, top, width, height;
    const wchar_t* caption;
    InitialState state;
    bool tabStop;
    TextColour colour = TextColour::Default;
};

// A window of the design: its caption, and its place and outer size on the screen.
struct WindowSpec {
    const wchar_t* caption;
    int left, top, width, height;
};

// Both windows have this frame: no resizing or maximising, since a larger main window would
// bring the text holders beyond its right edge into view.
inline constexpr DWORD kFixedFrameStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

struct ControlSet {
    std::map<int, HWND> windows;
    HWND operator[](int id) const;
};

// Creates the controls in table order, each with `font`. Group boxes forward what the
// controls on them send (clicks, notifications, colour requests) to `owner`, so the window
// procedure sees every control alike. Stops at the first control that cannot be made and
// returns nothing, with the reason for GetLastError; the controls made so far go with
// `owner`.
std::optional<ControlSet> CreateControls(HWND owner, std::span<const ControlSpec> table,
                                         HFONT font);

const ControlSpec* FindSpec(std::span<const ControlSpec> table, int id);
// Answers WM_CTLCOLORSTATIC for a control of `table`: its text colour from the table, on the
// window's face colour.
LRESULT ColourStatic(std::span<const ControlSpec> table, HDC dc, HWND control);

}  // namespace qordale
