#pragma once

#include <cstddef>
#include <string_view>

#include "LineIndex.h"
#include "TrivialBuffer.h"

namespace qordale {

// A GBK text and the index of its lines, kept in step, so that whoever shows the text or
// walks its lines never scans it again.
class IndexedText {
  public:
    std::string_view Bytes() const { return {bytes_.data(), bytes_.size()}; }
    const LineIndex& Lines() const { return lines_; }
    bool Empty() const { return bytes_.size() == 0; }

    // These throw std::bad_alloc when memory runs out, leaving the text consistent: empty
    // after Set, as it was after Append.
    void Set(std::string_view bytes);
    // Takes the bytes as they are, without a copy: a file read straight into its buffer.
    void Set(TrivialBuffer<char> bytes);
    void Append(std::string_view more);
    void Clear() { Set(TrivialBuffer<char>()); }

  private:
    void IndexAfresh();

    TrivialBuffer<char> bytes_;
    LineIndex lines_;
};

}  // namespace qordale
