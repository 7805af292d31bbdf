#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "SongTable.h"

namespace qordale {

// The columns the find window narrows by, in the order of its lists: 语种, 类别, 歌手.
inline constexpr int kNarrowListCount = 3;
inline constexpr std::array<int, kNarrowListCount> kNarrowColumns = {
    kLanguageColumn, kCategoryColumn, kSingerColumn};

// The distinct values of one column, numbered once per table so that counting and narrowing
// look at a number per row instead of its text. Values are the cells' texts without their CR
// LF, kept in a copy of their own, so they outlive a change of the table.
class ColumnValues {
  public:
    void Build(const SongTable& table, int column);

    int ValueCount() const { return static_cast<int>(starts_.size()) - 1; }
    // Each row's value number, in row order.
    std::span<const std::uint32_t> RowValues() const { return rowValues_; }
    std::string_view Text(int value) const;  // GBK
    // The number of the value with this text; -1 when no row has it.
    int Find(std::string_view text) const;
    // The values' numbers in GBK byte order (unsigned), the empty value first.
    std::span<const int> GbkOrder() const { return gbkOrder_; }

  private:
    std::size_t Slot(std::string_view text, std::uint64_t hash) const;
    void Grow();
    void SortInGbkOrder();

    std::vector<std::uint32_t> rowValues_;
    std::string bytes_;                     // every value's text, one after the other
    std::vector<std::uint32_t> starts_{0};  // value count + 1 offsets into bytes_
    std::vector<std::uint32_t> slots_;      // open addressing: value number + 1, 0 empty
    std::vector<std::uint32_t> hashes_;     // each value's hash, its low 32 bits
    std::vector<int> gbkOrder_;
};

// The values of the three narrowing columns of one content of a table.
class NarrowValues {
  public:
    // Numbers the values anew when the table's cells changed since the last call; the three
    // columns are numbered on the worker threads at once.
    void Prepare(const SongTable& table);
    // The same a list at a time, for whoever runs the lists on threads of its own (each list
    // on one thread); once all are built, Built(revision) says for which content of the table.
    void BuildList(const SongTable& table, int list);
    void Built(std::uint64_t revision) {
        revision_ = revision;
        prepared_ = true;
    }
    bool PreparedFor(const SongTable& table) const {
        return prepared_ && revision_ == table.Revision();
    }
    const ColumnValues& List(int list) const { return lists_[static_cast<std::size_t>(list)]; }
    // The table's revision the values were numbered for.
    std::uint64_t Revision() const { return revision_; }

  private:
    std::array<ColumnValues, kNarrowListCount> lists_;
    std::uint64_t revision_ = 0;
    bool prepared_ = false;
};

}  // namespace qordale
