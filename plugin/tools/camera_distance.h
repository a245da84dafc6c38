#pragma once

// The distance from a camera to a node, as the distance spinner shows it,
// and the slide along the camera's line of sight that sets it.

#include "hostsdk/point3.h"

// Measured also where the squares of the difference overflow a float;
// infinite only for a distance that no float holds.
float CameraDistance(const Point3& camera, const Point3& node);

// Only a finite distance above a hundredth is shown; a NaN is not.
bool DistanceShown(float distance);

// The spinner steps by a thousandth of the distance it shows.
float DistanceStep(float distance);

// Where a node at `node` lands when slid along the line from the camera
// through it to `distance` from the camera. False, and `moved` untouched,
// for a node that stands on the camera (it has no line to slide along) and
// for a landing that is not finite or that rounding puts on the camera.
bool SlideAlongSight(const Point3& camera, const Point3& node, float distance, Point3& moved);
