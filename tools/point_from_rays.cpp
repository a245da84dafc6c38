// The point two rays aim at, and its marker sphere. (Being built.)

#include "plugin/oculaport.h"

void Oculaport::CreatePointFromRays(Ray /*first*/, Ray /*second*/) {}
