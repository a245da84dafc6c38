#pragma once

#include "hostsdk/point3.h"

// A world-space ray: the eye it starts from and a unit direction.
struct Ray {
    Point3 origin;
    Point3 direction;
};

// The six sides a construction grid can be turned to.
enum class ObjectSide { Top = 0, Front = 1, Left = 2, Right = 3, Back = 4, Bottom = 5 };
