/*
 * Gathers the paths of a drop, then loads the first. The inner block finishes the drop before
 * loading starts, even if gathering throws.
 */
#include "DropHandler.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "SongFileLoader.h"

namespace qordale {

void OnFilesDropped(MainWindow& window, HDROP drop) {
    std::vector<std::wstring> paths;
    {
        const std::unique_ptr<std::remove_pointer_t<HDROP>, decltype(&DragFinish)> finish(
            drop, DragFinish);
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            // The length asked for first leaves out the terminator: an 8-character path gets a
            // 9-character buffer, then shrinks back to 8.
            std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
            path.resize(DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
            paths.push_back(std::move(path));
        }
    }
    LoadFirstSongFile(window, paths);
}

}  // namespace qordale
