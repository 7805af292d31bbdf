#pragma once

#include <cstddef>
#include <string_view>

namespace qordale {

// Finds where two given bytes stand side by side in a long text, or one byte alone, each
// compared after OR-ing a fold mask into it (0x20 makes an ASCII letter match in either
// case). Two bytes at once rule out nearly every false start of a GBK character, so a whole
// song table is scanned at about the speed of memchr where the CPU has SSE2 or AVX2.
class BytePairScan {
  public:
    struct Byte {
        unsigned char value;
        unsigned char fold;
    };
    BytePairScan(std::string_view text, Byte first, Byte second)
        : BytePairScan(text, first, second, false) {}
    BytePairScan(std::string_view text, Byte only) : BytePairScan(text, only, {0xFF, 0xFF}, true) {}

    // The first position at or after `from` where the pair (or the byte) starts; the text's
    // size when there is none.
    std::size_t Next(std::size_t from) const {
        std::size_t at = from;
        if (blocks_ == Blocks::kAvx2) {
            at = SkipBlocksAvx2(at);
        } else if (blocks_ == Blocks::kSse2) {
            at = SkipBlocksSse2(at);
        }
        for (; at < size_; ++at) {
            if (IsPairAt(at))
                return at;
        }
        return size_;
    }

  private:
    BytePairScan(std::string_view text, Byte first, Byte second, bool single);

    bool IsPairAt(std::size_t at) const {
        if ((data_[at] | firstFold_) != first_)
            return false;
        if (single_)
            return true;
        return at + 1 < size_ && (data_[at + 1] | secondFold_) == second_;
    }
    // Moves past whole blocks without a start in them; stops at the block that holds one,
    // or where too few bytes are left for a block.
    std::size_t SkipBlocksSse2(std::size_t at) const;
    std::size_t SkipBlocksAvx2(std::size_t at) const;

    const unsigned char* data_;
    std::size_t size_;
    unsigned char first_, firstFold_, second_, secondFold_;
    bool single_;  // the second byte, folded with 0xFF, matches anything in the blocks
    enum class Blocks { kNone, kSse2, kAvx2 } blocks_;  // the widest the CPU has
};

}  // namespace qordale
