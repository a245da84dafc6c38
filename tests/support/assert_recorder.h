#pragma once

// Collects what assert1 reports while it lives, instead of the default line
// on standard error; the previous handler comes back when it goes. One at a
// time: the handler is process-wide.

#include <string>
#include <vector>

namespace support {

class AssertRecorder {
public:
    AssertRecorder();
    ~AssertRecorder();
    AssertRecorder(const AssertRecorder&) = delete;
    AssertRecorder& operator=(const AssertRecorder&) = delete;

    // Each report as "LINE FILE FUNCTION EXPRESSION", in order.
    const std::vector<std::string>& Reported() const;
    void Clear();
};

}  // namespace support
