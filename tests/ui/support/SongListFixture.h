#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "SongFileFixture.h"

namespace qordale::test {

// A song file analysed in a main window, with what the tests of finding, sorting and the
// list's menu do to it and read from it.
class SongListTest : public SongFileTest {
  protected:
    struct Song {
        std::string code;
        std::wstring title, singer, category, language;
    };
    // Writes the songs as a GBK song file, loads it and analyses it.
    void LoadSongs(const std::vector<Song>& songs);
    HWND List() const { return Control(超级列表框1); }
    // What the list shows in a column, top to bottom (the control's own texts).
    std::vector<std::wstring> Shown(int column) const;
    // The codes the list shows, as numbers of the songs (code 2000000n is song n).
    std::vector<int> ShownSongs() const;
    std::vector<int> CheckedSongs();

    // Ctrl+F as the user types it; true once the find window is open with the focus.
    bool OpenFindWithKeys();
    HWND FindWindowHandle() { return window.Find().Window(); }
    void SetFindText(const std::wstring& text);
    void ChooseScope(int position);
    // Until the find of the last change of the text or scope is shown.
    void PumpUntilFound();
    std::wstring CountLine();

    // Points of the list's client area: the middle of a cell, and of a row's check box.
    POINT CellPoint(int index, int column) const;
    POINT CheckBoxPoint(int index) const;
    void ClickHeader(int column);
    std::wstring HeaderText(int column) const;

    // Opens the list's menu with `open` (a right click, keys) and reads its items, and
    // whether each can be chosen; chooses the item with the text `choice` (empty: closes the
    // menu with Esc). False when no menu came.
    bool DriveMenu(const std::function<void()>& open, const std::wstring& choice,
                   std::vector<std::wstring>* items = nullptr,
                   std::vector<bool>* enabled = nullptr);
    // The program's windows in front, the list with the focus, for keys sent as input.
    void FocusList();
};

}  // namespace qordale::test
