/*
 * Checks the spelling of a word by hand before the C library converts it, because strtof and
 * strtoll also take leading spaces and stop quietly at trailing text. Each reader then checks the
 * range and writes its output only on success.
 */
#include "simhost/numbers.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace simhost {

bool IsDecimalNumber(const std::string& word) {
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < word.size() && word[i] >= '0' && word[i] <= '9') ++i;
        return i - start;
    };
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
    std::size_t mantissa = digits();
    if (i < word.size() && word[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // Digits on either side of the point will do, so "5." and ".5" pass while "." and "-" fail.
    if (mantissa == 0) return false;
    if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
        ++i;
        if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == word.size();
}

bool IsDecimalWhole(const std::string& word) {
    std::size_t i = word.empty() || (word[0] != '+' && word[0] != '-') ? 0 : 1;
    if (i == word.size()) return false;
    for (; i < word.size(); ++i)
        if (word[i] < '0' || word[i] > '9') return false;
    return true;
}

bool ReadNumber(const std::string& word, float& value) {
    if (!IsDecimalNumber(word)) return false;
    const float read = std::strtof(word.c_str(), nullptr);
    // Overflow reads as infinity: "1e39" is well formed but refused here.
    if (!std::isfinite(read)) return false;
    value = read;
    return true;
}

bool ReadWhole(const std::string& word, long& value) {
    // Digits past what a long long holds saturate, which is out of range too.
    if (!IsDecimalWhole(word)) return false;
    const long long read = std::strtoll(word.c_str(), nullptr, 10);
    // A long has 32 bits on Windows, so this check keeps the cast exact: 2147483647 passes,
    // 2147483648 does not.
    if (read < INT32_MIN || read > INT32_MAX) return false;
    value = static_cast<long>(read);
    return true;
}

}  // namespace simhost
