#pragma once

// The numbers that scene files and session scripts take, read one way for
// both: decimal only, an optional sign, digits, an optional fraction and an
// optional exponent ("-2.5", "1e3", ".5"); no hex, no "inf" or "nan", no
// spaces. A whole number is an optional sign and digits.

#include <string>
#include <string_view>

namespace simhost {

bool IsDecimalNumber(std::string_view word);
bool IsDecimalWhole(std::string_view word);

// What a word is to the readers below: a number they read, no number, or a
// number written as they take it but too large to hold.
enum class NumberWord { Read, NotNumber, BeyondRange };

// A decimal number that a float holds, read into `value`; a word of any
// other form, or one too large for a float, leaves `value` untouched. One
// too small for a float reads as the nearest it holds.
NumberWord ReadNumberWord(std::string_view word, float& value);
// A whole number within 32 bits, read into `value`.
NumberWord ReadWholeWord(std::string_view word, long& value);
bool ReadNumber(std::string_view word, float& value);
bool ReadWhole(std::string_view word, long& value);

// What an error says of a word the readers found BeyondRange:
// "'1e39' is beyond a float's range (about -3.4e38 to 3.4e38)",
// "'2147483648' is beyond a whole number's range (-2147483648 to 2147483647)".
std::string BeyondNumberText(std::string_view word);
std::string BeyondWholeText(std::string_view word);

}  // namespace simhost
