#pragma once

#include <windows.h>

#include <string>

#include "WorkbookWriter.h"

namespace qordale {

// Where a workbook export writes: the file the user chose (none yet while 按钮4 writes, as it
// asks afterwards, and its workbook then lies in the temporary folder too) and the
// temporary folder of the library's files.
struct WorkbookPlaces {
    std::wstring file;
    std::wstring temporaryFolder;
};

// The temporary folder's own message, naming it, with the system's reason: full, missing, or
// refusing new files.
void ShowTemporaryFolderError(HWND owner, const std::wstring& folder, DWORD error);

// A failed workbook export in the words of the other exports: the file or the temporary
// folder it could not write, with the Windows error the failure comes down to. `rows` are
// those it was to write. Nothing of the library's text or of the step's name is shown.
void ShowWorkbookError(HWND owner, const WorkbookError& error, const WorkbookPlaces& places,
                       int rows);

}  // namespace qordale
