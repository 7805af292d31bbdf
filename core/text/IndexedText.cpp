#include "IndexedText.h"

namespace qordale {

void IndexedText::Set(std::string_view bytes) {
    TrivialBuffer<char> copy;
    copy.append(bytes.data(), bytes.size());
    Set(std::move(copy));
}

void IndexedText::Set(TrivialBuffer<char> bytes) {
    bytes_ = std::move(bytes);
    IndexAfresh();
}

void IndexedText::IndexAfresh() {
    lines_.Clear();
    try {
        lines_.Extend(Bytes());
    } catch (...) {
        bytes_ = TrivialBuffer<char>();  // an empty text rather than one without its line index
        lines_.Clear();
        throw;
    }
}

void IndexedText::Append(std::string_view more) {
    if (more.empty())
        return;
    const std::size_t oldSize = bytes_.size();
    bytes_.append(more.data(), more.size());
    try {
        lines_.Extend(Bytes());
    } catch (...) {
        bytes_.resize(oldSize);  // the text as it was, with its index
        throw;
    }
}

}  // namespace qordale
