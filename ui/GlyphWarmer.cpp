#include "GlyphWarmer.h"

#include <chrono>
#include <string>
#include <utility>

#include "GbkWide.h"
#include "ScopedWin.h"

namespace qordale {

namespace {
// Up to 20 ms of drawing at a tick, a few characters at a time, broken off as soon as a
// message waits: a key pressed meanwhile waits for a millisecond at most.
constexpr auto kDrawingAtATick = std::chrono::milliseconds(20);
constexpr int kCharactersAtOnce = 4;
constexpr int kBufferWidth = 128;  // 4 characters of 9 pt
constexpr int kBufferHeight = 32;

bool MessageWaits() {
    return HIWORD(GetQueueStatus(QS_ALLINPUT & ~QS_TIMER)) != 0;
}
}  // namespace

void GlyphWarmer::Take(std::vector<std::uint16_t> characters) {
    pending_ = std::move(characters);
    next_ = 0;
}

bool GlyphWarmer::DrawSome() {
    if (!font_ || !Pending())
        return Finish();
    const ScopedMemoryDC dc(nullptr);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = kBufferWidth;
    format.bmiHeader.biHeight = kBufferHeight;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const ScopedBitmap buffer(
        CreateDIBSection(dc.Get(), &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!dc.Get() || !buffer)
        return Finish();  // nothing to draw with: the lists draw them in their own time
    const ScopedSelect bitmap(dc.Get(), buffer.Get());
    const ScopedSelect font(dc.Get(), font_);
    const auto until = std::chrono::steady_clock::now() + kDrawingAtATick;
    while (Pending() && std::chrono::steady_clock::now() < until && !MessageWaits()) {
        std::string run;
        for (int inRun = 0; next_ < pending_.size() && inRun < kCharactersAtOnce; ++next_) {
            const std::uint16_t code = pending_[next_];
            if (drawn_[code])
                continue;
            drawn_[code] = true;
            if (code > 0xFF)
                run += static_cast<char>(code >> 8);
            run += static_cast<char>(code & 0xFF);
            ++inRun;
        }
        const std::wstring wide = GbkToWide(run);
        ExtTextOutW(dc.Get(), 0, 0, 0, nullptr, wide.c_str(), static_cast<UINT>(wide.size()),
                    nullptr);
    }
    return Pending() || Finish();
}

bool GlyphWarmer::Finish() {
    pending_.clear();
    next_ = 0;
    return false;
}

}  // namespace qordale
