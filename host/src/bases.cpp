// The host's base classes: what a plug-in's classes inherit unchanged.

#include <cstdlib>

#include "hostsdk/plugin.h"

InterfaceServer::~InterfaceServer() = default;
BaseInterface* InterfaceServer::GetInterface(Interface_ID) { return nullptr; }

ClassDesc::ClassDesc() = default;
ClassDesc::~ClassDesc() { std::free(published_); }
int ClassDesc::PublishedInterfaceCount() { return publishedCount_; }
FPInterface* ClassDesc::PublishedInterface(int i) {
    return i >= 0 && i < publishedCount_ ? published_[i] : nullptr;
}
void ClassDesc::PublishInterface(FPInterface* fp) {
    void* grown = std::realloc(published_, sizeof(FPInterface*) * (publishedCount_ + 1));
    if (!grown) return;
    published_ = static_cast<FPInterface**>(grown);
    published_[publishedCount_++] = fp;
}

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
