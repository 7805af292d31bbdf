#include "ClickHandlers.h"
#include "ExportHandlers.h"
#include "LoadHandlers.h"
#include "SelectionHandlers.h"

#include <new>

#include "AboutWindow.h"
#include "MainWindow.h"
#include "Messages.h"

namespace qordale {

namespace {

struct ClickBinding {
    int controlId;
    CommandHandler handler;
};

constexpr ClickBinding kClickBindings[] = {
    {按钮2, OnBrowseClicked},       {按钮1, OnAnalyzeClicked},     {选择框1, OnCheckAllClicked},
    {按钮6, OnPickConfirmClicked},  {按钮3, OnExportCodesClicked}, {按钮5, CollectCheckedCodes},
    {按钮7, CollectCheckedDetails}, {按钮4, ExportDetailsToExcel}, {按钮8, OnAboutClicked},
};

}  // namespace

CommandHandler ClickHandlerOf(int controlId) {
    for (const ClickBinding& binding : kClickBindings) {
        if (binding.controlId == controlId)
            return binding.handler;
    }
    return nullptr;
}

void RunGuarded(MainWindow& window, const std::function<void(MainWindow&)>& handler) {
    // No exception may unwind through the window procedure. The one the handlers can meet
    // is running out of memory on a huge file; the list may then have been emptied.
    try {
        handler(window);
    } catch (const std::bad_alloc&) {
        window.SongList().Refresh();
        ShowError(window.Window(), L"内存不足，无法完成此操作。", ERROR_NOT_ENOUGH_MEMORY);
    }
}

void OnAboutClicked(MainWindow& window) {
    if (!ShowAboutModal(window.Window()))
        ShowError(window.Window(), L"无法打开“关于”窗口。", GetLastError());
}

}  // namespace qordale
