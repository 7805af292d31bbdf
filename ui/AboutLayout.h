#pragma once

#include <span>

#include "ControlTable.h"

namespace qordale {

// The About window's labels share their names with main-window labels but are its own.
enum AboutControl : int {
    关于标签1 = 2001,
    关于标签2,
    关于标签3,
    图片框1,
    关于标签4,
};

inline constexpr WindowSpec kAboutWindow{L"关于", 50, 50, 331, 335};

std::span<const ControlSpec> AboutLayout();

}  // namespace qordale
