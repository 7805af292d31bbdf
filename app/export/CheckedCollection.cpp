#include <span>
#include <string>

#include "CheckedCells.h"
#include "ExportHandlers.h"
#include "EventPump.h"
#include "MainWindow.h"

namespace qordale {

namespace {

// Appends the given cells of every checked row, in row order, to a buffer of the model and
// its box, handing control back to the window now and then so that it stays responsive.
// Returns false when the window was closed meanwhile.
bool AppendCheckedCells(MainWindow& window, IndexedText& buffer, TextView& box,
                        std::span<const int> columns) {
    CheckedCells walk(window.Model().songs, columns);
    EventPump pump(window.Window());
    std::string pending;  // handed to the buffer at each pump and at the end
    const auto flush = [&] {
        if (pending.empty())
            return;
        buffer.Append(pending);
        box.Appended();
        pending.clear();
    };
    while (walk.AppendNext(pending)) {
        if (pump.Due()) {
            flush();
            if (!pump.Pump())
                return false;
        }
    }
    flush();
    return true;
}

}  // namespace

void CollectCheckedCodes(MainWindow& window) {
    AppendCheckedCells(window, window.Model().codeBuffer, window.CodeBuffer(), kCodeColumns);
}

void CollectCheckedDetails(MainWindow& window) {
    AppendCheckedCells(window, window.Model().detailBuffer, window.DetailBuffer(), kDetailColumns);
}

bool CollectCheckedCodesAfresh(MainWindow& window) {
    window.Model().codeBuffer.Clear();
    window.CodeBuffer().Replaced();
    return AppendCheckedCells(window, window.Model().codeBuffer, window.CodeBuffer(), kCodeColumns);
}

}  // namespace qordale
