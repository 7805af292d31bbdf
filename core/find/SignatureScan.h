#pragma once

#include <cstddef>
#include <cstdint>

namespace qordale {

// Tests the initials signatures of many rows against a term's (see PinyinInitials.h), 64 rows
// at a time: a row passes when its title's signature or its singer's holds every bit wanted
// of it. Nearly every row fails, so the test runs without a branch per row, four rows at
// once where the CPU has AVX2 and two where it has SSE2.
class SignatureScan {
  public:
    static constexpr std::size_t kBlock = 64;
    // How many rows at once: one, or as SSE2 and AVX2 can.
    enum class Lanes { kNone, kSse2, kAvx2 };
    static Lanes WidestLanes();  // of this CPU

    SignatureScan(const std::uint64_t* titles, const std::uint64_t* singers, std::size_t rows,
                  std::uint64_t titleWanted, std::uint64_t singerWanted,
                  Lanes lanes = WidestLanes());

    // Bit i set when row `base` + i passes; none past the last row.
    std::uint64_t Block(std::size_t base) const;

  private:
    std::uint64_t BlockScalar(std::size_t base, std::size_t count) const;
    std::uint64_t BlockSse2(std::size_t base) const;
    std::uint64_t BlockAvx2(std::size_t base) const;

    const std::uint64_t* titles_;
    const std::uint64_t* singers_;
    std::size_t rows_;
    std::uint64_t titleWanted_, singerWanted_;
    Lanes lanes_;
};

}  // namespace qordale
