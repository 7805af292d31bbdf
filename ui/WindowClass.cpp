/*
 * Turns a WindowClass description into a WNDCLASSEXW and registers it, counting a name already
 * registered as success.
 */
#include "WindowClass.h"

namespace qordale {

bool RegisterWindowClass(HINSTANCE instance, const WindowClass& windowClass) {
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.style = windowClass.style;
    cls.lpfnWndProc = windowClass.procedure;
    cls.hInstance = instance;
    cls.hCursor = LoadCursorW(nullptr, windowClass.cursor);
    // The + 1 keeps colour index 0 distinct from a null brush; with null, the window must paint
    // its own background.
    if (windowClass.dialogBackground)
        cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    if (windowClass.programIcon) {
        cls.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kProgramIconId));
        cls.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kProgramIconId),
                                                    IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                    GetSystemMetrics(SM_CYSMICON), 0));
    }
    cls.lpszClassName = windowClass.name;
    // The error code is read only after a failure, when the atom is 0.
    return RegisterClassExW(&cls) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace qordale
