#pragma once

// The host's matrices turn by radians; what a person writes and reads (scene
// files, scripts, reports) is in degrees.

namespace simhost {

constexpr float Pi = 3.14159265358979f;
constexpr float DegreesPerRadian = 57.29577951308232f;

constexpr float Radians(float degrees) { return degrees / DegreesPerRadian; }
constexpr float Degrees(float radians) { return radians * DegreesPerRadian; }

}  // namespace simhost
