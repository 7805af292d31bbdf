/*
 * Runs actions one at a time and picks out input that was made while one ran. Run() holds running_
 * through its action and then through those queued in waiting_; what background work still holds
 * back is started later by RunWaiting(). The marks Run() posts come back through Marked() as the
 * two times that MadeWhileBusy() compares.
 */
#include "ActionGate.h"

#include <cwchar>
#include <utility>

#include "AppMessages.h"

namespace qordale {

namespace {

// The second press of a double click can arrive as a DBLCLK message in place of a DOWN one, so
// both forms are listed.
bool IsMousePress(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
        case WM_XBUTTONDOWN:
        case WM_XBUTTONDBLCLK:
            return true;
        default:
            return false;
    }
}

bool IsTextBox(HWND window) {
    wchar_t name[16];
    return GetClassNameW(window, name, 16) && _wcsicmp(name, L"Edit") == 0;
}

}  // namespace

bool ActionGate::Run(const std::function<void()>& action) {
    if (Busy())
        return false;
    running_ = true;
    if (window_)
        PostMessageW(window_, kActionMarkMessage, kActionStarted, 0);
    action();
    // What waited for this action runs before the gate opens again.
    while (!waiting_.empty() && !(background_ && background_())) {
        // Taken out of the queue before it runs, since next() may itself call RunWhenFree() and
        // change waiting_. With running_ still true, such a call queues and does not nest.
        const std::function<void()> next = std::move(waiting_.front().action);
        waiting_.erase(waiting_.begin());
        next();
    }
    running_ = false;
    if (window_)
        PostMessageW(window_, kActionMarkMessage, kActionEnded, 0);
    return true;
}

void ActionGate::Marked(WPARAM mark, DWORD time) {
    if (mark == kActionStarted) {
        startedAt_ = time;
        return;
    }
    everEnded_ = true;
    endedAt_ = time;
}

void ActionGate::RunWhenFree(int kind, std::function<void()> action) {
    if (Busy()) {
        // A replaced action loses its place: with kinds 0 and 1 waiting, a new 0 leaves 1, then 0.
        std::erase_if(waiting_, [kind](const Waiting& waiting) { return waiting.kind == kind; });
        waiting_.push_back({kind, std::move(action)});
        return;
    }
    Run(action);
}

void ActionGate::RunWaiting() {
    if (waiting_.empty() || Busy())
        return;
    const std::function<void()> next = std::move(waiting_.front().action);
    waiting_.erase(waiting_.begin());
    Run(next);
}

// With marks at 1000 and 1500, a press at 1200 is reported and one at 1500 is not. Enter counts as
// a press even in a text box.
bool ActionGate::MadeWhileBusy(const MSG& msg) const {
    if (!everEnded_)
        return false;
    const bool press =
        IsMousePress(msg.message) ||
        (msg.message == WM_KEYDOWN && !(IsTextBox(msg.hwnd) && msg.wParam != VK_RETURN));
    // MSG::time wraps after 49 days; the differences do not.
    return press && static_cast<LONG>(msg.time - startedAt_) > 0 &&
           static_cast<LONG>(msg.time - endedAt_) < 0;
}

}  // namespace qordale
