#pragma once

// The numbers that scene files and session scripts take, read one way for
// both: decimal only, an optional sign, digits, an optional fraction and an
// optional exponent ("-2.5", "1e3", ".5"); no hex, no "inf" or "nan", no
// spaces. A whole number is an optional sign and digits.

#include <string_view>

namespace simhost {

bool IsDecimalNumber(std::string_view word);
bool IsDecimalWhole(std::string_view word);

// A decimal number that a float holds: false, with `value` untouched, for
// any other word and for one too large for a float. One too small for a
// float reads as the nearest it holds.
bool ReadNumber(std::string_view word, float& value);
// A whole number within 32 bits; false, with `value` untouched, otherwise.
bool ReadWhole(std::string_view word, long& value);

}  // namespace simhost
