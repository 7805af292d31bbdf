#pragma once

#include <windows.h>

namespace qordale {

// How each window of the program's own classes reaches the object that runs it: bound at
// WM_NCCREATE, the first message that carries the window, kept in GWLP_USERDATA and unbound
// at WM_NCDESTROY, the last one. The object answers with
//     LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
// and passes what it does not handle to DefWindowProcW (WM_NCCREATE included).
//
// No exception leaves the window procedure. A message whose handling throws is refused:
// WM_NCCREATE and WM_CREATE fail the creation (CreateWindowExW then returns null), any
// other message answers 0, as an edit box fails a WM_SETTEXT it has no memory for.
template <typename T>
class WindowBinding {
  public:
    // For a class whose windows each make their own T(HWND) and delete it at the end.
    static LRESULT CALLBACK OwnedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        try {
            if (message == WM_NCCREATE)
                Bind(window, new T(window));
            return Dispatch(window, message, wParam, lParam, [](T* object) { delete object; });
        } catch (...) {
            return Refused(window, message);
        }
    }

    // For a class whose creator passes its T as CreateWindowExW's last parameter and keeps
    // owning it; the T is told of its window by Attach(HWND) and of its end by Detach().
    static LRESULT CALLBACK GivenProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        try {
            if (message == WM_NCCREATE) {
                auto* object =
                    static_cast<T*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
                if (!object)
                    return FALSE;
                object->Attach(window);
                Bind(window, object);
            }
            return Dispatch(window, message, wParam, lParam, [](T* object) { object->Detach(); });
        } catch (...) {
            return Refused(window, message);
        }
    }

    // The window's object; null before WM_NCCREATE, after WM_NCDESTROY and for a window
    // of another class.
    static T* From(HWND window) {
        return reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    }

  private:
    // Set once: under wine every SetWindowLongPtrW is a call to the wine server.
    static void Bind(HWND window, T* object) {
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
    }

    template <typename Unbind>
    static LRESULT Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                            Unbind unbind) {
        T* object = From(window);
        // Messages before WM_NCCREATE (WM_GETMINMAXINFO) and after a failed one.
        if (!object)
            return DefWindowProcW(window, message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            unbind(object);
            return DefWindowProcW(window, message, wParam, lParam);
        }
        return object->OnMessage(message, wParam, lParam);
    }

    static LRESULT Refused(HWND window, UINT message) {
        switch (message) {
            case WM_NCCREATE:
                return FALSE;  // WM_NCDESTROY follows and frees what was bound
            case WM_CREATE:
                return -1;
            case WM_PAINT:
                ValidateRect(window, nullptr);  // or the paints never stop
                return 0;
            default:
                return 0;
        }
    }
};

}  // namespace qordale
