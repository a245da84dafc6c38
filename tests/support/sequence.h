#pragma once

// A recorded sequence of calls compared with the expected one, in the manner
// of Wine's ok_sequence: on a mismatch the message names the sequence and
// prints both whole, side by side, marking the first line that differs.
//
//     EXPECT_TRUE(SameSequence("closing", want, got));

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace support {

::testing::AssertionResult SameSequence(const std::string& name, const std::vector<std::string>& expected,
                                        const std::vector<std::string>& recorded);

}  // namespace support
