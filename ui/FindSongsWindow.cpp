/*
 * Runs a modeless window that collects a search text, a place to look and a choice of values. Open
 * creates the window with `this` as its parameter, so that messages reach OnMessage of this
 * object, and window_ is non-null just while the window exists. Changes by the user end in the
 * callbacks, after which the owner can read Text, Scope and Chosen and give results back through
 * ShowCount and ShowValues. List selections take a detour through a posted message, and chosen_
 * holds the last known choice so that an unchanged one is not reported.
 */
#include "FindSongsWindow.h"

#include <commctrl.h>

#include <algorithm>

#include "ControlTable.h"
#include "WinText.h"
#include "WindowClass.h"

namespace qordale {

namespace {

constexpr wchar_t kFindClass[] = L"QordaleFind";
constexpr wchar_t kFindCaption[] = L"查找歌曲";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW;
// A list's selection changes in several steps for one click (the old rows cleared, the new
// one set): the choice is read once they are all done.
constexpr UINT kChoiceChangedMessage = WM_APP + 1;

// Gives the outer size for a client size. It must use the same styles as CreateWindowExW in Open,
// or the client area comes out wrong.
SIZE FrameSize(SIZE client) {
    RECT frame{0, 0, client.cx, client.cy};
    AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

// Beside the owner on its right, so that the song list it narrows stays in sight; moved
// left as far as the screen's work area needs.
POINT PlaceBeside(HWND owner, SIZE frame) {
    RECT ownerRect{};
    GetWindowRect(owner, &ownerRect);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    // With a work area from 0 to 1920, an owner ending at 1700 and a frame 620 wide, left starts
    // as 1704; 1704 + 620 passes 1920, so it becomes 1300.
    LONG left = ownerRect.right + 4;
    if (left + frame.cx > work.right)
        left = std::max(work.left, work.right - frame.cx);
    return {left, std::max(work.top, ownerRect.top)};
}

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
        const SIZE frame = FrameSize(kFindClientSize);
        const POINT at = PlaceBeside(owner, frame);
        // The returned handle is not kept: Attach stores it while the window is being created, and
        // window_ is what tells whether that worked.
        CreateWindowExW(
            kExStyle, kFindClass, kFindCaption, kStyle, at.x, at.y, frame.cx, frame.cy, owner,
            nullptr, reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE)), this);
        if (!window_)
            return false;
        ShowWindow(window_, SW_SHOW);
    }
    SetActiveWindow(window_);
    HWND text = GetDlgItem(window_, 查找文本);
    SetFocus(text);
    // Selects the whole text, so that typing replaces the earlier query when the window was
    // already open.
    SendMessageW(text, EM_SETSEL, 0, -1);
    return true;
}

void FindSongsWindow::Close() {
    if (window_)
        DestroyWindow(window_);
}

