#include "EventPump.h"

namespace qordale {

namespace {
constexpr LONGLONG kIntervalMilliseconds = 5;
// Reading the clock is cheap but not free; look at it every so many rows.
constexpr unsigned kRowsPerClockRead = 256;

LONGLONG Now() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}
}  // namespace

EventPump::EventPump(HWND window) : window_(window), last_(Now()) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    interval_ = frequency.QuadPart * kIntervalMilliseconds / 1000;
}

bool EventPump::Due() {
    if (++calls_ % kRowsPerClockRead != 0)
        return false;
    return Now() - last_ >= interval_;
}

bool EventPump::Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Leave it for the main loop, which ends the program.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!IsDialogMessageW(window_, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    last_ = Now();
    return IsWindow(window_) != FALSE;
}

}  // namespace qordale
