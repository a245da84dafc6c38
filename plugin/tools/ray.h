#pragma once

#include "hostsdk/point3.h"

// A world-space ray: the eye it starts from and a unit direction.
struct Ray {
    Point3 origin;
    Point3 direction;
};
