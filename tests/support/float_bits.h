#pragma once

// Floats by their IEEE single-precision bits, for values that must be exact.

#include <cstdint>
#include <cstring>

namespace support {

inline float FloatFromBits(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

inline std::uint32_t BitsOf(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

}  // namespace support
