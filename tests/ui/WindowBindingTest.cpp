#include <windows.h>

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "WindowBinding.h"
#include "WindowClass.h"

namespace qordale {
namespace {

constexpr UINT kAnswer = WM_APP;        // answered with 42
constexpr UINT kThrowing = WM_APP + 1;  // its handling throws

// An object run by the binding that counts its lives and throws where it is told to.
class Probe {
  public:
    static inline int alive = 0;
    static inline bool unmakeable = false;  // the constructor throws
    static inline UINT throwOn = WM_NULL;   // a message whose handling throws; WM_NULL: none

    explicit Probe(HWND window) : window_(window) {
        if (unmakeable)
            throw std::bad_alloc();
        ++alive;
    }
    ~Probe() { --alive; }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == throwOn || message == kThrowing)
            throw std::runtime_error("refused");
        if (message == kAnswer)
            return 42;
        return DefWindowProcW(window_, message, wParam, lParam);
    }

  private:
    HWND window_;
};

// An object its creator owns and hands to the window.
struct Given {
    HWND attached = nullptr;
    bool detached = false;
    void Attach(HWND window) { attached = window; }
    void Detach() { detached = true; }
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        return message == kAnswer ? 42 : DefWindowProcW(attached, message, wParam, lParam);
    }
};

constexpr wchar_t kProbeClass[] = L"QordaleTestProbe";
constexpr wchar_t kGivenClass[] = L"QordaleTestGiven";

class WindowBindingTest : public testing::Test {
  protected:
    void SetUp() override {
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        ASSERT_TRUE(RegisterWindowClass(
            instance, {.name = kProbeClass, .procedure = WindowBinding<Probe>::OwnedProc}));
        ASSERT_TRUE(RegisterWindowClass(
            instance, {.name = kGivenClass, .procedure = WindowBinding<Given>::GivenProc}));
        Probe::alive = 0;
        Probe::unmakeable = false;
        Probe::throwOn = WM_NULL;
    }
    static HWND Create(const wchar_t* className, void* param = nullptr) {
        return CreateWindowExW(0, className, L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                               GetModuleHandleW(nullptr), param);
    }
};

TEST_F(WindowBindingTest, EachWindowOwnsOneObjectForItsWholeLife) {
    HWND first = Create(kProbeClass);
    HWND second = Create(kProbeClass);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Probe::alive, 2);
    EXPECT_NE(WindowBinding<Probe>::From(first), WindowBinding<Probe>::From(second));
    EXPECT_EQ(SendMessageW(first, kAnswer, 0, 0), 42);
    DestroyWindow(first);
    EXPECT_EQ(Probe::alive, 1);
    DestroyWindow(second);
    EXPECT_EQ(Probe::alive, 0);
}

// Whatever step of the creation throws, CreateWindowExW fails and nothing is left over.
TEST_F(WindowBindingTest, AThrowDuringCreationFailsItCleanly) {
    const struct {
        const char* step;
        bool unmakeable;
        UINT throwOn;
    } steps[] = {
        {"the object is made", true, WM_NULL},
        {"WM_NCCREATE", false, WM_NCCREATE},
        {"WM_CREATE", false, WM_CREATE},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        Probe::unmakeable = step.unmakeable;
        Probe::throwOn = step.throwOn;
        EXPECT_EQ(Create(kProbeClass), nullptr);
        EXPECT_EQ(Probe::alive, 0);
    }
}

TEST_F(WindowBindingTest, AThrowingMessageIsRefusedAndTheWindowGoesOn) {
    HWND window = Create(kProbeClass);
    ASSERT_TRUE(window);
    EXPECT_EQ(SendMessageW(window, kThrowing, 0, 0), 0);
    EXPECT_EQ(SendMessageW(window, kAnswer, 0, 0), 42);

    // A paint that throws still validates the window, or the paints would never stop.
    Probe::throwOn = WM_PAINT;
    ShowWindow(window, SW_SHOWNA);
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
    Probe::throwOn = WM_NULL;
    DestroyWindow(window);
    EXPECT_EQ(Probe::alive, 0);
}

TEST_F(WindowBindingTest, AGivenObjectIsAttachedAndDetachedButNotOwned) {
    Given given;
    HWND window = Create(kGivenClass, &given);
    ASSERT_TRUE(window);
    EXPECT_EQ(given.attached, window);
    EXPECT_EQ(WindowBinding<Given>::From(window), &given);
    EXPECT_EQ(SendMessageW(window, kAnswer, 0, 0), 42);
    DestroyWindow(window);
    EXPECT_TRUE(given.detached);
    // Without an object to run it, such a window is not made.
    EXPECT_EQ(Create(kGivenClass), nullptr);
}

}  // namespace
}  // namespace qordale
