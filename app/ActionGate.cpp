#include "ActionGate.h"

#include <cwchar>
#include <utility>

#include "AppMessages.h"

namespace qordale {

namespace {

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
    // The input that started it, on the clock that stamps input.
    const auto startedAt = static_cast<DWORD>(GetMessageTime());
    action();
    // What waited runs as an action of its own, once this one is over.
    while (waiting_ && !(background_ && background_())) {
        const std::function<void()> next = std::move(waiting_);
        waiting_ = nullptr;
        next();
    }
    running_ = false;
    if (window_)
        PostMessageW(window_, kActionEndedMessage, startedAt, 0);
    return true;
}

void ActionGate::Ended(DWORD startedAt, DWORD endedAt) {
    everEnded_ = true;
    startedAt_ = startedAt;
    endedAt_ = endedAt;
}

void ActionGate::RunWhenFree(std::function<void()> action) {
    if (Busy()) {
        waiting_ = std::move(action);
        return;
    }
    Run(action);
}

void ActionGate::RunWaiting() {
    if (!waiting_ || Busy())
        return;
    const std::function<void()> next = std::move(waiting_);
    waiting_ = nullptr;
    Run(next);
}

bool ActionGate::MadeWhileBusy(const MSG& msg) const {
    if (!everEnded_)
        return false;
    const bool press = IsMousePress(msg.message) ||
                       (msg.message == WM_KEYDOWN && !(IsTextBox(msg.hwnd) && msg.wParam != VK_RETURN));
    // MSG::time wraps after 49 days; the differences do not. A press made with the one that
    // started the action (Ctrl, then F) is no press made during it.
    return press && static_cast<LONG>(msg.time - startedAt_) > 0 &&
           static_cast<LONG>(msg.time - endedAt_) < 0;
}

}  // namespace qordale
