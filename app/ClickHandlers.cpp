#include "ClickHandlers.h"

#include "AboutWindow.h"
#include "MainWindow.h"

namespace qordale {

namespace {

struct ClickBinding {
    int controlId;
    void (*handler)(MainWindow&);
};

constexpr ClickBinding kClickBindings[] = {
    {按钮2, OnBrowseClicked},      {按钮1, OnAnalyzeClicked},        {选择框1, OnCheckAllClicked},
    {按钮6, OnPickConfirmClicked}, {按钮3, OnExportCodesClicked},    {按钮5, CollectCheckedCodes},
    {按钮7, CollectCheckedDetails}, {按钮4, ExportDetailsToExcel},   {按钮8, OnAboutClicked},
};

}  // namespace

void RunClickHandler(MainWindow& window, int controlId) {
    for (const ClickBinding& binding : kClickBindings) {
        if (binding.controlId == controlId) {
            binding.handler(window);
            return;
        }
    }
}

void OnAboutClicked(MainWindow& window) { ShowAboutModal(window.Window()); }

}  // namespace qordale
