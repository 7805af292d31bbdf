#pragma once

#include <windows.h>

#include <memory>
#include <random>

#include "ControlTable.h"
#include "MainLayout.h"
#include "SongListView.h"
#include "TextView.h"
#include "UiFont.h"

namespace qordale {

// The main window and everything the click handlers work on: its controls (where the
// program keeps its state), the song list over its table, and the random source.
class MainWindow {
  public:
    static void Register(HINSTANCE instance);

    MainWindow() = default;
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    bool Create(HINSTANCE instance);
    HWND Window() const { return window_; }
    HWND Control(int id) const { return controls_[id]; }
    SongListView& SongList() { return *songList_; }
    TextView& Text(int id) const { return *TextView::From(controls_[id]); }
    std::mt19937_64& Random() { return random_; }

  private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCreate();

    HWND window_ = nullptr;
    UiFont font_{};
    ControlSet controls_;
    std::unique_ptr<SongListView> songList_;
    std::mt19937_64 random_;
};

}  // namespace qordale
