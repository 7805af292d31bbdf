#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "ActionGate.h"
#include "ControlTable.h"
#include "FindSongsWindow.h"
#include "GlyphWarmer.h"
#include "MainLayout.h"
#include "ScopedWin.h"
#include "SongListView.h"
#include "SongModel.h"
#include "TextView.h"
#include "UiFont.h"
#include "WindowBinding.h"
#include "WorkbookExportWindow.h"

namespace qordale {

class WorkbookExport;

// The main window: the working state (the model) and the controls that show it, by the
// names of what they are for. Handlers change the model, then have the controls show it.
// A workbook export sees it only as the WorkbookExportWindow it is.
class MainWindow : private WorkbookExportWindow {
  public:
    // Registers the window classes of the program; false when one cannot be (GetLastError
    // tells why).
    static bool Register(HINSTANCE instance);

    MainWindow();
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
    HWND ProgressBar() const override { return controls_[渐变进度条1]; }
    HWND SettingsBox() const { return controls_[编辑框5]; }
    TextView& CodeBuffer() const { return View(编辑框2); }
    TextView& DetailBuffer() const { return View(编辑框4); }
    FindSongsWindow& Find() { return find_; }
    // The keys that work anywhere in the program's windows (Ctrl+F, Ctrl+Z, Ctrl+Y), for the
    // message loop.
    HACCEL Accelerators() const { return accelerators_.Get(); }
    // Has the characters of the songs drawn ahead, while the window is idle, once counted.
    void WarmGlyphsSoon();
    HWND CancelButton() const override { return controls_[kCancelExportButton]; }
    // The designed buttons and the check box: everything a click acts through.
    std::vector<HWND> ActionControls() const;
    WorkbookExport& WorkbookExports() { return *exports_; }
    // Every command of the user starts here: it runs unless another action runs.
    bool RunAction(void (*handler)(MainWindow&));
    const ActionGate& Gate() const { return actions_; }

  private:
    friend class WindowBinding<MainWindow>;
    void Attach(HWND window);
    void Detach();
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void ShowSongsFound();
    void OnGlyphTimer();
    HWND Owner() const override { return window_; }
    std::vector<HWND> Actions() const override;
    bool OnCreate();
    bool OnCommand(WPARAM wParam, LPARAM lParam);
    bool OnNotify(const NMHDR& header, LRESULT& result);
    void OnContextMenu(LPARAM lParam);
    void OnDropFiles(WPARAM drop);
    TextView& View(int id) const { return *TextView::From(controls_[id]); }

    HWND window_ = nullptr;
    UiFont font_;
    GlyphWarmer glyphs_;
    DWORD createError_ = 0;
    SongModel model_;
    ControlSet controls_;
    std::unique_ptr<SongListView> songList_;
    FindSongsWindow find_;
    ScopedAccelerators accelerators_;
    std::unique_ptr<WorkbookExport> exports_;
    ActionGate actions_;
};

}  // namespace qordale
