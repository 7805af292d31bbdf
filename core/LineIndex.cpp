#include "LineIndex.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "GbkCharacters.h"

namespace qordale {

LineIndex::LineIndex(std::size_t maxLineBytes) : maxLineBytes_(maxLineBytes), starts_{0} {
    assert(maxLineBytes >= 2);  // room for a double-byte character
}

void LineIndex::Clear() {
    size_ = 0;
    starts_.assign(1, 0);
    continuations_.clear();
    longestEnded_ = 0;
}

void LineIndex::Extend(std::string_view text) {
    assert(text.size() >= size_);
    // All or nothing: when memory runs out the index stays as it was, so the text can be
    // offered again.
    const std::size_t oldLines = starts_.size();
    const std::size_t oldContinuations = continuations_.size();
    const std::size_t oldLongest = longestEnded_;
    try {
        IndexFrom(text, size_);
    } catch (...) {
        starts_.resize(oldLines);
        continuations_.resize(oldContinuations);
        longestEnded_ = oldLongest;
        throw;
    }
    size_ = text.size();
}

void LineIndex::IndexFrom(std::string_view text, std::size_t from) {
    const char* data = text.data();
    while (from < text.size()) {
        const void* found = std::memchr(data + from, '\n', text.size() - from);
        if (!found)
            break;
        const std::size_t lf = static_cast<std::size_t>(static_cast<const char*>(found) - data);
        from = lf + 1;
        if (lf == 0 || data[lf - 1] != '\r')
            continue;  // a lone LF is text
        CutLongLine(text, lf - 1);
        longestEnded_ = std::max(longestEnded_, lf - 1 - starts_.back());
        starts_.push_back(lf + 1);
    }
    // A CR at the very end may yet pair with an LF, so it stays with the open line.
    const bool endsWithCr = !text.empty() && text.back() == '\r';
    CutLongLine(text, text.size() - (endsWithCr ? 1 : 0));
}

// Cuts the open line into pieces of at most maxLineBytes_ while its text runs past that.
void LineIndex::CutLongLine(std::string_view text, std::size_t contentEnd) {
    while (contentEnd > starts_.back() && contentEnd - starts_.back() > maxLineBytes_) {
        const std::size_t begin = starts_.back();
        const std::size_t limit = begin + maxLineBytes_;
        std::size_t cut = begin;
        while (cut + GbkCharLength(text, cut) <= limit) cut += GbkCharLength(text, cut);
        longestEnded_ = std::max(longestEnded_, cut - begin);
        continuations_.push_back(starts_.size());
        starts_.push_back(cut);
    }
}

LineRange LineIndex::Line(std::size_t line) const {
    assert(line < starts_.size());
    const std::size_t begin = starts_[line];
    if (line + 1 == starts_.size())
        return {begin, size_, false};
    const std::size_t next = starts_[line + 1];
    if (std::binary_search(continuations_.begin(), continuations_.end(), line + 1)) {
        return {begin, next, false};
    }
    return {begin, next - 2, true};
}

std::size_t LineIndex::LineOf(std::size_t offset) const {
    auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return static_cast<std::size_t>(after - starts_.begin()) - 1;
}

std::size_t LineIndex::LongestLine() const {
    return std::max(longestEnded_, size_ - starts_.back());
}

}  // namespace qordale
