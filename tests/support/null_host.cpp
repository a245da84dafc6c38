/*
 * Answers queries with fixed neutral values and ignores commands. Nothing passed in is remembered,
 * so a name or transform set on a node does not show in what it returns later. The answers agree
 * with each other: the selection count is 0 and asking for a selected node gives null. Code driven
 * through these classes must therefore cope with null handles, unless a fake overrides the method.
 */
#include "null_host.h"

namespace support {

int NullInterface::SelectedNodeCount() { return 0; }
SceneNode* NullInterface::SelectedNode(int) { return nullptr; }
TimeTick NullInterface::CurrentTime() { return 0; }
HWND NullInterface::MainWindow() { return nullptr; }
Viewport* NullInterface::AcquireActiveViewport() { return nullptr; }
void NullInterface::ReturnViewport(Viewport*) {}
void NullInterface::RedrawViewports(TimeTick, unsigned, Animatable*) {}
void NullInterface::RedrawEverything(int) {}
HWND NullInterface::AddPanelPage(HINSTANCE, int, DLGPROC, const char*, LPARAM, unsigned, int) { return nullptr; }
void NullInterface::RemovePanelPage(HWND) {}
void NullInterface::EnterPickMode(PickModeCallback*) {}
void NullInterface::LeavePickMode() {}
SceneObject* NullInterface::MakeObject(SuperClassCode, ClassKey) { return nullptr; }
SceneNode* NullInterface::MakeObjectNode(SceneObject*) { return nullptr; }
SceneNode* NullInterface::FindNodeByName(const char*) { return nullptr; }
void NullInterface::SetActiveGridNode(SceneNode*) {}
void NullInterface::RunHostCommand(int) {}
void NullInterface::CloseTool() {}

const char* NullNode::NodeName() { return ""; }
void NullNode::SetNodeName(const char*) {}
Matrix3 NullNode::NodeTransform(TimeTick) {
    Matrix3 tm;
    tm.IdentityMatrix();
    return tm;
}
void NullNode::SetNodeTransform(TimeTick, const Matrix3&) {}
// The reference is to the node's own member, so it is valid only while the node lives; a derived
// fake can change state_ to alter the answer.
const ObjectState& NullNode::EvaluateAtTime(TimeTick, int) { return state_; }
SceneObject* NullNode::ObjectReference() { return nullptr; }

SuperClassCode NullObject::SuperClassOf() { return 0; }
ClassKey NullObject::ClassOf() { return {}; }
ParamArray* NullObject::Parameters() { return nullptr; }
ParamArray* NullObject::ParameterBlock(int) { return nullptr; }
SceneObject* NullObject::BaseObject() { return nullptr; }
// The box is not even emptied, so the caller must initialise it before the call.
void NullObject::BoundsInFrame(TimeTick, Box3&, const Matrix3*, int) {}

void NullParams::SetFloat(int, TimeTick, float) {}
void NullParams::SetInt(int, TimeTick, int) {}

}  // namespace support
