#include "Clipboard.h"

#include "GbkCharacters.h"
#include "GbkDecode.h"

namespace qordale {

ClipboardResult CopyGbkToClipboard(HWND owner, std::string_view gbk) {
    const std::size_t chars = GbkCharCount(gbk);
    // Decoded straight into the block that the clipboard will own: a large selection is
    // held once, not twice.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (chars + 1) * sizeof(wchar_t));
    if (!block)
        return ClipboardResult::OutOfMemory;
    auto* text = static_cast<wchar_t*>(GlobalLock(block));
    if (!text) {
        GlobalFree(block);
        return ClipboardResult::OutOfMemory;
    }
    DecodeGbk(gbk, text);
    text[chars] = L'\0';
    GlobalUnlock(block);

    if (!OpenClipboard(owner)) {
        GlobalFree(block);
        return ClipboardResult::Busy;
    }
    EmptyClipboard();
    const bool taken = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    CloseClipboard();
    if (!taken) {
        GlobalFree(block);  // still ours: the clipboard took it only on success
        return ClipboardResult::Refused;
    }
    return ClipboardResult::Copied;
}

}  // namespace qordale
