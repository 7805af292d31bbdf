/*
 * Creates the interface font at the screen's resolution, after an enumeration has shown that its
 * face is installed; otherwise returns an empty UiFont, which falls back by itself.
 */
#include "UiFont.h"

#include <cwchar>

namespace qordale {

namespace {
constexpr wchar_t kSongTi[] = L"宋体";

int CALLBACK NoteFaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    // One match is enough, and 0 ends the enumeration.
    return 0;
}

bool FaceInstalled(const wchar_t* face) {
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(query.lfFaceName, face, LF_FACESIZE - 1);
    bool found = false;
    const ScopedGetDC screen(nullptr);
    EnumFontFamiliesExW(screen.Get(), &query, NoteFaceFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}
}  // namespace

UiFont CreateUiFont() {
    if (!FaceInstalled(kSongTi))
        return {};
    // Negative asks for character height without internal leading: at 96 dpi, 9 * 96 / 72 gives
    // -12.
    const int height = -MulDiv(9, GetDeviceCaps(ScopedGetDC(nullptr).Get(), LOGPIXELSY), 72);
    return UiFont(ScopedFont(CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                         GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                         DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, kSongTi)));
}

}  // namespace qordale
