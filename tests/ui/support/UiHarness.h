#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "MainWindow.h"

namespace qordale::test {

std::wstring Caption(HWND window);
// The control of `window` (at any depth, inside group boxes too) with the given id.
HWND FindControl(HWND window, int id);
RECT RectInParent(HWND control);

// Dispatches this thread's pending messages until `done` holds; false on time-out.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000);
void PumpPending();
// The same, with each message going first where the program's own loop sends it (its keys,
// Tab and Esc in its windows).
bool PumpProgramUntil(MainWindow& window, const std::function<bool()>& done,
                      DWORD timeoutMs = 10000);

// A visible top-level window of `process` with this class, owned by `owner` unless that is
// null; with `messageBox`, only a #32770 that holds a message box's text (static 0xFFFF).
HWND FindTopWindow(DWORD process, HWND owner, const wchar_t* className, bool messageBox = false);

// Waits (on any thread) for a visible top-level window of `className` owned by `owner`
// (or, with `owner` null, of this process); null on time-out.
HWND WaitForWindow(HWND owner, const wchar_t* className, DWORD timeoutMs = 10000);

// What a message box showed.
struct MessageBoxSeen {
    std::wstring title;
    std::wstring text;
};

// Runs `act` on a thread of its own while the test thread is blocked in a modal loop
// (a dialog, a message box, the About window); the action must end that loop.
class ModalDriver {
  public:
    explicit ModalDriver(std::function<void()> act) : thread_(std::move(act)) {}
    ~ModalDriver() { thread_.join(); }
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

  private:
    std::thread thread_;
};

// Answers the next file dialog of `owner` with `path` (or cancels it with an empty path),
// and confirms the overwrite question if one comes.
// `timeoutMs` bounds the wait for the dialog, which comes late after a long write.
void AnswerFileDialog(HWND owner, const std::wstring& path, DWORD timeoutMs = 10000);
// The same for a save dialog whose type list has the entry `type` (0 the first) picked first.
void AnswerSaveDialog(HWND owner, const std::wstring& path, int type, DWORD timeoutMs = 10000);

// Reads the next message box of `owner` and dismisses it.
MessageBoxSeen DismissMessageBox(HWND owner);

// Runs `act` on this thread while another reads and dismisses each message box of `owner`
// that comes meanwhile; returns them in order (none when none came).
std::vector<MessageBoxSeen> MessagesDuring(HWND owner, const std::function<void()>& act);

// A main window created and shown for one test, with the preset content of a fresh start.
class MainWindowTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    HWND Control(int id) const { return FindControl(window.Window(), id); }
    void Click(int id);       // a real click on a button or the check box, run to completion
    void StartClick(int id);  // the same click, returning once its handler has
    // Marks table rows (1 checks, 0 clears) through the model, as the list's menu does.
    void MarkRows(std::vector<int> rows, int mark) { window.Model().MarkRows(rows, mark); }

    MainWindow window;
};

// A folder of the test's own under the temp folder, removed with what it holds.
class TempFolder {
  public:
    explicit TempFolder(const std::wstring& leaf = L"");
    ~TempFolder();
    const std::wstring& Path() const { return path_; }
    std::wstring File(const std::wstring& name) const { return path_ + L"\\" + name; }

  private:
    std::wstring root_;
    std::wstring path_;
};

// The UTF-8 form of a text, for files saved as editors save them.
std::string Utf8(const std::wstring& wide);

std::string ReadFileBytes(const std::wstring& path);
void WriteFileBytes(const std::wstring& path, const std::string& bytes);
bool FileExists(const std::wstring& path);
// A sparse file of `size` bytes: its size is what counts, and nothing is written.
void WriteSparseFile(const std::wstring& path, std::uint64_t size);

// The Windows form of a path that CMake may give in its Unix form (wine maps / to Z:).
std::wstring WindowsPath(const char* unixPath);

}  // namespace qordale::test
