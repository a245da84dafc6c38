#pragma once

// The host's matrices turn by radians; what a person writes and reads (scene
// files, scripts, reports) is in degrees.

namespace simhost {

// In double for the measures worked out in double; Pi is the same number as a float.
constexpr double PiDouble = 3.14159265358979323846;
constexpr float Pi = float(PiDouble);
constexpr float DegreesPerRadian = 57.29577951308232f;

constexpr float Radians(float degrees) { return degrees / DegreesPerRadian; }
constexpr float Degrees(float radians) { return radians * DegreesPerRadian; }

}  // namespace simhost
