#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "ControlTable.h"
#include "FindSongsWindow.h"
#include "MainLayout.h"
#include "ScopedWin.h"
#include "SongListView.h"
#include "SongModel.h"
#include "TextView.h"
#include "UiFont.h"
#include "WindowBinding.h"
#include "WorkbookExport.h"

namespace qordale {

// The main window: the working state (the model) and the controls that show it, by the
// names of what they are for. Handlers change the model, then have the controls show it.
class MainWindow {
  public:
    // Registers the window classes of the program; false when one cannot be (GetLastError
    // tells why).
    static bool Register(HINSTANCE instance);

    MainWindow() = default;
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // False when the window or one of its controls cannot be made (GetLastError tells why);
    // nothing is left of it then.
    bool Create(HINSTANCE instance);
    HWND Window() const { return window_; }
    SongModel& Model() { return model_; }

    TextView& RawText() const { return View(编辑框1); }
    HWND PathLabel() const { return controls_[标签1]; }
    HWND AnalyzeButton() const { return controls_[按钮1]; }
    SongListView& SongList() { return *songList_; }
    HWND CheckAllBox() const { return controls_[选择框1]; }
    HWND PickCountBox() const { return controls_[编辑框3]; }
    HWND SongCountLabel() const { return controls_[标签4]; }
    HWND ProgressBar() const { return controls_[渐变进度条1]; }
    HWND SettingsBox() const { return controls_[编辑框5]; }
    TextView& CodeBuffer() const { return View(编辑框2); }
    TextView& DetailBuffer() const { return View(编辑框4); }
    FindSongsWindow& Find() { return find_; }
    // The keys that work anywhere in the program's windows (Ctrl+F, Ctrl+Z, Ctrl+Y), for the
    // message loop.
    HACCEL Accelerators() const { return accelerators_.Get(); }
    HWND CancelButton() const { return controls_[kCancelExportButton]; }
    // The designed buttons and the check box: everything a click acts through.
    std::vector<HWND> ActionControls() const;
    WorkbookExport& WorkbookExports() { return *exports_; }

  private:
    friend class WindowBinding<MainWindow>;
    void Attach(HWND window);
    void Detach();
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool OnCreate();
    bool OnNotify(const NMHDR& header, LRESULT& result);
    TextView& View(int id) const { return *TextView::From(controls_[id]); }

    HWND window_ = nullptr;
    UiFont font_;
    DWORD createError_ = 0;
    SongModel model_;
    ControlSet controls_;
    std::unique_ptr<SongListView> songList_;
    FindSongsWindow find_;
    ScopedAccelerators accelerators_;
    std::unique_ptr<WorkbookExport> exports_;
};

}  // namespace qordale
