#pragma once

// The host's services, as abstract handles. The plug-in borrows every handle
// it is given and frees none, except as each operation says.

#include <windows.h>

#include "hostsdk/geometry.h"
#include "hostsdk/plugin.h"

class SceneNode;
class SceneObject;
class ParamArray;
class PickModeCallback;
class Animatable;

// Flags of RedrawViewports and RedrawEverything.
constexpr unsigned RedrawNormal = 8;
constexpr int RedrawEverythingInteractive = 1;
// Host command: show the active construction grid's view in the active viewport.
constexpr int ViewActiveGridCommand = 114;

// The state of an object evaluated at a time. The host lends one out; a
// caller that keeps it takes a copy and lets the copy go when done.
class HOSTSDK_API ObjectState {
public:
    ObjectState();
    explicit ObjectState(SceneObject* object);
    ObjectState(const ObjectState& other);
    ObjectState& operator=(const ObjectState& other);
    ~ObjectState();

    SceneObject* Object() const { return object_; }

private:
    SceneObject* object_;
};

class ParamArray {
public:
    virtual void SetFloat(int index, TimeTick t, float value) = 0;
    virtual void SetInt(int index, TimeTick t, int value) = 0;

protected:
    ~ParamArray() = default;
};

class SceneObject {
public:
    virtual SuperClassCode SuperClassOf() = 0;
    virtual ClassKey ClassOf() = 0;
    virtual ParamArray* Parameters() = 0;
    virtual ParamArray* ParameterBlock(int index) = 0;
    virtual SceneObject* BaseObject() = 0;  // what a derived object wraps
    // The bounds of every point of the object mapped by tm.
    virtual void BoundsInFrame(TimeTick t, Box3& box, const Matrix3* tm, int selectionOnly) = 0;

protected:
    ~SceneObject() = default;
};

class SceneNode {
public:
    virtual const char* NodeName() = 0;
    virtual void SetNodeName(const char* name) = 0;
    virtual Matrix3 NodeTransform(TimeTick t) = 0;  // world transform
    virtual void SetNodeTransform(TimeTick t, const Matrix3& tm) = 0;
    virtual const ObjectState& EvaluateAtTime(TimeTick t, int flags) = 0;
    virtual SceneObject* ObjectReference() = 0;

protected:
    ~SceneNode() = default;
};

class ViewWindow {
public:
    virtual int WidthPixels() = 0;
    virtual int HeightPixels() = 0;

protected:
    ~ViewWindow() = default;
};

class Viewport {
public:
    // World to view: the eye at the origin looking along -Z, X right, Y up.
    virtual void ViewMatrix(Matrix3& tm) = 0;
    virtual int IsPerspective() = 0;
    virtual float FieldOfView() = 0;  // radians across the width
    virtual SceneNode* CameraNode() = 0;
    virtual ViewWindow* ViewWindowOf() = 0;

protected:
    ~Viewport() = default;
};

class UtilityHost {
public:
    virtual void CloseTool() = 0;

protected:
    ~UtilityHost() = default;
};

// The core interface: the host's scene, viewports and panels.
class Interface {
public:
    virtual int SelectedNodeCount() = 0;
    virtual SceneNode* SelectedNode(int i) = 0;
    virtual TimeTick CurrentTime() = 0;
    virtual HWND MainWindow() = 0;

    virtual Viewport* AcquireActiveViewport() = 0;
    virtual void ReturnViewport(Viewport* vpt) = 0;
    virtual void RedrawViewports(TimeTick t, unsigned flags, Animatable* changed) = 0;
    virtual void RedrawEverything(int flags) = 0;

    // The page is created inside the call; the title is copied.
    virtual HWND AddPanelPage(HINSTANCE module, int templateId, DLGPROC proc, const char* title,
                              LPARAM param, unsigned flags, int category) = 0;
    virtual void RemovePanelPage(HWND page) = 0;  // destroyed inside the call

    virtual void EnterPickMode(PickModeCallback* mode) = 0;
    virtual void LeavePickMode() = 0;

    virtual SceneObject* MakeObject(SuperClassCode code, ClassKey key) = 0;
    virtual SceneNode* MakeObjectNode(SceneObject* object) = 0;
    virtual SceneNode* FindNodeByName(const char* name) = 0;
    virtual void SetActiveGridNode(SceneNode* node) = 0;
    virtual void RunHostCommand(int command) = 0;

protected:
    ~Interface() = default;
};

// The core interface the host registered when it started.
HOSTSDK_API Interface* GetCOREInterface();
