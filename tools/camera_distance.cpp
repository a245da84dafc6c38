// The camera-distance spinner. (Being built.)

#include "plugin/oculaport.h"

void Oculaport::UpdateDistance(SceneNode* /*node*/) {}
void Oculaport::ApplyDistance() {}
