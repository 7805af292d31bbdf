/*
 * Builds keyboard and mouse events and injects them with SendInput. A click or key chord is
 * assembled as one array, with held keys pressed before the inner events and released after them.
 * SendInput only queues the events, so callers must pump messages before looking for an effect.
 */
#include "UserInput.h"

#include <iterator>
#include <vector>

namespace qordale::test {

namespace {

INPUT Key(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

INPUT Mouse(POINT screen, DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute mouse coordinates run from 0 to 65535 across the primary screen. On a 1920-pixel
    // width, x 0 maps to 0 and x 1919 to 65535.
    input.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | flags;
    return input;
}

// Downs in order, then `between`, then ups in reverse.
void SendAround(std::initializer_list<WORD> keys, const std::vector<INPUT>& between) {
    std::vector<INPUT> input;
    for (WORD key : keys) input.push_back(Key(key, false));
    input.insert(input.end(), between.begin(), between.end());
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
        input.push_back(Key(*key, true));
    // One call for the whole array keeps other input from slipping between its events.
    SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT));
}

}  // namespace

void ClickAt(HWND window, POINT client, MouseButton button, std::initializer_list<WORD> held) {
    POINT screen = client;
    ClientToScreen(window, &screen);
    const bool left = button == MouseButton::kLeft;
    // The pointer moves first with no button flag, so it is already over the target when the press
    // comes.
    SendAround(
        held, {Mouse(screen, 0), Mouse(screen, left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN),
               Mouse(screen, left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP)});
}

void SendMouse(DWORD flags, POINT screen) {
    INPUT input = Mouse(screen, flags);
    SendInput(1, &input, sizeof input);
}

void PressKeys(std::initializer_list<WORD> keys) {
    SendAround(keys, {});
}

}  // namespace qordale::test
