#pragma once

#include <windows.h>

#include <initializer_list>

namespace qordale::test {

// Input as the user gives it, through SendInput: it goes to the window under the mouse or
// with the keyboard focus by way of the thread's queue, hit tests and default handling
// included. Wine delivers it to unmanaged windows under Xvfb.
enum class MouseButton { kLeft, kRight };

// Moves the mouse to a point of `window`'s client area and clicks there, with the keys
// `held` (VK_CONTROL, VK_SHIFT) down during the click.
void ClickAt(HWND window, POINT client, MouseButton button = MouseButton::kLeft,
             std::initializer_list<WORD> held = {});
// One mouse event (a move, a press or a release, as MOUSEEVENTF_ flags) at a screen point.
void SendMouse(DWORD flags, POINT screen);
// Presses the keys in order and lets them go in reverse: {VK_CONTROL, 'F'} is Ctrl+F.
void PressKeys(std::initializer_list<WORD> keys);

}  // namespace qordale::test
