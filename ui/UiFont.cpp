#include "UiFont.h"

#include <cwchar>

namespace qordale {

namespace {
constexpr wchar_t kSongTi[] = L"宋体";

int CALLBACK NoteFaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool FaceInstalled(const wchar_t* face) {
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(query.lfFaceName, face, LF_FACESIZE - 1);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &query, NoteFaceFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}
}  // namespace

UiFont CreateUiFont() {
    if (FaceInstalled(kSongTi)) {
        HDC screen = GetDC(nullptr);
        const int height = -MulDiv(9, GetDeviceCaps(screen, LOGPIXELSY), 72);
        ReleaseDC(nullptr, screen);
        HFONT font = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 DEFAULT_PITCH | FF_DONTCARE, kSongTi);
        if (font)
            return {font, true};
    }
    return {static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), false};
}

void DestroyUiFont(UiFont font) {
    if (font.owned)
        DeleteObject(font.font);
}

}  // namespace qordale
