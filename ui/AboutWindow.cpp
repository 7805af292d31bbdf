#include "AboutWindow.h"

#include "AboutLayout.h"
#include "JpegPicture.h"
#include "UiFont.h"
#include "WindowClass.h"

namespace qordale {

extern const unsigned char kAboutPicture[];
extern const std::size_t kAboutPictureSize;

namespace {

constexpr wchar_t kAboutClass[] = L"QordaleAbout";

struct AboutState {
    UiFont font;
    JpegPicture picture{kAboutPicture, kAboutPictureSize};
};

AboutState* StateOf(HWND window) {
    return reinterpret_cast<AboutState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT CALLBACK AboutProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            auto* state = new AboutState{CreateUiFont()};
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
            CreateControls(window, AboutLayout(), state->font.font);
            return 0;
        }
        case WM_CTLCOLORSTATIC:
            return ColourStatic(AboutLayout(), reinterpret_cast<HDC>(wParam),
                                reinterpret_cast<HWND>(lParam));
        case WM_DRAWITEM: {
            auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            if (draw->CtlID != 图片框1)
                break;
            FillRect(draw->hDC, &draw->rcItem, GetSysColorBrush(COLOR_BTNFACE));
            StateOf(window)->picture.Draw(draw->hDC, draw->rcItem);
            return TRUE;
        }
        case WM_CLOSE:
            // The owner must be enabled before this window goes, or Windows hands the
            // activation to some other program.
            EnableWindow(GetWindow(window, GW_OWNER), TRUE);
            DestroyWindow(window);
            return 0;
        case WM_NCDESTROY: {
            AboutState* state = StateOf(window);
            if (state) {
                DestroyUiFont(state->font);
                delete state;
            }
            break;
        }
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void RegisterAboutWindow(HINSTANCE instance) {
    RegisterWindowClass(instance, {.name = kAboutClass,
                                   .procedure = AboutProc,
                                   .dialogBackground = true,
                                   .programIcon = true});
}

void ShowAboutModal(HWND owner) {
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE));
    HWND about = CreateWindowExW(0, kAboutClass, kAboutWindow.caption, kFixedFrameStyle,
                                 kAboutWindow.left, kAboutWindow.top, kAboutWindow.width,
                                 kAboutWindow.height, owner, nullptr, instance, nullptr);
    if (!about)
        return;
    EnableWindow(owner, FALSE);
    ShowWindow(about, SW_SHOW);
    MSG msg;
    bool quit = false;
    int quitCode = 0;
    while (IsWindow(about)) {
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
            quit = true;
            quitCode = static_cast<int>(msg.wParam);
            break;
        }
        if (!IsDialogMessageW(about, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    EnableWindow(owner, TRUE);
    if (IsWindow(about))
        DestroyWindow(about);
    SetActiveWindow(owner);
    if (quit)
        PostQuitMessage(quitCode);
}

}  // namespace qordale
