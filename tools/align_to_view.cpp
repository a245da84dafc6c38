// The selection given the rotation of the active view. (Being built.)

#include "plugin/oculaport.h"

void Oculaport::AlignSelectionToView() {}
