#pragma once

#include <string>

#include "UiHarness.h"

namespace qordale::test {

// A main window and a folder to keep song files in, with the steps an operator takes.
class SongFileTest : public MainWindowTest {
  protected:
    // Picks `path` in the open dialog (an empty path cancels it).
    void Browse(const std::wstring& path);
    // Writes a song file and loads it.
    std::wstring Load(const std::string& bytes, const std::wstring& name = L"songs.txt");
    void Analyze() { Click(按钮1); }
    // Runs a click that ends in a message box and returns what the box said.
    MessageBoxSeen ClickExpectingMessage(int id);
    int CheckedCount();

    TempFolder folder;
};

// A nine-field record line whose code, title, singer, category and language are given.
std::string Record(const std::string& code, const std::string& title, const std::string& singer,
                   const std::string& category, const std::string& language);
// `count` records, codes 20000001 onwards, each line ended by CR LF.
std::string Records(int count);

}  // namespace qordale::test
