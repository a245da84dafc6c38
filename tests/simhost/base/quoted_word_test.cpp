#include <gtest/gtest.h>

#include <string>

#include "quoted_word.h"

namespace {

// A word of up to 40 bytes is quoted whole; a longer one by as much of its
// start as ends between UTF-8 characters, and its length.
TEST(QuotedWordTest, ALongWordIsQuotedByItsStartAndLength) {
    const std::string a38(38, 'a'), a39(39, 'a'), a40(40, 'a');
    struct Case {
        std::string word;
        std::string quoted;
    };
    const Case cases[] = {
        {"", "''"},
        {"Box01", "'Box01'"},
        {a40, "'" + a40 + "'"},
        {a40 + "b", "'" + a40 + "...' (41 bytes)"},
        {std::string(1 << 20, 'x'), "'" + std::string(40, 'x') + "...' (1048576 bytes)"},
        // Two bytes at 40 and 41, three at 39 to 41, four at 38 to 41: each left out whole.
        {a39 + "\xC3\xA9", "'" + a39 + "...' (41 bytes)"},
        {a38 + "\xE4\xB8\xAD" "b", "'" + a38 + "...' (42 bytes)"},
        {a38 + "\xF0\x9F\x98\x80", "'" + a38 + "...' (42 bytes)"},
        // One that ends at 40 is kept.
        {a38 + "\xC3\xA9" "b", "'" + a38 + "\xC3\xA9...' (41 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word.substr(0, 60));
        EXPECT_EQ(c.quoted, simhost::QuotedWord(c.word));
    }
}

}  // namespace
