#pragma once

#include <windows.h>

#include <utility>

namespace qordale {

// Owners of Win32 resources, each freeing its resource the one right way when it goes.
// All move and none copy. A holder may hold nothing (the creating call failed), and then
// frees nothing.

// A kernel handle. Both INVALID_HANDLE_VALUE (what CreateFileW fails with) and null (what
// most other calls fail with) mean none.
class ScopedHandle {
  public:
    explicit ScopedHandle(HANDLE handle = nullptr) : handle_(handle) {}
    ~ScopedHandle() {
        if (Valid())
            CloseHandle(handle_);
    }
    ScopedHandle(ScopedHandle&& other) noexcept : handle_(other.Release()) {}
    ScopedHandle& operator=(ScopedHandle&& other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }

    bool Valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }
    HANDLE Release() { return std::exchange(handle_, nullptr); }
    // Closes now and reports the outcome: a deferred write error can surface here.
    bool Close() {
        const HANDLE handle = Release();
        return handle != nullptr && handle != INVALID_HANDLE_VALUE && CloseHandle(handle) != 0;
    }

  private:
    HANDLE handle_;
};

// A GDI object of our own making (a font, bitmap, brush, pen or region), deleted when the
// holder goes. It must not be selected into a DC by then: a ScopedSelect declared after
// this holder puts the DC's own object back first.
template <typename Object>
class ScopedGdiObject {
  public:
    explicit ScopedGdiObject(Object object = nullptr) : object_(object) {}
    ~ScopedGdiObject() {
        if (object_)
            DeleteObject(object_);
    }
    ScopedGdiObject(ScopedGdiObject&& other) noexcept : object_(std::exchange(other.object_, {})) {}
    ScopedGdiObject& operator=(ScopedGdiObject&& other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    Object Get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

  private:
    Object object_;
};

using ScopedFont = ScopedGdiObject<HFONT>;
using ScopedBitmap = ScopedGdiObject<HBITMAP>;
using ScopedRegion = ScopedGdiObject<HRGN>;

// An object selected into a DC for the holder's life; the DC's earlier object goes back in
// when the holder goes. A null DC or object selects nothing.
class ScopedSelect {
  public:
    ScopedSelect(HDC dc, HGDIOBJ object)
        : dc_(dc), old_(dc && object ? SelectObject(dc, object) : nullptr) {}
    ~ScopedSelect() {
        if (old_ && old_ != HGDI_ERROR)
            SelectObject(dc_, old_);
    }
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;

  private:
    HDC dc_;
    HGDIOBJ old_;
};

// A window's DC (or the screen's, for a null window) from GetDC, or with `wholeWindow`
// from GetWindowDC, released when the holder goes.
class ScopedGetDC {
  public:
    explicit ScopedGetDC(HWND window, bool wholeWindow = false)
        : window_(window), dc_(wholeWindow ? GetWindowDC(window) : GetDC(window)) {}
    ~ScopedGetDC() {
        if (dc_)
            ReleaseDC(window_, dc_);
    }
    ScopedGetDC(const ScopedGetDC&) = delete;
    ScopedGetDC& operator=(const ScopedGetDC&) = delete;

    HDC Get() const { return dc_; }

  private:
    HWND window_;
    HDC dc_;
};

// A memory DC from CreateCompatibleDC, deleted when the holder goes.
class ScopedMemoryDC {
  public:
    explicit ScopedMemoryDC(HDC compatibleWith) : dc_(CreateCompatibleDC(compatibleWith)) {}
    ~ScopedMemoryDC() {
        if (dc_)
            DeleteDC(dc_);
    }
    ScopedMemoryDC(const ScopedMemoryDC&) = delete;
    ScopedMemoryDC& operator=(const ScopedMemoryDC&) = delete;

    HDC Get() const { return dc_; }

  private:
    HDC dc_;
};

// BeginPaint to EndPaint: the window's update region is validated when the holder goes,
// whatever happened between, or the window would be sent WM_PAINT without end.
class ScopedPaint {
  public:
    explicit ScopedPaint(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    ~ScopedPaint() { EndPaint(window_, &paint_); }
    ScopedPaint(const ScopedPaint&) = delete;
    ScopedPaint& operator=(const ScopedPaint&) = delete;

    HDC Get() const { return dc_; }

  private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// A menu or an accelerator table of our own making, destroyed when the holder goes. A menu
// given to a window or put into another menu belongs to that one instead: Release it.
template <typename Handle, BOOL(WINAPI* Destroy)(Handle)>
class ScopedUserObject {
  public:
    explicit ScopedUserObject(Handle handle = nullptr) : handle_(handle) {}
    ~ScopedUserObject() {
        if (handle_)
            Destroy(handle_);
    }
    ScopedUserObject(ScopedUserObject&& other) noexcept
        : handle_(std::exchange(other.handle_, nullptr)) {}
    ScopedUserObject& operator=(ScopedUserObject&& other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }

    Handle Get() const { return handle_; }
    Handle Release() { return std::exchange(handle_, nullptr); }

  private:
    Handle handle_;
};

using ScopedMenu = ScopedUserObject<HMENU, DestroyMenu>;
using ScopedAccelerators = ScopedUserObject<HACCEL, DestroyAcceleratorTable>;

}  // namespace qordale
