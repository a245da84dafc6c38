#pragma once

// Near-comparisons of geometry values; a failure prints both values whole.

#include <gtest/gtest.h>

#include <string>

#include "hostsdk/geometry.h"

namespace support {

// "(x, y, z)" with nine significant digits, enough to tell floats apart.
std::string Text(const Point3& p);
// The four rows, each as a Point3.
std::string Text(const Matrix3& m);

// Each coordinate within eps; `what` names the value in the message.
void ExpectNear(const Point3& want, const Point3& got, float eps = 1e-4f, const std::string& what = "");
// The four rows within eps; the flags are not compared.
void ExpectNear(const Matrix3& want, const Matrix3& got, float eps = 1e-4f, const std::string& what = "");

}  // namespace support
