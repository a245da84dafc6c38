#include "classdesc.h"

#include "oculaport.h"
#include "resource.h"

// Both statics are defined here so that their order is fixed: the utility
// is constructed first and destroyed last, after the descriptor.
Oculaport theUtility;
OculaportUtilClassDesc theClassDesc;

int OculaportUtilClassDesc::IsListed() { return 1; }
void* OculaportUtilClassDesc::Produce(int /*loading*/) { return &theUtility; }
const char* OculaportUtilClassDesc::DisplayName() { return LoadResText(IDS_CLASS_NAME); }
SuperClassCode OculaportUtilClassDesc::SuperClass() { return UtilitySuperClass; }
ClassKey OculaportUtilClassDesc::ClassIdentity() { return OculaportClassKey; }
const char* OculaportUtilClassDesc::CategoryName() { return LoadResText(IDS_CATEGORY); }
