#pragma once

#include <windows.h>

#include <vector>

namespace qordale {

// What a workbook export needs of the window it runs in, and no more: the window its job
// posts to and its messages belong to, the bar it fills, the button that stops it, and the
// actions it disables until it is over.
class WorkbookExportWindow {
  public:
    virtual HWND Owner() const = 0;
    virtual HWND ProgressBar() const = 0;
    virtual HWND CancelButton() const = 0;
    // Everything through which the user could start another action or change the songs:
    // the buttons, the check box, the find window while it is open.
    virtual std::vector<HWND> Actions() const = 0;

  protected:
    ~WorkbookExportWindow() = default;
};

}  // namespace qordale
