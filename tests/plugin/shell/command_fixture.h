#pragma once

// What the command tests share: the plug-in opened in an in-process host,
// nodes made in its scene, the distance spinner's state, and a host that can
// withhold what a test asks it to.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "hostsdk/controls.h"
#include "hostsdk/geometry.h"
#include "resource.h"
#include "host.h"
#include "near.h"
#include "null_host.h"
#include "sequence.h"

namespace tooltest {

using support::ExpectNear;
using support::SameSequence;
using support::Text;

inline Matrix3 Moved(Matrix3 m, const Point3& position) {
    m.SetTranslation(position);
    return m;
}

// Rotation and scale as a modeller builds them (scale first), then a position.
inline Matrix3 Placed(const Point3& scale, float aboutZ, float aboutX, const Point3& position) {
    return Moved(ScaleMatrix(scale) * RotateZMatrix(aboutZ) * RotateXMatrix(aboutX), position);
}

inline Matrix3 At(const Point3& position) {
    Matrix3 m;
    m.IdentityMatrix();
    return Moved(m, position);
}

// The eight corners of an axis-aligned box, as a point mesh.
inline std::vector<Point3> Corners(const Point3& lo, const Point3& hi) {
    std::vector<Point3> points;
    for (int i = 0; i < 8; ++i)
        points.push_back({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
    return points;
}

constexpr SuperClassCode MeshSuperClass = 0x10;
constexpr ClassKey MeshClassKey{0x20, 0};
constexpr ClassKey CameraClassKey{0x1001, 0};

inline simhost::SimNode* MakeMeshNode(simhost::Scene& scene, const std::string& name,
                                      const std::vector<Point3>& points, const Matrix3& tm) {
    simhost::SimObject* mesh = scene.MakeObject(MeshSuperClass, MeshClassKey);
    mesh->MeshPoints() = points;
    simhost::SimNode* node = scene.MakeNode(mesh, name);
    node->Transform().Set(0, tm);
    return node;
}

inline simhost::SimNode* MakeCameraNode(simhost::Scene& scene, const std::string& name, const Matrix3& tm,
                                        float fov = 0.785398f) {
    simhost::SimObject* camera = scene.MakeObject(CameraSuperClass, CameraClassKey);
    camera->Params().Put(0, 0, fov);
    simhost::SimNode* node = scene.MakeNode(camera, name);
    node->Transform().Set(0, tm);
    return node;
}

// Every node of the scene that bears the name.
inline int NodesNamed(simhost::Scene& scene, const std::string& name) {
    int count = 0;
    for (const auto& node : scene.Nodes())
        if (node->Name() == name) ++count;
    return count;
}

struct SpinnerState {
    bool enabled = false;
    float value = 0.0f;
    float scale = 0.0f;
};

inline SpinnerState SpinnerOf(HWND page, int id) {
    SpinnerState state;
    ISpinnerControl* spinner = GetISpinner(GetDlgItem(page, id));
    if (!spinner) return state;
    state.enabled = spinner->IsSpinnerEnabled() != 0;
    state.value = spinner->SpinnerValue();
    state.scale = spinner->SpinnerScale();
    ReleaseISpinner(spinner);
    return state;
}

// A node and an object of the test's own, for host results that the scene
// never gives: an object without parameters, a node without an object.
class BareObject : public support::NullObject {
public:
    SuperClassCode SuperClassOf() override { return HelperSuperClass; }
    ClassKey ClassOf() override { return GridHelperClassKey; }
};

class BareNode : public support::NullNode {
public:
    std::string name;
    SceneObject* object = nullptr;
    Matrix3 tm = At({0, 0, 0});
    std::vector<TimeTick> writes;  // the time of every SetNodeTransform

    const char* NodeName() override { return name.c_str(); }
    void SetNodeName(const char* text) override { name = text ? text : ""; }
    Matrix3 NodeTransform(TimeTick) override { return tm; }
    void SetNodeTransform(TimeTick t, const Matrix3& m) override {
        tm = m;
        writes.push_back(t);
    }
    const ObjectState& EvaluateAtTime(TimeTick, int) override {
        state_ = ObjectState(object);
        return state_;
    }
    SceneObject* ObjectReference() override { return object; }
};

// The stand-in host, able to withhold what a test asks it to. With every
// knob at rest it is the stand-in host itself.
class FallibleHost : public simhost::Host {
public:
    int noNodeAtIndex = -1;         // SelectedNode gives none for this index
    int noNodeOnCall = -1;          // ... or on this SelectedNode call, counted from 0
    bool noObject = false;          // MakeObject gives none
    SceneObject* madeObject = nullptr;  // MakeObject gives this instead of a scene object
    SceneNode* madeNode = nullptr;      // and MakeObjectNode this for it
    SceneNode* foundNode = nullptr;     // FindNodeByName gives this
    bool noViewport = false;        // AcquireActiveViewport gives none

    SceneNode* SelectedNode(int i) override {
        const int call = selectedCalls_++;
        if (i == noNodeAtIndex || call == noNodeOnCall) {
            Withheld("SelectedNode " + std::to_string(i));
            return nullptr;
        }
        return Host::SelectedNode(i);
    }
    SceneObject* MakeObject(SuperClassCode code, ClassKey key) override {
        if (!noObject && !madeObject) return Host::MakeObject(code, key);
        Withheld("MakeObject");
        return madeObject;
    }
    SceneNode* MakeObjectNode(SceneObject* object) override {
        if (!madeObject || object != madeObject) return Host::MakeObjectNode(object);
        Withheld("MakeObjectNode");
        return madeNode;
    }
    SceneNode* FindNodeByName(const char* name) override {
        if (!foundNode) return Host::FindNodeByName(name);
        Withheld("FindNodeByName");
        return foundNode;
    }
    Viewport* AcquireActiveViewport() override {
        if (!noViewport) return Host::AcquireActiveViewport();
        Withheld("AcquireActiveViewport");
        return nullptr;
    }
    void ResetCalls() { selectedCalls_ = 0; }

private:
    // Logged under a name of its own, so that no counter takes it for the real call.
    void Withheld(const std::string& operation) { Log().Record(simhost::Call::ToHost, "Withheld", operation); }

    int selectedCalls_ = 0;
};

// The arguments of every logged call of that name, in order, each cut to
// its first `length` characters.
inline std::vector<std::string> ArgumentsOf(const simhost::CallLog& log, const std::string& name,
                                            std::size_t length = std::string::npos) {
    std::vector<std::string> arguments;
    for (const simhost::Call& call : log.Calls())
        if (call.name == name) arguments.push_back(call.arguments.substr(0, length));
    return arguments;
}

inline void OpenOculaport(simhost::Host& host) {
    ASSERT_TRUE(host.OpenUtility("Oculaport")) << host.Plugins().Listing();
}

// The host with the plug-in loaded; each test opens the utility once its
// scene is laid out, as a person would.
class ToolHost : public ::testing::Test {
protected:
    void SetUp() override { host.LoadPlugins("plugins"); }

    void Open() { OpenOculaport(host); }
    simhost::Scene& scene() { return host.GetScene(); }
    simhost::CallLog& log() { return host.Log(); }

    FallibleHost host;
};

}  // namespace tooltest
