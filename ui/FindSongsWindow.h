#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "FindLayout.h"
#include "Narrowing.h"
#include "SongQuery.h"
#include "UiFont.h"
#include "ValueList.h"
#include "WindowBinding.h"

namespace qordale {

// The modeless tool window "查找歌曲", owned by the main window: a text box, where to look,
// a line saying how many songs are shown, and the lists of languages, categories and
// singers to narrow the songs by. It tells its owner of a new query at every change of the
// text or of where to look, of a new choice of values and of its closing; Esc or the close
// box closes it. It is made when opened and destroyed when closed, so every opening starts
// from an empty text and no values chosen; the choice of where to look is kept. It can be
// resized, and the lists take the room.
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
    void SetOnNarrowingChanged(std::function<void()> onChange) {
        onNarrowingChanged_ = std::move(onChange);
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
    // The values chosen in the lists.
    const Narrowing& Chosen() const { return chosen_; }
    // Shows the lists' values and counts; `values` must stay until the next call or the
    // window's closing.
    void ShowValues(const NarrowValues& values, NarrowTallies tallies, const Narrowing& narrowing);

  private:
    friend class WindowBinding<FindSongsWindow>;
    void Attach(HWND window) { window_ = window; }
    void Detach();
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool OnCreate();
    void OnCommand(int id, int code);
    LRESULT OnNotify(const NMHDR& header);
    void OnSize(SIZE client);
    void OnChoiceChanged();
    void QueryChanged();

    HWND window_ = nullptr;
    UiFont font_;
    SearchScope scope_ = SearchScope::kAllColumns;
    std::function<void()> onQueryChanged_;
    std::function<void()> onNarrowingChanged_;
    std::function<void()> onClosed_;
    std::array<std::unique_ptr<ValueList>, kNarrowListCount> lists_;
    Narrowing chosen_;
    bool choicePosted_ = false;
};

}  // namespace qordale
