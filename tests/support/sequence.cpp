/*
 * Compares two lists of strings for a test and, when they differ, builds a table showing both.
 * Equal lists return at once; otherwise the first differing row and the column width are found
 * before the rows are written.
 */
#include "sequence.h"

#include <algorithm>

namespace support {

::testing::AssertionResult SameSequence(const std::string& name, const std::vector<std::string>& expected,
                                        const std::vector<std::string>& recorded) {
    if (expected == recorded) return ::testing::AssertionSuccess();

    const size_t rows = std::max(expected.size(), recorded.size());
    size_t first = 0;
    while (first < rows && first < expected.size() && first < recorded.size() &&
           expected[first] == recorded[first])
        ++first;
    // Starting at 8, the length of "expected", keeps the header's width - 8 from wrapping below
    // zero.
    size_t width = 8;
    for (const std::string& line : expected) width = std::max(width, line.size());

    std::string out = "sequence \"" + name + "\" differs at line " + std::to_string(first + 1) + " (" +
                      std::to_string(expected.size()) + " expected, " + std::to_string(recorded.size()) +
                      " recorded)\n";
    out += "    " + std::string("expected") + std::string(width - 8 + 2, ' ') + "recorded\n";
    for (size_t i = 0; i < rows; ++i) {
        const std::string want = i < expected.size() ? expected[i] : "(nothing)";
        const std::string got = i < recorded.size() ? recorded[i] : "(nothing)";
        const char* mark = i == first ? ">>  " : (want == got ? "    " : " *  ");
        // "(nothing)" has 9 characters and is not measured into width, so min keeps the unsigned
        // subtraction from wrapping.
        out += mark + want + std::string(width - std::min(width, want.size()) + 2, ' ') + got + "\n";
    }
    return ::testing::AssertionFailure() << out;
}

}  // namespace support