// Resets what belongs to one opening and leaves scope_ alone. window_ is cleared before the
// callback, so the owner already finds IsOpen false and Text empty there.
void FindSongsWindow::Detach() {
    window_ = nullptr;
    for (auto& list : lists_) list.reset();
    chosen_ = {};
    // A message still posted is lost with the window; if the flag stayed true, the next opening
    // would never post one.
    choicePosted_ = false;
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

void FindSongsWindow::ShowValues(const NarrowValues& values, NarrowTallies tallies,
                                 const Narrowing& narrowing) {
    if (!window_)
        return;
    // chosen_ takes the choice as the mask reports it, not `narrowing` itself. If filling the
    // lists raises selection notices, OnChoiceChanged then compares against what the lists were
    // given and need not call the owner.
    const NarrowingMask mask(values, narrowing);
    chosen_ = mask.Occurring();
    for (int list = 0; list < kNarrowListCount; ++list) {
        lists_[static_cast<std::size_t>(list)]->Show(values.List(list), values.Revision(),
                                                     std::move(tallies[static_cast<std::size_t>(list)]),
                                                     mask, list);
    }
}

LRESULT FindSongsWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return OnCreate() ? 0 : -1;
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_NOTIFY:
            return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
        case kChoiceChangedMessage:
            OnChoiceChanged();
            return 0;
        case WM_SIZE:
            OnSize({LOWORD(lParam), HIWORD(lParam)});
            return 0;
        case WM_GETMINMAXINFO:
            // The limit applies to the outer size, hence FrameSize. The message can arrive before
            // WM_CREATE, so nothing that OnCreate sets up may be used here.
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {
                FrameSize(kFindMinimumClientSize).cx, FrameSize(kFindMinimumClientSize).cy};
            return 0;
        case WM_CLOSE:
            DestroyWindow(window_);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

// The font is made before the controls that borrow it, and the ValueList objects need the
// controls' handles. Returning false makes WM_CREATE answer -1, which ends the creation.
bool FindSongsWindow::OnCreate() {
    font_ = CreateUiFont();
    std::optional<ControlSet> controls = CreateControls(window_, FindLayout(), font_.Get());
    if (!controls)
        return false;
    for (int list = 0; list < kNarrowListCount; ++list) {
        const std::wstring name =
            GbkToWide(kSongColumnNamesGbk[kNarrowColumns[static_cast<std::size_t>(list)]]);
        lists_[static_cast<std::size_t>(list)] =
            std::make_unique<ValueList>((*controls)[kValueListIds[list]], name);
    }
    HWND scopes = (*controls)[查找范围];
    // The combo box does not sort, so an item's index equals its SearchScope value; the selection
    // below and OnCommand both rely on that.
    for (int scope = 0; scope < kSearchScopeCount; ++scope) {
        const std::wstring name = GbkToWide(SearchScopeNameGbk(static_cast<SearchScope>(scope)));
        SendMessageW(scopes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    // Brings back the scope of the last opening. CB_SETCURSEL sends no CBN_SELCHANGE, so this
    // reports no new query.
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
        // CB_GETCURSEL gives -1 when nothing is selected; scope_ then keeps its value.
        if (chosen >= 0 && chosen < kSearchScopeCount)
            scope_ = static_cast<SearchScope>(chosen);
        QueryChanged();
    }
}

// Offers the notice to the lists in turn until one takes it, and returns that list's answer to the
// control. The null test covers notices sent while OnCreate is still building the lists.
LRESULT FindSongsWindow::OnNotify(const NMHDR& header) {
    for (auto& list : lists_) {
        LRESULT result = 0;
        bool choiceChanged = false;
        if (list && list->HandleNotify(header, result, choiceChanged)) {
            // One message stands for a whole run of changes: a click that clears one row and sets
            // another posts once. The flag is set only if posting worked, so after a failure the
            // next change tries again.
            if (choiceChanged && !choicePosted_)
                choicePosted_ = PostMessageW(window_, kChoiceChangedMessage, 0, 0) != FALSE;
            return result;
        }
    }
    return 0;
}

// A client 600 wide leaves 600 - 4 * 8 = 568 for the three lists: they start at 8, 205 and 402 and
// are 189, 189 and 190 wide.
void FindSongsWindow::OnSize(SIZE client) {
    for (int list = 0; list < kNarrowListCount; ++list) {
        const RECT place = ValueListPlace(list, client);
        HWND control = GetDlgItem(window_, kValueListIds[list]);
        MoveWindow(control, place.left, place.top, place.right - place.left,
                   place.bottom - place.top, TRUE);
        if (lists_[static_cast<std::size_t>(list)])
            lists_[static_cast<std::size_t>(list)]->Fit();
    }
}

void FindSongsWindow::OnChoiceChanged() {
    // Cleared before the lists are read, so that a later change posts a new message. The lists
    // need no null test, since the message is posted after one of them has taken a notice and does
    // not outlive the window.
    choicePosted_ = false;
    Narrowing chosen;
    for (int list = 0; list < kNarrowListCount; ++list)
        chosen.chosen[static_cast<std::size_t>(list)] =
            lists_[static_cast<std::size_t>(list)]->Chosen();
    // The steps of a click can add up to the choice already known; the owner is then not called
    // and the lists just show their choice again.
    if (chosen == chosen_) {
        for (auto& list : lists_) list->ShowChoice();
        return;
    }
    // Stored before the callback, because the owner reads the new choice through Chosen.
    chosen_ = std::move(chosen);
    if (onNarrowingChanged_)
        onNarrowingChanged_();
}

void FindSongsWindow::QueryChanged() {
    if (onQueryChanged_)
        onQueryChanged_();
}

}  // namespace qordale
