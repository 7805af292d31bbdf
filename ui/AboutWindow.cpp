/*
 * Creates a modal window from a table of controls, plus one picture that it paints itself.
 * RegisterAboutWindow has to succeed before ShowAboutModal can work, because the window is created
 * by class name. ShowAboutModal then disables the owner and runs its own message loop, while
 * AboutBox::OnMessage answers what the window receives. Closing destroys the window, and that is
 * what ends the loop.
 */
#include "AboutWindow.h"

#include "AboutLayout.h"
#include "JpegPicture.h"
#include "UiFont.h"
#include "WindowBinding.h"
#include "WindowClass.h"

namespace qordale {

extern const unsigned char kAboutPicture[];
extern const std::size_t kAboutPictureSize;

namespace {

constexpr wchar_t kAboutClass[] = L"QordaleAbout";

class AboutBox {
  public:
    explicit AboutBox(HWND window) : window_(window) {}

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
            case WM_CREATE:
                // Returning -1 makes CreateWindowExW destroy the window and give null, so
                // ShowAboutModal reports false.
                return CreateControls(window_, AboutLayout(), font_.Get()) ? 0 : -1;
            case WM_CTLCOLORSTATIC:
                return ColourStatic(AboutLayout(), reinterpret_cast<HDC>(wParam),
                                    reinterpret_cast<HWND>(lParam));
            case WM_DRAWITEM: {
                auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
                if (draw->CtlID != 图片框1)
                    break;
                // The face colour goes down first, so any part the picture leaves uncovered
                // matches the window around it.
                FillRect(draw->hDC, &draw->rcItem, GetSysColorBrush(COLOR_BTNFACE));
                picture_.Draw(draw->hDC, draw->rcItem);
                return TRUE;
            }
            case WM_CLOSE:
                // The owner must be enabled before this window goes, or Windows hands the
                // activation to some other program.
                EnableWindow(GetWindow(window_, GW_OWNER), TRUE);
                DestroyWindow(window_);
                return 0;
            default:
                break;
        }
        return DefWindowProcW(window_, message, wParam, lParam);
    }

  private:
    HWND window_;
    // The controls borrow this font through WM_SETFONT without owning it, so it must live as long
    // as they do.
    UiFont font_ = CreateUiFont();
    JpegPicture picture_{kAboutPicture, kAboutPictureSize};
};

}  // namespace

bool RegisterAboutWindow(HINSTANCE instance) {
    return RegisterWindowClass(instance, {.name = kAboutClass,
                                          .procedure = WindowBinding<AboutBox>::OwnedProc,
                                          .dialogBackground = true,
                                          .programIcon = true});
}

bool ShowAboutModal(HWND owner) {
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE));
    HWND about = CreateWindowExW(0, kAboutClass, kAboutWindow.caption, kFixedFrameStyle,
                                 kAboutWindow.left, kAboutWindow.top, kAboutWindow.width,
                                 kAboutWindow.height, owner, nullptr, instance, nullptr);
    if (!about)
        return false;
    EnableWindow(owner, FALSE);
    ShowWindow(about, SW_SHOW);
    MSG msg;
    bool quit = false;
    int quitCode = 0;
    // WM_CLOSE destroys the window inside the dispatch below, and this test then ends the loop.
    while (IsWindow(about)) {
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
            quit = true;
            quitCode = static_cast<int>(msg.wParam);
            break;
        }
        // This handles Tab and similar keys; a message it has processed must not be dispatched a
        // second time.
        if (!IsDialogMessageW(about, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    EnableWindow(owner, TRUE);
    if (IsWindow(about))
        DestroyWindow(about);
    SetActiveWindow(owner);
    // A WM_QUIT read by the loop above is gone from the queue, so it is posted again with its code
    // for the outer loop.
    if (quit)
        PostQuitMessage(quitCode);
    return true;
}

}  // namespace qordale
