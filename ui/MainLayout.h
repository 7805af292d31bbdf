#pragma once

#include <span>

#include "ControlTable.h"
#include "ProgramTitle.h"

namespace qordale {

// Control ids of the main window, named as in its design.
enum MainControl : int {
    分组框1 = 1001,
    编辑框1,
    标签2,
    标签1,
    按钮2,
    按钮1,
    分组框2,
    超级列表框1,
    渐变进度条1,
    选择框1,
    分组框3,
    标签3,
    编辑框3,
    标签5,
    标签4,
    按钮6,
    按钮3,
    按钮8,
    编辑框5,
    按钮5,
    编辑框2,
    编辑框4,
    按钮4,
    按钮7,
};

inline constexpr WindowSpec kMainWindow{kProgramTitle, 50, 50, 602, 626};

std::span<const ControlSpec> MainLayout();

// The "取消" that a running workbook export shows beside the bar. It has IDCANCEL's id, so
// Esc reaches it through the window's dialog keys.
inline constexpr int kCancelExportButton = IDCANCEL;

// Controls the design does not have, made at run time over it.
std::span<const ControlSpec> MainWindowAdditions();

}  // namespace qordale
