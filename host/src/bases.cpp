// The host's base classes: what a plug-in's classes inherit unchanged.

#include "hostsdk/plugin.h"

// Gives the optional virtual operations their neutral answers: null, zero, FALSE or an empty body,
// and TRUE for animatable picks and for ending a pick mode on a right click. A derived class
// overrides what it needs and must supply the pure virtual ones itself.
InterfaceServer::~InterfaceServer() = default;
BaseInterface* InterfaceServer::GetInterface(Interface_ID) { return nullptr; }

ClassDesc::ClassDesc() = default;
ClassDesc::~ClassDesc() = default;
int ClassDesc::PublishedInterfaceCount() { return 0; }
// Pairs with the count of zero: a class that publishes interfaces overrides both.
FPInterface* ClassDesc::PublishedInterface(int) { return nullptr; }

UtilityObj::~UtilityObj() = default;
void UtilityObj::SelectionChanged(Interface*, UtilityHost*) {}
void UtilityObj::SetStartupText(CStr) {}

PickModeCallback::~PickModeCallback() = default;
BOOL PickModeCallback::AllowAnimatablePick() { return TRUE; }
BOOL PickModeCallback::OnRightClick(Interface*, Viewport*) { return TRUE; }
void PickModeCallback::OnEnter() {}
void PickModeCallback::OnExit() {}
HCURSOR PickModeCallback::DefaultCursor() { return nullptr; }
HCURSOR PickModeCallback::HitCursor() { return nullptr; }
PickNodeFilter* PickModeCallback::NodeFilter() { return nullptr; }
BOOL PickModeCallback::MultiplePicks() { return FALSE; }
