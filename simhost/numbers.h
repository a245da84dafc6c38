#pragma once

// The numbers that scene files and session scripts take, read one way for
// both: decimal only, an optional sign, digits, an optional fraction and an
// optional exponent ("-2.5", "1e3", ".5"); no hex, no "inf" or "nan", no
// spaces. A whole number is an optional sign and digits.

#include <string>

namespace simhost {

bool IsDecimalNumber(const std::string& word);
bool IsDecimalWhole(const std::string& word);

// A decimal number that a float holds: false, with `value` untouched, for
// any other word and for one too large for a float. One too small for a
// float reads as the nearest it holds.
bool ReadNumber(const std::string& word, float& value);
// A whole number within 32 bits; false, with `value` untouched, otherwise.
bool ReadWhole(const std::string& word, long& value);

}  // namespace simhost
