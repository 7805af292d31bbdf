#include "IndexedText.h"

namespace qordale {

void IndexedText::Set(std::string bytes) {
    bytes_ = std::move(bytes);
    lines_.Clear();
    try {
        lines_.Extend(bytes_);
    } catch (...) {
        bytes_.clear();  // an empty text rather than one without its line index
        lines_.Clear();
        throw;
    }
}

void IndexedText::Append(std::string_view more) {
    if (more.empty())
        return;
    const std::size_t oldSize = bytes_.size();
    bytes_.append(more);
    try {
        lines_.Extend(bytes_);
    } catch (...) {
        bytes_.resize(oldSize);  // the text as it was, with its index
        throw;
    }
}

}  // namespace qordale
