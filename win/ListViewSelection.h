#pragma once

#include <windows.h>

#include <vector>

namespace qordale {

// The indexes of a list view's selected items, ascending. Wine looks for the next selected
// item one by one, so the search stops at the last selected, not at the end of the list.
std::vector<int> SelectedIndexes(HWND list);

}  // namespace qordale
