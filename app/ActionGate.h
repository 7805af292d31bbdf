#pragma once

#include <windows.h>

#include <functional>
#include <vector>

namespace qordale {

// One action at a time. A long walk over the songs lets the window handle its events so
// that it repaints, and a modal dialog runs a loop of its own; a click or key arriving then
// must not start a second action inside the first, which would change the rows or the
// buffers under it. Everything that starts an action comes through here.
class ActionGate {
  public:
    // `window` is told of each action's start and end (kActionMarkMessage), and hands the
    // marks to Marked().
    explicit ActionGate(HWND window = nullptr) : window_(window) {}
    // What else keeps the program busy: a workbook being written on its thread.
    void SetBackgroundWork(std::function<bool()> running) { background_ = std::move(running); }
    bool Busy() const { return running_ || (background_ && background_()); }

    // Runs `action` unless another runs; false when it was dropped.
    bool Run(const std::function<void()>& action);
    // Runs `action` now, or when the running action ends. Meant for state the user has
    // already changed (the find window's text, its chosen values), which must not be lost:
    // a later call of the same `kind` replaces an earlier one still waiting, and those of
    // other kinds run too, in the order they came.
    void RunWhenFree(int kind, std::function<void()> action);
    // After background work ended: what waited for it.
    void RunWaiting();

    // kActionMarkMessage as the window received it: its wParam and its time.
    void Marked(WPARAM mark, DWORD time);
    // For the message loop: a press made while an action ran, still queued behind it. It is
    // dropped, not run late: a double click on an export must export once. Typing into a
    // text box is kept.
    bool MadeWhileBusy(const MSG& msg) const;

  private:
    HWND window_;
    bool running_ = false;
    bool everEnded_ = false;
    // When the last action started and ended, by the times of the marks posted then: they
    // are stamped by the clock that stamps input, which GetTickCount() may run ahead of
    // (under wine it does, by milliseconds). The input that started an action may have
    // waited in the queue, so its own time is no start: presses made behind it were made
    // before the action ran.
    DWORD startedAt_ = 0;
    DWORD endedAt_ = 0;
    struct Waiting {
        int kind;
        std::function<void()> action;
    };
    std::vector<Waiting> waiting_;
    std::function<bool()> background_;
};

}  // namespace qordale
