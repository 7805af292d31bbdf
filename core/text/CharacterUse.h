#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace qordale {

// How often each character occurs in GBK texts. The screen draws a character for the first
// time at many times the cost of drawing it again, so the most used are worth drawing ahead.
class CharacterUse {
  public:
    // Control characters, the cells' CR LF among them, are not counted.
    void Count(std::string_view gbk);
    // The characters counted, most used first, ties in code order: a single byte as it is,
    // a double byte as lead * 256 + trail.
    std::vector<std::uint16_t> ByUse() const;

  private:
    std::vector<std::uint32_t> counts_ = std::vector<std::uint32_t>(65536);
};

}  // namespace qordale
