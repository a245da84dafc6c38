#pragma once

// Host handles whose every operation does nothing and gives none, 0 or an
// empty value: a base for a test's own fake, which overrides only what its
// case is about.

#include "hostsdk/services.h"

namespace support {

class NullInterface : public Interface, public UtilityHost {
public:
    int SelectedNodeCount() override;
    SceneNode* SelectedNode(int i) override;
    TimeTick CurrentTime() override;
    HWND MainWindow() override;
    Viewport* AcquireActiveViewport() override;
    void ReturnViewport(Viewport* vpt) override;
    void RedrawViewports(TimeTick t, unsigned flags, Animatable* changed) override;
    void RedrawEverything(int flags) override;
    HWND AddPanelPage(HINSTANCE module, int templateId, DLGPROC proc, const char* title, LPARAM param,
                      unsigned flags, int category) override;
    void RemovePanelPage(HWND page) override;
    void EnterPickMode(PickModeCallback* mode) override;
    void LeavePickMode() override;
    SceneObject* MakeObject(SuperClassCode code, ClassKey key) override;
    SceneNode* MakeObjectNode(SceneObject* object) override;
    SceneNode* FindNodeByName(const char* name) override;
    void SetActiveGridNode(SceneNode* node) override;
    void RunHostCommand(int command) override;
    void CloseTool() override;
};

// A node named "", at the identity, with no object.
class NullNode : public SceneNode {
public:
    const char* NodeName() override;
    void SetNodeName(const char* name) override;
    Matrix3 NodeTransform(TimeTick t) override;
    void SetNodeTransform(TimeTick t, const Matrix3& tm) override;
    const ObjectState& EvaluateAtTime(TimeTick t, int flags) override;
    SceneObject* ObjectReference() override;

protected:
    ObjectState state_;  // of no object
};

// An object of super class 0 and class key (0, 0), without parameters or
// base, whose bounds stay as given.
class NullObject : public SceneObject {
public:
    SuperClassCode SuperClassOf() override;
    ClassKey ClassOf() override;
    ParamArray* Parameters() override;
    ParamArray* ParameterBlock(int index) override;
    SceneObject* BaseObject() override;
    void BoundsInFrame(TimeTick t, Box3& box, const Matrix3* tm, int selectionOnly) override;
};

class NullParams : public ParamArray {
public:
    void SetFloat(int index, TimeTick t, float value) override;
    void SetInt(int index, TimeTick t, int value) override;
};

}  // namespace support
