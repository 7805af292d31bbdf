#pragma once

#include <windows.h>

#include "ScopedWin.h"

namespace qordale {

// 宋体 9 pt, the face the window geometry was laid out for; where the system lacks it (or
// before CreateUiFont), the default GUI font, a stock object that is never deleted.
class UiFont {
  public:
    UiFont() = default;
    explicit UiFont(ScopedFont own) : own_(std::move(own)) {}

    HFONT Get() const {
        return own_ ? own_.Get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    }

  private:
    ScopedFont own_;
};

UiFont CreateUiFont();

}  // namespace qordale
