// The construction grid turned to one side of the selected object. (Being built.)

#include "plugin/oculaport.h"

void Oculaport::ShowObjectSide(ObjectSide /*side*/) {}
