/*
 * Clicks the About button of a real main window and checks the window that opens against fixed
 * positions, sizes and texts. The click does not return while the About window is open, so a
 * driver on another thread finds that window, records what it sees in an AboutSeen and asks it to
 * close. The tests read the record after the driver's block has ended. Child windows are matched
 * to the expected layout by index, so their enumeration order is tested too.
 */
#include <gtest/gtest.h>

#include "UiHarness.h"

namespace qordale {
namespace {

using test::Caption;
using test::MainWindowTest;

struct AboutSeen {
    bool found = false;
    // Sampled while the About window is open; a modal window keeps its owner disabled for just
    // that time.
    bool ownerDisabled = false;
    std::wstring caption;
    RECT outer{};
    struct Control {
        std::wstring className;
        RECT rect;
        std::wstring text;
        bool tabStop;
    };
    std::vector<Control> controls;
};

// Appends one child to the AboutSeen passed through param. The rectangle is relative to the
// parent, so the expected layout does not depend on where the window stands. Returning TRUE keeps
// the enumeration going; FALSE would end it after the first child.
BOOL CALLBACK CollectChild(HWND child, LPARAM param) {
    auto* seen = reinterpret_cast<AboutSeen*>(param);
    wchar_t cls[32];
    GetClassNameW(child, cls, 32);
    seen->controls.push_back({cls, test::RectInParent(child), Caption(child),
                              (GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) != 0});
    return TRUE;
}

// Clicks the About button and, from another thread, looks at the window it opens and
// closes it as the user would.
AboutSeen OpenAndCloseAbout(HWND main, HWND aboutButton) {
    AboutSeen seen;
    {
        test::ModalDriver driver([&] {
            HWND about = test::WaitForWindow(main, L"QordaleAbout");
            if (!about)
                return;
            seen.found = true;
            seen.ownerDisabled = !IsWindowEnabled(main);
            seen.caption = Caption(about);
            GetWindowRect(about, &seen.outer);
            EnumChildWindows(about, CollectChild, reinterpret_cast<LPARAM>(&seen));
            // Posted, not sent, so the driver does not wait for the window to handle the close.
            PostMessageW(about, WM_CLOSE, 0, 0);
        });
        // SendMessageW returns once the click is handled, which includes the About window's whole
        // life. The driver must therefore exist before this call.
        SendMessageW(aboutButton, BM_CLICK, 0, 0);
    }
    return seen;
}

TEST_F(MainWindowTest, AboutButtonShowsTheAboutWindowModally) {
    const AboutSeen seen = OpenAndCloseAbout(window.Window(), Control(按钮8));
    ASSERT_TRUE(seen.found);
    EXPECT_TRUE(seen.ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(window.Window()));
    EXPECT_EQ(seen.caption, L"关于");
    EXPECT_EQ(seen.outer.left, 50);
    EXPECT_EQ(seen.outer.top, 50);
    EXPECT_EQ(seen.outer.right - seen.outer.left, 331);
    EXPECT_EQ(seen.outer.bottom - seen.outer.top, 335);

    // Each rectangle is written as left, top, left + width, top + height: the first spans 57 to
    // 281 across and 15 to 71 down. A null text leaves the comparison to the line checks below,
    // while an empty string demands an empty caption.
    const struct {
        RECT rect;
        const wchar_t* text;
    } design[] = {
        {{57, 15, 57 + 224, 15 + 56},
         L"    本提示仅示在您第一次使用显示\r\n如以后查阅本提示请在程序上点击 关于"},
        {{0, 80, 320, 80 + 56},
         L"注意：在使用本程序时请确认您使用的是视易加歌的搜歌文件，并且采用的是8位编码。"
         L"否则可能将不能正常使用！"},
        {{0, 136, 320, 136 + 104}, nullptr},
        {{280, 246, 280 + 41, 246 + 54}, L""},
        {{3, 280, 3 + 216, 280 + 24}, L"晨音工作室 www.example.org"},
    };
    // Fatal on a mismatch, because the code below indexes five controls without further checks.
    ASSERT_EQ(seen.controls.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(EqualRect(&seen.controls[i].rect, &design[i].rect));
        if (design[i].text) {
            EXPECT_EQ(seen.controls[i].text, design[i].text);
        }
        EXPECT_FALSE(seen.controls[i].tabStop);
    }
    // The disclaimer: eight lines, the fixed ones exactly, line 3 naming the language.
    const std::wstring& disclaimer = seen.controls[2].text;
    std::vector<std::wstring> lines;
    // Splits at each CR LF, so seven breaks give eight lines and a break at the very end would add
    // an empty ninth. For the last line end is npos, and substr cuts the oversized length to what
    // is left.
    for (size_t start = 0;;) {
        const size_t end = disclaimer.find(L"\r\n", start);
        lines.push_back(disclaimer.substr(start, end - start));
        if (end == std::wstring::npos)
            break;
        start = end + 2;
    }
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], L"免责声明：如在使用本程序时出现任何问题与作者无关");
    EXPECT_EQ(lines[1], L"");
    EXPECT_NE(lines[2].find(L"C++"), std::wstring::npos);
    EXPECT_NE(lines[2].find(L"杀毒软件"), std::wstring::npos);
    EXPECT_EQ(lines[3], L"     作者声明本程序未添加任何恶意脚本与病毒");
    EXPECT_EQ(lines[4], L"");
    EXPECT_EQ(lines[5], L"支持操作系统：");
    EXPECT_EQ(lines[6], L"Windows 98    Windows 2000  Windows 2003");
    EXPECT_EQ(lines[7], L"Windows 2008  Windows XP    Windows 7");
}

TEST_F(MainWindowTest, AboutCanBeOpenedAgainAndAgain) {
    for (int i = 0; i < 3; ++i) {
        const AboutSeen seen = OpenAndCloseAbout(window.Window(), Control(按钮8));
        EXPECT_TRUE(seen.found) << i;
        EXPECT_TRUE(seen.ownerDisabled) << i;
        EXPECT_EQ(seen.controls.size(), 5u) << i;
    }
    EXPECT_TRUE(IsWindowEnabled(window.Window()));
}

}  // namespace
}  // namespace qordale
