/*
 * Gives UI tests their window searches, message pumps, modal dialog answers, temp folders and file
 * helpers. A test thread that clicks can be caught in a modal loop, so the dialog functions are
 * written for a second thread, which polls for the window, fills it in and posts the closing
 * command. The pumps run on the window's own thread and poll a condition between messages.
 * MainWindowTest ties these together: it shows the window, clicks its controls, and clears the
 * queue after destroying it.
 */
#include "UiHarness.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "MessageLoop.h"
#include "WinText.h"
#include "WorkbookExport.h"

namespace qordale::test {

std::string Utf8(const std::wstring& wide) {
    // One UTF-16 unit needs at most three UTF-8 bytes, and a surrogate pair needs four for two
    // units, so this always fits. The resize then cuts the buffer to the length really written.
    std::string utf8(wide.size() * 3, '\0');
    utf8.resize(static_cast<std::size_t>(
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(),
                            static_cast<int>(utf8.size()), nullptr, nullptr)));
    return utf8;
}

std::wstring Caption(HWND window) {
    return GetWindowTextWide(window);
}

RECT RectInParent(HWND control) {
    RECT rect;
    GetWindowRect(control, &rect);
    // A RECT is laid out as two POINTs, so both corners are mapped in one call; the null source
    // window means screen coordinates.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void PumpPending() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (!done()) {
        // Unsigned subtraction keeps the elapsed time right even when the tick count wraps to
        // zero.
        if (GetTickCount() - start > timeoutMs)
            return false;
        PumpPending();
        // Wakes for new input or after 10 ms, because `done` may turn true through another thread
        // that sends no message.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

namespace {

struct ControlSearch {
    int id;
    HWND found;
};

// A static function: on i686 a lambda does not convert to the stdcall WNDENUMPROC.
BOOL CALLBACK MatchControlId(HWND child, LPARAM lParam) {
    auto* search = reinterpret_cast<ControlSearch*>(lParam);
    if (GetDlgCtrlID(child) != search->id)
        return TRUE;
    search->found = child;
    return FALSE;
}

}  // namespace

// EnumChildWindows also visits nested children. The callback stops it at the first match, and with
// no match the result stays null.
HWND FindControl(HWND window, int id) {
    ControlSearch search{id, nullptr};
    EnumChildWindows(window, MatchControlId, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool PumpProgramUntil(MainWindow& window, const std::function<bool()>& done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A message the program has taken is finished with; dispatching it as well would
            // handle the same key twice.
            if (TranslateProgramMessage(window, msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

namespace {

struct WindowQuery {
    DWORD process;
    HWND owner;
    const wchar_t* className;
    bool messageBox;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM param) {
    auto* query = reinterpret_cast<WindowQuery*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != query->process || !IsWindowVisible(window))
        return TRUE;
    // A null owner skips this test, so owned and unowned windows both match.
    if (query->owner && GetWindow(window, GW_OWNER) != query->owner)
        return TRUE;
    wchar_t name[64];
    GetClassNameW(window, name, 64);
    if (wcscmp(name, query->className) != 0 || (query->messageBox && !GetDlgItem(window, 0xFFFF)))
        return TRUE;
    query->found = window;
    return FALSE;
}

// Finds the edit field that takes the file name. It may sit directly in the combo 0x47C or one
// level deeper, inside an inner ComboBox; without either, the plain edit control 0x480 is used.
HWND FileNameBox(HWND dialog) {
    if (HWND combo = GetDlgItem(dialog, 0x47C)) {
        if (HWND edit = FindWindowExW(combo, nullptr, L"Edit", nullptr))
            return edit;
        if (HWND inner = FindWindowExW(combo, nullptr, L"ComboBox", nullptr)) {
            if (HWND edit = FindWindowExW(inner, nullptr, L"Edit", nullptr))
                return edit;
        }
    }
    return GetDlgItem(dialog, 0x480);  // edt1 of the older dialog
}

}  // namespace

HWND FindTopWindow(DWORD process, HWND owner, const wchar_t* className, bool messageBox) {
    WindowQuery query{process, owner, className, messageBox, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&query));
    return query.found;
}

HWND WaitForWindow(HWND owner, const wchar_t* className, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (HWND found = FindTopWindow(GetCurrentProcessId(), owner, className))
            return found;
        if (GetTickCount() - start > timeoutMs)
            return nullptr;
        // Sleeps without pumping messages, so on the thread that has to create the window this
        // would only run into the time-out.
        Sleep(10);
    }
}

void AnswerFileDialog(HWND owner, const std::wstring& path, DWORD timeoutMs) {
    // Type -1 is below the first entry, 0, so the dialog's type list is left alone.
    AnswerSaveDialog(owner, path, -1, timeoutMs);
}

void AnswerSaveDialog(HWND owner, const std::wstring& path, int type, DWORD timeoutMs) {
    HWND dialog = WaitForWindow(owner, L"#32770", timeoutMs);
    if (!dialog)
        return;
    if (path.empty()) {
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    if (type >= 0) {
        // As a pick in the list does: the dialog takes the type at CBN_SELENDOK.
        HWND types = GetDlgItem(dialog, 0x470);  // cmb1
        // CB_SETCURSEL changes the selection without notifying the parent, so the notifications
        // are sent by hand below.
        SendMessageW(types, CB_SETCURSEL, static_cast<WPARAM>(type), 0);
        for (const WORD code : {CBN_SELENDOK, CBN_SELCHANGE}) {
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(0x470, code),
                         reinterpret_cast<LPARAM>(types));
        }
    }
    SendMessageW(FileNameBox(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    // Posted, not sent: a sent IDOK could return only after the overwrite question was answered,
    // and this thread is the one that answers it.
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    // An existing file brings a Yes/No question owned by the dialog; say yes.
    const DWORD start = GetTickCount();
    // Ends as soon as the dialog is gone, which is the usual case when no question comes, or after
    // 10 seconds.
    while (IsWindow(dialog) && GetTickCount() - start < 10000) {
        HWND question = FindTopWindow(GetCurrentProcessId(), dialog, L"#32770");
        if (question && GetDlgItem(question, IDYES)) {
            PostMessageW(question, WM_COMMAND, IDYES, 0);
            return;
        }
        Sleep(10);
    }
}

MessageBoxSeen DismissMessageBox(HWND owner) {
    MessageBoxSeen seen;
    // A file dialog that is still closing is a #32770 too; a message box has its text
    // in the static control 0xFFFF.
    HWND box = nullptr;
    // WaitForWindow may itself use up the 10 seconds; a null candidate therefore also ends this
    // loop. A dialog without the text control is tried again after a short sleep.
    for (const DWORD start = GetTickCount(); !box && GetTickCount() - start < 10000;) {
        HWND candidate = WaitForWindow(owner, L"#32770");
        if (candidate && GetDlgItem(candidate, 0xFFFF)) {
            box = candidate;
        } else {
            Sleep(10);
        }
    }
    // On time-out the title and text are both empty.
    if (!box)
        return seen;
    // The texts must be read before IDOK is posted, since the box is destroyed once it handles
    // that.
    seen.title = Caption(box);
    seen.text = Caption(GetDlgItem(box, 0xFFFF));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    return seen;
}

std::vector<MessageBoxSeen> MessagesDuring(HWND owner, const std::function<void()>& act) {
    std::vector<MessageBoxSeen> seen;
    std::atomic<bool> done{false};
    // Only the reader touches `seen` until the join, so the vector needs no lock; `done` is shared
    // by both threads and is atomic.
    std::thread reader([&] {
        while (!done) {
            HWND box = FindTopWindow(GetCurrentProcessId(), owner, L"#32770", true);
            if (!box) {
                Sleep(5);
                continue;
            }
            seen.push_back({Caption(box), Caption(GetDlgItem(box, 0xFFFF))});
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            while (!done && IsWindow(box)) Sleep(5);  // never the same box twice
        }
    });
    act();
    // Set only after `act` returns, so the reader keeps answering for as long as a box could block
    // this thread. A box still unread at that moment is not collected.
    done = true;
    reader.join();
    return seen;
}

void MainWindowTest::SetUp() {
    ASSERT_TRUE(window.Create(GetModuleHandleW(nullptr)));
    ShowWindow(window.Window(), SW_SHOW);
    UpdateWindow(window.Window());
    PumpPending();
}

void MainWindowTest::TearDown() {
    DestroyWindow(window.Window());
    // The window's WM_DESTROY asks the loop to end; this thread has none, so drop it.
    MSG msg;
    // Takes the remaining messages off the queue so that the next test on this thread does not
    // meet a leftover WM_QUIT in its own loop.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message != WM_QUIT)
            DispatchMessageW(&msg);
    }
}

void MainWindowTest::Click(int id) {
    StartClick(id);
    // A workbook export goes on after the click, on its thread; run it to its end too.
    ASSERT_TRUE(PumpUntil([this] { return !window.WorkbookExports().Running(); }, 600000));
}

void MainWindowTest::StartClick(int id) {
    // A sent click returns after the handler does, so a handler that opens a modal dialog holds
    // this call until the dialog closes.
    SendMessageW(Control(id), BM_CLICK, 0, 0);
}

TempFolder::TempFolder(const std::wstring& leaf) {
    static int counter = 0;
    // The process id keeps parallel test runs apart and the counter keeps folders within one run
    // apart: process 812 gets qordale-test-812-1, then qordale-test-812-2.
    root_ = (std::filesystem::temp_directory_path() /
             (L"qordale-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
              std::to_wstring(++counter)))
                .wstring();
    path_ = leaf.empty() ? root_ : root_ + L"\\" + leaf;
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor. Removing the root takes a `leaf` folder with it.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::string ReadFileBytes(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    // A file that cannot be opened gives an empty string, the same as an empty file.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool FileExists(const std::wstring& path) {
    // Folders have attributes too, so this is also true for a folder.
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void WriteSparseFile(const std::wstring& path, std::uint64_t size) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    // Moves the position to `size` and makes that the end of the file, so a huge size costs no
    // write of its content.
    EXPECT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN));
    EXPECT_TRUE(SetEndOfFile(file));
    CloseHandle(file);
}

std::wstring WindowsPath(const char* unixPath) {
    // For example, /src/a.txt becomes Z:\src\a.txt, while C:/src/a.txt keeps its drive and only
    // has its slashes turned.
    std::wstring path = GbkToWide(unixPath);
    if (path.starts_with(L"/"))
        path = L"Z:" + path;
    for (wchar_t& c : path) {
        if (c == L'/')
            c = L'\\';
    }
    return path;
}

}  // namespace qordale::test
