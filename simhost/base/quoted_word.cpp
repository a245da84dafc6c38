/*
 * Quotes words for error messages, shortening long ones at a character boundary.
 */
#include "quoted_word.h"

namespace simhost {

std::string_view Utf8Prefix(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text;
    // text[cut] is the first byte dropped: a two-byte character at 39 and 40 moves a cut of 40 to
    // 39.
    std::size_t cut = limit;
    // A continuation byte belongs to the character before it.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut);
}

std::string QuotedWord(std::string_view word) {
    if (word.size() <= QuotedWordLimit) return "'" + std::string(word) + "'";
    return "'" + std::string(Utf8Prefix(word, QuotedWordLimit)) + "...' (" + std::to_string(word.size()) + " bytes)";
}

}  // namespace simhost
