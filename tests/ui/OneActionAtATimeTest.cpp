#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "FindHandlers.h"
#include "FindSongsWindow.h"
#include "SongFileFixture.h"
#include "TextView.h"
#include "UserInput.h"

namespace qordale {
namespace {

using test::SongFileTest;

constexpr int kSongs = 200000;

std::string CodesOf(int first, int count) {
    std::string codes;
    for (int i = 0; i < count; ++i) codes += std::to_string(20000000 + first + i) + "\r\n";
    return codes;
}

// A real press of a designed button, through the input queue as the mouse gives it.
void PressButton(HWND button) {
    RECT client;
    GetClientRect(button, &client);
    test::ClickAt(button, {client.right / 2, client.bottom / 2});
}

class OneActionAtATime : public SongFileTest {
  protected:
    void SetUp() override {
        SongFileTest::SetUp();
        Load(test::Records(kSongs));
        Analyze();
        Click(选择框1);
        ASSERT_EQ(window.Model().songs.CheckedCount(), kSongs);
    }

    // Answers every save dialog that comes within a few seconds of the presses, each with a
    // file of its own, and returns the files written.
    std::vector<std::wstring> PressAndAnswer(const std::vector<HWND>& presses) {
        std::vector<std::wstring> answered;
        std::atomic<bool> done{false};
        std::thread presser([&] {
            Sleep(200);
            for (HWND button : presses) {
                PressButton(button);
                Sleep(25);
            }
        });
        std::thread answerer([&] {
            const DWORD start = GetTickCount();
            while (GetTickCount() - start < 6000) {
                HWND dialog =
                    test::FindTopWindow(GetCurrentProcessId(), window.Window(), L"#32770");
                if (dialog && !GetDlgItem(dialog, 0xFFFF)) {
                    const std::wstring path =
                        folder.File(L"codes" + std::to_wstring(answered.size() + 1) + L".txt");
                    answered.push_back(path);
                    test::AnswerFileDialog(window.Window(), path);
                    while (IsWindow(dialog)) Sleep(5);
                }
                Sleep(5);
            }
            done = true;
        });
        test::PumpProgramUntil(
            window, [&] { return done.load(); }, 30000);
        presser.join();
        answerer.join();
        return answered;
    }
};

TEST_F(OneActionAtATime, ADoubleClickOnTheCodeExportWritesOneFileOfEveryCheckedCode) {
    HWND exportButton = Control(按钮3);
    const std::vector<std::wstring> files =
        PressAndAnswer({exportButton, exportButton, Control(按钮1), Control(选择框1)});
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(test::ReadFileBytes(files[0]) == CodesOf(1, kSongs))
        << "the file has " << test::ReadFileBytes(files[0]).size() / 10 << " lines";
    // Neither the Analyze nor the 全选 pressed during the export ran later.
    EXPECT_EQ(window.Model().songs.CheckedCount(), kSongs);
    EXPECT_EQ(SendMessageW(Control(选择框1), BM_GETCHECK, 0, 0), BST_CHECKED);
}

// 按钮5 and 按钮7 are disabled by design; clicks reach them only as messages.
TEST_F(OneActionAtATime, ThreeClicksQueuedOnCollectingAddTheCodesOnce) {
    for (int i = 0; i < 3; ++i) PostMessageW(Control(按钮5), BM_CLICK, 0, 0);
    test::PumpProgramUntil(
        window, [] { return false; }, 500);
    EXPECT_TRUE(window.CodeBuffer().Bytes() == CodesOf(1, kSongs))
        << "the buffer has " << window.CodeBuffer().Bytes().size() / 10 << " lines";
}

TEST_F(OneActionAtATime, AClickWaitingWhenACollectionStartsDoesNotChangeTheRowsUnderIt) {
    // Waiting in the queue when the walk starts, the click reaches the check box at the
    // walk's first pause; it is not run, then or later.
    PostMessageW(Control(选择框1), BM_CLICK, 0, 0);
    Click(按钮7);
    test::PumpProgramUntil(
        window, [] { return false; }, 300);
    EXPECT_EQ(window.Model().songs.CheckedCount(), kSongs);
    EXPECT_EQ(SendMessageW(Control(选择框1), BM_GETCHECK, 0, 0), BST_CHECKED);
    // Five cells of every song, each ending its line.
    const std::string details(window.DetailBuffer().Bytes());
    EXPECT_EQ(std::count(details.begin(), details.end(), '\n'), 5 * kSongs);
}

class PressesDuringAnAction : public SongFileTest {};

// An Analyze of a million songs holds the thread without handling events, so a press made
// meanwhile waits in the queue until it is over; it is then dropped, not run late.
TEST_F(PressesDuringAnAction, APressMadeDuringAnAnalyzeIsDroppedAndOneAfterItRuns) {
    constexpr int kMany = 1000000;
    Load(test::Records(kMany));
    HWND checkAll = Control(选择框1);
    std::atomic<bool> analyzing{false};
    std::thread presser([&] {
        while (!analyzing) Sleep(1);
        Sleep(15);
        PressButton(checkAll);
    });
    analyzing = true;
    const DWORD start = GetTickCount();
    Analyze();
    const DWORD took = GetTickCount() - start;
    presser.join();
    ASSERT_GT(took, 40u) << "the Analyze was over before the press";
    test::PumpProgramUntil(
        window, [] { return false; }, 300);
    EXPECT_EQ(window.Model().songs.CheckedCount(), 0);
    EXPECT_EQ(SendMessageW(checkAll, BM_GETCHECK, 0, 0), BST_UNCHECKED);

    PressButton(checkAll);
    test::PumpProgramUntil(
        window, [&] { return window.Model().songs.CheckedCount() == kMany; }, 5000);
    EXPECT_EQ(window.Model().songs.CheckedCount(), kMany);
}

// Typing in the find window during a walk is not lost: the list follows the text once the
// walk is over, and the walk collects every checked song. Up to 100,000 songs the find
// follows every key at once, so the text changes while the walk runs.
TEST_F(PressesDuringAnAction, TextTypedIntoTheFindWindowDuringACollectionIsFoundAfterIt) {
    constexpr int kFew = 100000;
    Load(test::Records(kFew));
    Analyze();
    Click(选择框1);
    window.RunAction(OpenFindWindow);
    HWND text = GetDlgItem(window.Find().Window(), 查找文本);
    ASSERT_TRUE(text);
    // A value chosen in the language list, told of by a posted message, and the text: both
    // come during the walk, and neither may take the other's place.
    HWND languages = GetDlgItem(window.Find().Window(), 语种列表);
    ASSERT_TRUE(languages);
    ListView_SetItemState(languages, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    for (const wchar_t ch : std::wstring(L"20000005")) PostMessageW(text, WM_CHAR, ch, 0);
    Click(按钮5);
    EXPECT_TRUE(window.CodeBuffer().Bytes() == CodesOf(1, kFew))
        << "the buffer has " << window.CodeBuffer().Bytes().size() / 10 << " lines";
    test::PumpProgramUntil(window, [&] { return window.Model().shown.Count() == 1; }, 3000);
    EXPECT_EQ(window.Model().shown.Count(), 1);
    EXPECT_EQ(test::Caption(Control(标签4)), L"1");
    EXPECT_FALSE(window.Model().shown.Narrowed().Empty()) << "the chosen language was lost";
}

}  // namespace
}  // namespace qordale
