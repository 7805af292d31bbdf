#include "LetterForms.h"

#include "GbkCharacters.h"

namespace qordale {

namespace {

bool IsLetterFormAt(std::string_view text, std::size_t at) {
    return GbkCharLength(text, at) == 2 &&
           GbkLetterForm(static_cast<unsigned char>(text[at]),
                         static_cast<unsigned char>(text[at + 1])) != '\0';
}

}  // namespace

bool HasLetterForms(std::string_view text) {
    // Most texts have no byte that could lead such a character: a look at each byte, then a
    // walk over the characters only when one is there.
    bool maybe = false;
    for (const char byte : text)
        maybe = maybe || IsLetterFormLead(static_cast<unsigned char>(byte));
    if (!maybe)
        return false;
    for (std::size_t at = 0; at < text.size(); at += GbkCharLength(text, at)) {
        if (IsLetterFormAt(text, at))
            return true;
    }
    return false;
}

bool FoldLetterForms(std::string_view text, std::string& folded) {
    folded.clear();
    folded.reserve(text.size());
    bool replaced = false;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = GbkCharLength(text, at);
        const char form = length == 2 ? GbkLetterForm(static_cast<unsigned char>(text[at]),
                                                      static_cast<unsigned char>(text[at + 1]))
                                      : '\0';
        if (form != '\0') {
            folded += form;
            replaced = true;
        } else {
            folded.append(text.substr(at, length));
        }
        at += length;
    }
    return replaced;
}

}  // namespace qordale
