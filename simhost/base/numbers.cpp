/*
 * Reads words as floats or 32-bit whole numbers in two stages: a grammar check decides what counts
 * as a number, then std::from_chars converts it. The check comes first because from_chars would
 * also take "inf". ReadNumber and ReadWhole reduce the three-way result to a bool, so a caller
 * that wants to report an out-of-range word needs the NumberWord form.
 */
#include "numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "quoted_word.h"

namespace simhost {

bool IsDecimalNumber(std::string_view word) {
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < word.size() && word[i] >= '0' && word[i] <= '9') ++i;
        return i - start;
    };
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
    // Counts digits on both sides of the dot together, so ".5" and "5." pass while "." and "+"
    // fail.
    std::size_t mantissa = digits();
    if (i < word.size() && word[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
        ++i;
        if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == word.size();
}

bool IsDecimalWhole(std::string_view word) {
    // An empty word starts at 0 and a lone sign at 1; both then equal the size and are refused.
    std::size_t i = word.empty() || (word[0] != '+' && word[0] != '-') ? 0 : 1;
    if (i == word.size()) return false;
    for (; i < word.size(); ++i)
        if (word[i] < '0' || word[i] > '9') return false;
    return true;
}

NumberWord ReadNumberWord(std::string_view word, float& value) {
    if (!IsDecimalNumber(word)) return NumberWord::NotNumber;
    // from_chars takes no '+', and the checked word holds nothing else it refuses.
    const std::string_view text = word[0] == '+' ? word.substr(1) : word;
    float read = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
    if (error == std::errc::result_out_of_range) {
        // Too large is refused, too small reads as the nearest float: strtof
        // tells which, and such words are rare enough for its slower way.
        read = std::strtof(std::string(word).c_str(), nullptr);
    } else if (error != std::errc() || end != text.data() + text.size()) {
        return NumberWord::NotNumber;
    }
    // For "1e39" strtof gives an infinity, which stops here before `value` is touched; "1e-50"
    // comes back finite and is read.
    if (!std::isfinite(read)) return NumberWord::BeyondRange;
    value = read;
    return NumberWord::Read;
}

NumberWord ReadWholeWord(std::string_view word, long& value) {
    if (!IsDecimalWhole(word)) return NumberWord::NotNumber;
    const std::string_view digits = word[0] == '+' ? word.substr(1) : word;
    // Digits past what 64 bits hold are out of range too.
    long long read = 0;
    // Read wider than the result, so that 2147483648 parses and the comparison below can tell it
    // from a malformed word.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), read);
    if (error == std::errc::result_out_of_range || (error == std::errc() && (read < INT32_MIN || read > INT32_MAX)))
        return NumberWord::BeyondRange;
    if (error != std::errc() || end != digits.data() + digits.size()) return NumberWord::NotNumber;
    value = static_cast<long>(read);
    return NumberWord::Read;
}

bool ReadNumber(std::string_view word, float& value) { return ReadNumberWord(word, value) == NumberWord::Read; }

bool ReadWhole(std::string_view word, long& value) { return ReadWholeWord(word, value) == NumberWord::Read; }

std::string BeyondNumberText(std::string_view word) {
    return QuotedWord(word) + " is beyond a float's range (about -3.4e38 to 3.4e38)";
}

std::string BeyondWholeText(std::string_view word) {
    return QuotedWord(word) + " is beyond a whole number's range (-2147483648 to 2147483647)";
}

}  // namespace simhost
