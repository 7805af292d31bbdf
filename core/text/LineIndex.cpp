#include "LineIndex.h"

#include <algorithm>
#include <cassert>
#include <new>
#include <vector>

#include "ByteScan.h"
#include "GbkCharacters.h"
#include "WorkerPool.h"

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

namespace {

// A text this long has its line ends found on the worker threads, a piece each; only the
// cheap walk over them is left to one thread.
constexpr std::size_t kParallelBytes = 4 << 20;
constexpr std::size_t kTypicalLineBytes = 48;  // a guess that spares most regrowth

void CollectLineEnds(std::string_view text, std::size_t from, std::vector<std::size_t>& ends) {
    std::size_t found[256];
    while (from < text.size()) {
        const std::size_t count = FindBytes(text, from, '\n', found);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t lf = found[i];
            if (lf > 0 && text[lf - 1] == '\r')  // a lone LF is text
                ends.push_back(lf);
        }
    }
}

// The LF of every CR LF in text[from, end), found on the workers a piece each: the pieces'
// lists, in order.
std::vector<std::vector<std::size_t>> LineEndsInParallel(std::string_view text, std::size_t from) {
    const int pieces = 2 * WorkerCount();
    const std::size_t length = text.size() - from;
    std::vector<std::vector<std::size_t>> found(static_cast<std::size_t>(pieces));
    std::vector<char> failed(static_cast<std::size_t>(pieces), 0);
    RunOnWorkers(pieces, [&](int piece) {
        const auto at = [&](int index) {
            return index == pieces ? text.size()
                                   : from + length / static_cast<std::size_t>(pieces) *
                                                static_cast<std::size_t>(index);
        };
        std::vector<std::size_t>& ends = found[static_cast<std::size_t>(piece)];
        try {
            ends.reserve((at(piece + 1) - at(piece)) / kTypicalLineBytes);
            CollectLineEnds(text.substr(0, at(piece + 1)), at(piece), ends);
        } catch (const std::bad_alloc&) {
            failed[static_cast<std::size_t>(piece)] = 1;
        }
    });
    if (std::find(failed.begin(), failed.end(), 1) != failed.end())
        throw std::bad_alloc();
    return found;
}

}  // namespace

void LineIndex::IndexFrom(std::string_view text, std::size_t from) {
    if (text.size() - from >= kParallelBytes && WorkerCount() > 1) {
        const std::vector<std::vector<std::size_t>> pieces = LineEndsInParallel(text, from);
        std::size_t lines = 0;
        for (const auto& ends : pieces) lines += ends.size();
        starts_.reserve(starts_.size() + lines);
        for (const auto& ends : pieces) {
            for (const std::size_t lf : ends) EndLine(text, lf);
        }
    } else {
        // Small appends, a million of them for a code export, take no allocation here.
        std::size_t found[256];
        while (from < text.size()) {
            const std::size_t count = FindBytes(text, from, '\n', found);
            for (std::size_t i = 0; i < count; ++i) {
                if (found[i] > 0 && text[found[i] - 1] == '\r')  // a lone LF is text
                    EndLine(text, found[i]);
            }
        }
    }
    // A CR at the very end may yet pair with an LF, so it stays with the open line.
    const bool endsWithCr = !text.empty() && text.back() == '\r';
    CutLongLine(text, text.size() - (endsWithCr ? 1 : 0));
}

// The open line ends at the CR LF whose LF is at `lf`.
void LineIndex::EndLine(std::string_view text, std::size_t lf) {
    if (lf - 1 - starts_.back() > maxLineBytes_)  // rare: a call only then
        CutLongLine(text, lf - 1);
    longestEnded_ = std::max(longestEnded_, lf - 1 - starts_.back());
    starts_.push_back(lf + 1);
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
