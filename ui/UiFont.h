#pragma once

#include <windows.h>

namespace qordale {

// 宋体 9 pt, the face the window geometry was laid out for; where the system lacks it,
// the default GUI font. The caller owns the returned font only when `owned` is set.
struct UiFont {
    HFONT font;
    bool owned;
};

UiFont CreateUiFont();
void DestroyUiFont(UiFont font);

}  // namespace qordale
