/*
 * Carries GBK text to the clipboard and back. A copy builds all its memory blocks before it opens
 * the clipboard, so running out of memory leaves the old contents in place and other programs are
 * kept waiting only briefly. Blocks and OpenedClipboard release in their destructors what is still
 * held, which lets the functions return early at any step. Reading converts into a local string
 * and hands it over at the end.
 */
#include "Clipboard.h"

#include <cstring>
#include <cwchar>

#include "GbkCharacters.h"
#include "GbkDecode.h"
#include "WinText.h"

namespace qordale {

namespace {

// A block the clipboard can own, filled by `fill` while locked; null when memory ran out.
template <typename Fill>
HGLOBAL FilledBlock(std::size_t bytes, Fill fill) {
    // The clipboard takes memory blocks only from GlobalAlloc with GMEM_MOVEABLE, which is why
    // `fill` needs the lock to get an address.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!block)
        return nullptr;
    void* data = GlobalLock(block);
    if (!data) {
        GlobalFree(block);
        return nullptr;
    }
    fill(data);
    GlobalUnlock(block);
    return block;
}

// The blocks of one copy: the clipboard owns those it took, this frees the others.
class Blocks {
  public:
    ~Blocks() {
        for (HGLOBAL block : blocks_) {
            if (block)
                GlobalFree(block);
        }
    }
    HGLOBAL& operator[](int format) { return blocks_[format]; }
    bool Give(int format, UINT clipboardFormat) {
        if (!SetClipboardData(clipboardFormat, blocks_[format]))
            return false;
        // After a successful SetClipboardData the system owns the block, so the slot is cleared to
        // keep the destructor from freeing it. A refused block stays in its slot and is freed
        // here.
        blocks_[format] = nullptr;
        return true;
    }

  private:
    HGLOBAL blocks_[3] = {};
};

// Indexes into Blocks; a further format needs a further slot in its array.
enum BlockFormat { kUnicodeBlock, kGbkBlock, kLocaleBlock };

// Open from here to the end of the scope, when it could be opened.
class OpenedClipboard {
  public:
    explicit OpenedClipboard(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
    ~OpenedClipboard() {
        if (open_)
            CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    bool Open() const { return open_; }

  private:
    bool open_;
};

}  // namespace

ClipboardResult CopyGbkToClipboard(HWND owner, std::string_view gbk, ClipboardForms forms) {
    // DecodeGbk writes one UTF-16 unit per GBK character and no terminator. For "A中", 3 bytes of
    // GBK, this is 2, and the block takes (2 + 1) * 2 = 6 bytes.
    const std::size_t chars = GbkCharCount(gbk);
    Blocks blocks;
    // Decoded straight into the block that the clipboard will own: a large selection is
    // held once, not twice.
    blocks[kUnicodeBlock] = FilledBlock((chars + 1) * sizeof(wchar_t), [&](void* data) {
        auto* text = static_cast<wchar_t*>(data);
        DecodeGbk(gbk, text);
        text[chars] = L'\0';
    });
    if (!blocks[kUnicodeBlock])
        return ClipboardResult::OutOfMemory;
    const bool withGbk = forms == ClipboardForms::kUnicodeAndGbk;
    if (withGbk) {
        blocks[kGbkBlock] = FilledBlock(gbk.size() + 1, [&](void* data) {
            std::memcpy(data, gbk.data(), gbk.size());
            static_cast<char*>(data)[gbk.size()] = '\0';
        });
        blocks[kLocaleBlock] = FilledBlock(sizeof(LCID), [](void* data) {
            const LCID chinese =
                MAKELCID(MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), SORT_DEFAULT);
            std::memcpy(data, &chinese, sizeof chinese);
        });
        if (!blocks[kGbkBlock] || !blocks[kLocaleBlock])
            return ClipboardResult::OutOfMemory;
    }

    const OpenedClipboard clipboard(owner);
    if (!clipboard.Open())
        return ClipboardResult::Busy;
    // Emptying frees the previous contents and makes `owner` the clipboard's owner, which has to
    // happen before any block is given.
    EmptyClipboard();
    const bool taken =
        blocks.Give(kUnicodeBlock, CF_UNICODETEXT) &&
        (!withGbk || (blocks.Give(kGbkBlock, CF_TEXT) && blocks.Give(kLocaleBlock, CF_LOCALE)));
    return taken ? ClipboardResult::Copied : ClipboardResult::Refused;
}

std::wstring CopyFailureText(ClipboardResult result) {
    switch (result) {
        case ClipboardResult::OutOfMemory:
            return L"选中的文字太多，内存不足，无法复制。";
        case ClipboardResult::Busy:
            return L"剪贴板正被其他程序占用，无法复制。请稍后再试。";
        // Copied is no failure and has no text of its own; it shares the general one below.
        case ClipboardResult::Refused:
        case ClipboardResult::Copied:
            break;
    }
    return L"系统没有接受复制到剪贴板的文字。请稍后再试。";
}

ClipboardRead ReadClipboardGbk(HWND owner, std::string& gbk) {
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT))
        return ClipboardRead::kNoText;
    const OpenedClipboard clipboard(owner);
    if (!clipboard.Open())
        return ClipboardRead::kBusy;
    // The handle stays the clipboard's: it is locked and unlocked here but never freed, and must
    // not be used once the clipboard is closed.
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const auto* text = data ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
    if (!text)
        return ClipboardRead::kNoText;
    // The text ends at its NUL, which a careless program may have left out.
    const std::size_t length = wcsnlen(text, GlobalSize(data) / sizeof(wchar_t));
    // A local result keeps `gbk` unchanged if the conversion throws.
    std::string converted;
    try {
        ConvertUtf16ToGbk({reinterpret_cast<const char16_t*>(text), length}, converted);
    } catch (...) {
        // The lock has no owner object, so it is released by hand before the exception goes on;
        // `clipboard` closes itself.
        GlobalUnlock(data);
        throw;
    }
    GlobalUnlock(data);
    gbk = std::move(converted);
    return ClipboardRead::kText;
}

}  // namespace qordale
