#pragma once

#include "hostsdk/point3.h"
#include "hostsdk/services.h"

// The marker of the point tool: a sphere of the size with 4 segments, placed
// at the position at time 0, then one complete redraw. Stops at the first
// thing the host fails to give. True when the node was made.
bool CreateMarkerSphere(Interface* ip, float size, const Point3& position);
