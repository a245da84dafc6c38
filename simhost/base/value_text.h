#pragma once

// The numbers as the call log, the reports and messages show them, and as
// the host types them into a field.

#include <cstdint>
#include <string>

#include "hostsdk/geometry.h"

namespace simhost {

// "1.5", "(1, 2, 3)": six significant digits as "%g" gives them, and 0 for
// what rounding leaves of nothing (no "-0", no "1e-07").
std::string FormatFloat(float value);
std::string FormatPoint(const Point3& p);
// The shortest text that reads back as the same float: what the host types
// into a spinner's field, so that the plug-in reads the value it was given.
std::string ExactFloatText(float value);
// "12.35": a figure with so many decimals, as "%.*f" gives them.
std::string FormatFixed(double value, int decimals);
// "0x1F": a code or key of the SDK, in capital hex digits.
std::string FormatHex(std::uint32_t value);

}  // namespace simhost
