#pragma once

#include <windows.h>

namespace qordale {

// The export's gradient progress bar `渐变进度条1`, a control of its own: it fills from
// RGB(0, 136, 255) on the left to RGB(0, 0, 255) on the right as far as its position goes.
// It answers the common progress bar's PBM_SETRANGE32, PBM_GETRANGE, PBM_SETPOS,
// PBM_GETPOS and PBM_SETBARCOLOR with the same meanings, so callers and tests drive and read
// it the same way; a colour set runs from itself to a darker shade, and CLR_DEFAULT brings
// back the design's. Its range starts as 0 to 100 and its position as 0.
inline constexpr wchar_t kGradientBarClass[] = L"QordaleGradientBar";

// Registers the window class; once is enough, and later calls change nothing. False when
// the class cannot be registered (GetLastError tells why).
bool RegisterGradientBar(HINSTANCE instance);

}  // namespace qordale
