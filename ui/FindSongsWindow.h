#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "SongQuery.h"
#include "UiFont.h"
#include "WindowBinding.h"

namespace qordale {

// Control ids of the find window.
enum FindControl : int {
    查找标签 = 101,  // clear of IDOK and IDCANCEL, which IsDialogMessage sends
    查找文本,
    范围标签,
    查找范围,
    显示数量,
};

// The modeless tool window "查找歌曲", owned by the main window: a text box, where to look,
// and a line saying how many songs are shown. It tells its owner of a new query at every
// change of the text or of where to look, and of its closing; Esc or
// the close box closes it. It is made when opened and destroyed when closed, so every
// opening starts from an empty text; the choice of where to look is kept.
class FindSongsWindow {
  public:
    static bool Register(HINSTANCE instance);

    FindSongsWindow() = default;
    ~FindSongsWindow();
    FindSongsWindow(const FindSongsWindow&) = delete;
    FindSongsWindow& operator=(const FindSongsWindow&) = delete;

    void SetOnQueryChanged(std::function<void()> onChange) {
        onQueryChanged_ = std::move(onChange);
    }
    void SetOnClosed(std::function<void()> onClosed) { onClosed_ = std::move(onClosed); }

    // Opens the window over `owner`, or brings it forward; the text box gets the focus.
    // False when it cannot be made (GetLastError tells why).
    bool Open(HWND owner);
    void Close();
    bool IsOpen() const { return window_ != nullptr; }
    HWND Window() const { return window_; }

    std::string Text() const;  // GBK
    SearchScope Scope() const { return scope_; }
    void ShowCount(int shown, int total);

  private:
    friend class WindowBinding<FindSongsWindow>;
    void Attach(HWND window) { window_ = window; }
    void Detach();
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool OnCreate();
    void OnCommand(int id, int code);
    void QueryChanged();

    HWND window_ = nullptr;
    UiFont font_;
    SearchScope scope_ = SearchScope::kAllColumns;
    std::function<void()> onQueryChanged_;
    std::function<void()> onClosed_;
};

}  // namespace qordale
