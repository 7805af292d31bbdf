#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "LineIndex.h"

namespace qordale {

// A GBK text and the index of its lines, kept in step, so that whoever shows the text or
// walks its lines never scans it again.
class IndexedText {
  public:
    const std::string& Bytes() const { return bytes_; }
    const LineIndex& Lines() const { return lines_; }
    bool Empty() const { return bytes_.empty(); }

    // Both throw std::bad_alloc when memory runs out, leaving the text consistent: empty
    // after Set, as it was after Append.
    void Set(std::string bytes);
    void Append(std::string_view more);
    void Clear() { Set({}); }

  private:
    std::string bytes_;
    LineIndex lines_;
};

}  // namespace qordale
