#pragma once

#include <windows.h>

#include <span>

#include "ControlTable.h"

namespace qordale {

// Control ids of the find window.
enum FindControl : int {
    查找标签 = 101,  // clear of IDOK and IDCANCEL, which IsDialogMessage sends
    查找文本,
    范围标签,
    查找范围,
    显示数量,
    语种列表,
    类别列表,
    歌手列表,
};

// The value lists side by side, in the order of the narrowing's lists.
inline constexpr int kValueListIds[] = {语种列表, 类别列表, 歌手列表};

// The client area the window opens with, and the least it can be resized to: the text box,
// the choice of where to look and the count line at the top keep their places.
inline constexpr SIZE kFindClientSize = {600, 400};
inline constexpr SIZE kFindMinimumClientSize = {300, 200};

std::span<const ControlSpec> FindLayout();

// Where value list `list` goes in a client area of `client`: the lists share the room
// below the count line.
RECT ValueListPlace(int list, SIZE client);

}  // namespace qordale
