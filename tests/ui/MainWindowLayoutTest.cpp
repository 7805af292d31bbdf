#include <gtest/gtest.h>

#include "MainWindow.h"
#include "UiHarness.h"

namespace qordale {
namespace {

TEST(MainWindowLayout, WindowHasItsCaptionPlaceAndFixedSize) {
    MainWindow window;
    ASSERT_TRUE(window.Create(GetModuleHandleW(nullptr)));
    EXPECT_EQ(test::Caption(window.Window()), L"QordaleV1.0");
    RECT outer;
    GetWindowRect(window.Window(), &outer);
    EXPECT_EQ(outer.left, 50);
    EXPECT_EQ(outer.top, 50);
    EXPECT_EQ(outer.right - outer.left, 602);
    EXPECT_EQ(outer.bottom - outer.top, 626);
    const LONG style = GetWindowLongW(window.Window(), GWL_STYLE);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
}

}  // namespace
}  // namespace qordale
