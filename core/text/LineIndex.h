#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace qordale {

// One line of the index: bytes [begin, end) of the text, without the CR LF that ends it.
struct LineRange {
    std::size_t begin;
    std::size_t end;
    bool endsWithBreak;  // a CR LF follows; otherwise the next line continues this one, or
                         // this is the last line
};

// The lines of a byte text as a multi-line edit box shows them: only CR LF ends a line, a
// lone CR or LF is an ordinary character, and a text has one line more than it has CR LF
// pairs (so an empty text has one empty line). A line longer than `maxLineBytes` is shown
// as several, cut at GBK character boundaries, so that drawing a line never costs more than
// that many bytes, even for a file whose breaks are all lone LFs.
// The index does not keep the text; it remembers how much of it it has seen, so a growing
// text is indexed one appended piece at a time.
class LineIndex {
  public:
    static constexpr std::size_t kDefaultMaxLineBytes = 2048;

    explicit LineIndex(std::size_t maxLineBytes = kDefaultMaxLineBytes);

    void Clear();
    // Indexes the bytes of `text` past IndexedSize(); the bytes before must be those seen
    // already. A CR at the end of the last piece and an LF at the start of this one form a
    // line end.
    void Extend(std::string_view text);

    std::size_t IndexedSize() const { return size_; }
    std::size_t LineCount() const { return starts_.size(); }
    LineRange Line(std::size_t line) const;
    // The line that holds byte `offset`; the bytes of a CR LF belong to the line it ends,
    // and IndexedSize() to the last line.
    std::size_t LineOf(std::size_t offset) const;
    // Length in bytes of the longest line.
    std::size_t LongestLine() const;

  private:
    void IndexFrom(std::string_view text, std::size_t from);
    void EndLine(std::string_view text, std::size_t lf);
    void CutLongLine(std::string_view text, std::size_t contentEnd);

    std::size_t maxLineBytes_;
    std::size_t size_ = 0;
    std::vector<std::size_t> starts_;
    std::vector<std::size_t> continuations_;  // lines that go on from a cut, ascending
    std::size_t longestEnded_ = 0;
};

}  // namespace qordale
