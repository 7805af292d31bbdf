/*
 * Gathers selected items by stepping from each to the next until the control's own count is
 * reached.
 */
#include "ListViewSelection.h"

#include <commctrl.h>

namespace qordale {

std::vector<int> SelectedIndexes(HWND list) {
    const auto count = static_cast<std::size_t>(ListView_GetSelectedCount(list));
    std::vector<int> selected;
    selected.reserve(count);
    // Starting from -1 lets the search include item 0.
    for (int index = -1; selected.size() < count;) {
        index = ListView_GetNextItem(list, index, LVNI_SELECTED);
        if (index < 0)
            break;
        selected.push_back(index);
    }
    return selected;
}

}  // namespace qordale
