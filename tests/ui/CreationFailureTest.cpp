#include <windows.h>

#include <gtest/gtest.h>

#include "ControlTable.h"
#include "GradientBar.h"
#include "MainWindow.h"
#include "TextView.h"

namespace qordale {
namespace {

// A window class of the program that goes missing for one test, so that creating a window
// of it fails as it would for want of resources; registered again afterwards.
class MissingClass {
  public:
    MissingClass(const wchar_t* name, bool (*reregister)(HINSTANCE)) : reregister_(reregister) {
        unregistered_ = UnregisterClassW(name, GetModuleHandleW(nullptr)) != 0;
    }
    ~MissingClass() { reregister_(GetModuleHandleW(nullptr)); }
    MissingClass(const MissingClass&) = delete;
    MissingClass& operator=(const MissingClass&) = delete;
    bool Unregistered() const { return unregistered_; }

  private:
    bool (*reregister_)(HINSTANCE);
    bool unregistered_;
};

BOOL CALLBACK CountChild(HWND, LPARAM counter) {
    ++*reinterpret_cast<int*>(counter);
    return TRUE;
}

// Windows reports a class it cannot find as ERROR_CANNOT_FIND_WND_CLASS, wine as
// ERROR_CLASS_DOES_NOT_EXIST.
bool ClassNotFound(DWORD error) {
    return error == ERROR_CANNOT_FIND_WND_CLASS || error == ERROR_CLASS_DOES_NOT_EXIST;
}

int ChildCount(HWND window) {
    int count = 0;
    EnumChildWindows(window, CountChild, reinterpret_cast<LPARAM>(&count));
    return count;
}

// Creation stops at the control that cannot be made: nothing after it runs on a null
// handle, and the caller learns why.
TEST(CreationFailure, ATableStopsAtTheFirstControlThatCannotBeMade) {
    const MissingClass missing(kTextViewClass, TextView::Register);
    ASSERT_TRUE(missing.Unregistered());
    const ControlSpec table[] = {
        {1, L"标签", ControlKind::Label, 0, 0, 0, 40, 20, L"a", InitialState::Visible, false},
        {2, L"编辑框", ControlKind::TextView, 0, 0, 20, 40, 20, L"", InitialState::Visible, true},
        {3, L"按钮", ControlKind::Button, 0, 0, 40, 40, 20, L"b", InitialState::Visible, true},
    };
    HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(owner);
    EXPECT_FALSE(CreateControls(owner, table, nullptr).has_value());
    EXPECT_TRUE(ClassNotFound(GetLastError()));
    EXPECT_EQ(ChildCount(owner), 1);
    DestroyWindow(owner);
}

TEST(CreationFailure, TheMainWindowIsNotLeftWithAControlMissing) {
    const MissingClass missing(kGradientBarClass, RegisterGradientBar);
    ASSERT_TRUE(missing.Unregistered());
    MainWindow window;
    EXPECT_FALSE(window.Create(GetModuleHandleW(nullptr)));
    EXPECT_TRUE(ClassNotFound(GetLastError()));
    EXPECT_EQ(window.Window(), nullptr);
    EXPECT_EQ(FindWindowW(L"QordaleMain", nullptr), nullptr);
    // The window asked the loop to end as it went; this thread has none.
    MSG quit;
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

}  // namespace
}  // namespace qordale
