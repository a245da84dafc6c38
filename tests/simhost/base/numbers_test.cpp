/*
 * Feeds words to the number readers and checks both what they answer and what they leave in the
 * caller's variable. Each variable starts at 42, so a reader that writes to it before refusing a
 * word is caught. One group of tests asks just whether a word was read, and a later one also tells
 * a word that is no number from a number out of range, whose messages are checked last.
 */
#include <gtest/gtest.h>

#include <string>

#include "numbers.h"

using simhost::ReadNumber;
using simhost::ReadWhole;

namespace {

// A word that is no number leaves the value as it was.
constexpr float Untouched = 42.0f;

// The whole word must be a number: a space before or after it, a comma or a second point refuses
// it. Too small and too large are treated differently: 1e-60 reads as 0, while 1e39 is refused.
TEST(NumbersTest, DecimalNumbersReadAsTheFloatTheyName) {
    struct Case {
        const char* word;
        bool read;
        float value;
    };
    const Case cases[] = {
        {"1", true, 1.0f},          {"-2.5", true, -2.5f},   {"+0.25", true, 0.25f}, {".5", true, 0.5f},
        {"7.", true, 7.0f},         {"1e3", true, 1000.0f},  {"-2.5E+1", true, -25.0f}, {"4e-2", true, 0.04f},
        // Too small for a float: the nearest it holds.
        {"1e-60", true, 0.0f},
        // Too large for one, and forms that are not decimal.
        {"1e39", false, Untouched}, {"-1e99", false, Untouched}, {"0x10", false, Untouched},
        {"0x1p3", false, Untouched}, {"inf", false, Untouched},  {"nan", false, Untouched},
        {"1e", false, Untouched},    {"e3", false, Untouched},   {".", false, Untouched},
        {"-", false, Untouched},     {"", false, Untouched},     {" 5", false, Untouched},
        {"5 ", false, Untouched},    {"1,5", false, Untouched},  {"1.2.3", false, Untouched},
        {"--1", false, Untouched},
    };
    for (const Case& c : cases) {
        float value = Untouched;
        EXPECT_EQ(c.read, ReadNumber(c.word, value)) << "'" << c.word << "'";
        EXPECT_FLOAT_EQ(c.value, value) << "'" << c.word << "'";
    }
}

// Both ends of the range are tried together with the first number past each. A word with a point
// or an exponent is refused even when its value is whole, as with 5.0 and 1e3.
TEST(NumbersTest, WholeNumbersFitIn32Bits) {
    struct Case {
        const char* word;
        bool read;
        long value;
    };
    const long untouched = 42;
    const Case cases[] = {
        {"0", true, 0},
        {"+5", true, 5},
        {"-17", true, -17},
        {"2147483647", true, 2147483647L},
        {"-2147483648", true, -2147483647L - 1},
        {"2147483648", false, untouched},
        {"-2147483649", false, untouched},
        {"99999999999999999999999", false, untouched},
        {"5.0", false, untouched},
        {"1e3", false, untouched},
        {"0x10", false, untouched},
        {"+", false, untouched},
        {"", false, untouched},
    };
    for (const Case& c : cases) {
        long value = untouched;
        EXPECT_EQ(c.read, ReadWhole(c.word, value)) << "'" << c.word << "'";
        EXPECT_EQ(c.value, value) << "'" << c.word << "'";
    }
}

// What the readers tell apart: a number, a word that is none, and a number
// written as they take it but too large for them to hold.
TEST(NumbersTest, ANumberTooLargeIsToldFromAWordThatIsNone) {
    using simhost::NumberWord;
    // One word goes to both readers, as the answers can differ: 2147483648 is a fair float but too
    // large for a whole number, and 1e-60 is a float but no whole number at all. The largest
    // float, about 3.4028e38, lies between the cases 3.4e38 and 3.5e38. Form comes before size:
    // 1e39x is no number, not one beyond range.
    struct Case {
        const char* word;
        NumberWord asNumber, asWhole;
    };
    const Case cases[] = {
        {"1", NumberWord::Read, NumberWord::Read},
        {"1e-60", NumberWord::Read, NumberWord::NotNumber},
        {"3.4e38", NumberWord::Read, NumberWord::NotNumber},
        {"3.5e38", NumberWord::BeyondRange, NumberWord::NotNumber},
        {"-1e39", NumberWord::BeyondRange, NumberWord::NotNumber},
        {"1e400", NumberWord::BeyondRange, NumberWord::NotNumber},
        {"2147483647", NumberWord::Read, NumberWord::Read},
        {"2147483648", NumberWord::Read, NumberWord::BeyondRange},
        {"-2147483649", NumberWord::Read, NumberWord::BeyondRange},
        {"99999999999999999999999", NumberWord::Read, NumberWord::BeyondRange},
        {"1e39x", NumberWord::NotNumber, NumberWord::NotNumber},
        {"inf", NumberWord::NotNumber, NumberWord::NotNumber},
        {" 1", NumberWord::NotNumber, NumberWord::NotNumber},
        {"", NumberWord::NotNumber, NumberWord::NotNumber},
    };
    for (const Case& c : cases) {
        float number = Untouched;
        long whole = 42;
        // Compared as ints so that a failure prints the values as plain numbers.
        EXPECT_EQ(int(c.asNumber), int(simhost::ReadNumberWord(c.word, number))) << "'" << c.word << "'";
        EXPECT_EQ(int(c.asWhole), int(simhost::ReadWholeWord(c.word, whole))) << "'" << c.word << "'";
        // What is not read leaves the value as it was.
        if (c.asNumber != NumberWord::Read) {
            // Exact equality is right here, since the value must not have been written at all.
            EXPECT_EQ(Untouched, number) << "'" << c.word << "'";
        }
        if (c.asWhole != NumberWord::Read) {
            EXPECT_EQ(42, whole) << "'" << c.word << "'";
        }
    }
    // The message quotes the word as it was written, not a value read from it, because no value
    // was read.
    EXPECT_EQ("'1e39' is beyond a float's range (about -3.4e38 to 3.4e38)", simhost::BeyondNumberText("1e39"));
    EXPECT_EQ("'2147483648' is beyond a whole number's range (-2147483648 to 2147483647)",
              simhost::BeyondWholeText("2147483648"));
}

}  // namespace
