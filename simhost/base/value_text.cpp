#include "value_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace simhost {

std::string FormatFloat(float value) {
    if (std::fabs(value) < 5e-6f) value = 0.0f;  // no "-0" or "1e-07" from rounding
    // As "%g" writes it; to_chars does it without the C runtime's printf,
    // which a call log of a hundred thousand transforms would wait for.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, double(value), std::chars_format::general, 6).ptr;
    return std::string(text, end);
}

std::string ExactFloatText(float value) {
    char buffer[32];
    for (int precision = 6; precision <= 9; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, double(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    return buffer;
}

std::string FormatFixed(double value, int decimals) {
    // Measured first, so that no figure is cut short, however large.
    const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    std::string text(std::size_t(length), '\0');
    std::snprintf(&text[0], text.size() + 1, "%.*f", decimals, value);
    return text;
}

std::string FormatHex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", unsigned(value));
    return text;
}

std::string FormatPoint(const Point3& p) {
    return "(" + FormatFloat(p.x) + ", " + FormatFloat(p.y) + ", " + FormatFloat(p.z) + ")";
}

}  // namespace simhost
