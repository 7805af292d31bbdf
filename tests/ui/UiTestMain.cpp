/*
 * Runs the GoogleTest tests from a wide-character entry point, with the main window's class
 * registered once before the first test.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "MainWindow.h"

namespace {
class RegisterWindowClasses : public testing::Environment {
  public:
    void SetUp() override { ASSERT_TRUE(qordale::MainWindow::Register(GetModuleHandleW(nullptr))); }
};
}  // namespace

int wmain(int argc, wchar_t** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new RegisterWindowClasses);
    return RUN_ALL_TESTS();
}
