#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qordale {

// Under wine a character's first drawing in a font costs some 0.2 ms, each later one a small
// part of that, and each page of a million songs shows characters not drawn yet. Drawn
// ahead and off screen, the characters the songs use are ready by the time the lists show
// them. The drawing takes a few milliseconds at each tick of a timer, which comes only when
// the window has nothing else to do: on the window's own thread, since under wine a thread
// drawing text holds the font up for the window's.
class GlyphWarmer {
  public:
    explicit GlyphWarmer(HFONT font = nullptr) : font_(font) {}

    // The characters to draw (see CharacterUse for their codes), in place of any not drawn yet.
    void Take(std::vector<std::uint16_t> characters);
    // Draws the next few characters not drawn before; false once none is left.
    bool DrawSome();
    bool Pending() const { return next_ < pending_.size(); }
    std::size_t Left() const { return pending_.size() - next_; }  // not yet gone through

  private:
    bool Finish();  // false, with nothing left pending

    HFONT font_;
    std::vector<bool> drawn_ = std::vector<bool>(65536);
    std::vector<std::uint16_t> pending_;
    std::size_t next_ = 0;
};

}  // namespace qordale
