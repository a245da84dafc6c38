#pragma once

// The objects of the scene: the host's classes and their points.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "hostsdk/services.h"
#include "change_clock.h"
#include "parameters.h"

namespace simhost {

class CallLog;

// The host's own classes beyond those the SDK surface names.
constexpr ClassKey MeshClassKey{0x20, 0};
constexpr ClassKey CameraClassKey{0x1001, 0};
constexpr ClassKey DerivedClassKey{0x0dee, 0};

enum class ObjectKind : std::uint8_t { Sphere, Grid, Box, Mesh, Camera, Derived, Other };

// An object of the scene. The host's classes:
//   sphere  0x10, (0x11, 0):   parameter 0 radius, 1 segments
//   grid    0x50, (0x2010, 0): parameter 0 length along y, 1 width along x
//   box     0x10, (0x10, 0):   parameters 0 length (y), 1 width (x), 2 height (z)
//   mesh    0x10, (0x20, 0):   a list of points
//   camera  0x20, (0x1001, 0): parameter 0 field of view in radians
//   derived 2:                 wraps a base object
class SimObject : public SceneObject {
public:
    SimObject(ObjectKind kind, SuperClassCode superClass, ClassKey key, const SceneHome* home);

    // The kind's name in lower case, as scene files and reports write it:
    // "sphere", "grid", "box", "mesh", "camera", "derived", "object".
    static const char* KindName(ObjectKind kind);

    ObjectKind Kind() const { return kind_; }
    SimParams& Params() { return params_; }
    const SimParams& Params() const { return params_; }
    std::vector<Point3>& MeshPoints() {
        changed_.Touch();  // what is handed out to be written is taken as written
        if (!meshPoints_) meshPoints_ = std::make_unique<std::vector<Point3>>();
        return *meshPoints_;
    }
    const std::vector<Point3>& MeshPoints() const {
        static const std::vector<Point3> none;
        return meshPoints_ ? *meshPoints_ : none;
    }
    void SetBase(SimObject* base) {
        changed_.Touch();
        base_ = base;
    }
    SimObject* Base() const { return base_; }
    // The last tick of the change clock at which its points, base or parameters changed.
    std::uint64_t LastChange() const { return std::max(changed_.Tick(), params_.LastChange()); }

    // The object's own points at time t, in object space (a derived object
    // has its base's). Sphere: poles, rings and the six axis extremes. Box:
    // its 8 corners, centred on the origin in x and y, z from 0 to height.
    // Grid: the 4 corners of length (y) by width (x) in its XY plane. Mesh:
    // its points. Camera: its origin. Other: none.
    std::vector<Point3> PointsAt(TimeTick t) const;
    // The object under any derived wrappers.
    const SimObject* Innermost() const;

    // SceneObject, as a plug-in sees it (logged)
    SuperClassCode SuperClassOf() override;
    ClassKey ClassOf() override;
    ParamArray* Parameters() override;
    ParamArray* ParameterBlock(int index) override;
    SceneObject* BaseObject() override;
    void BoundsInFrame(TimeTick t, Box3& box, const Matrix3* tm, int selectionOnly) override;

    SuperClassCode SuperClassCodeOf() const { return superClass_; }
    ClassKey Key() const { return key_; }

private:
    CallLog* CallLogOf() const { return params_.CallLogOf(); }  // the parameters' log is the object's

    ObjectKind kind_;
    SuperClassCode superClass_;
    ClassKey key_;
    SimParams params_;
    std::unique_ptr<std::vector<Point3>> meshPoints_;  // a mesh's alone
    SimObject* base_ = nullptr;
    ChangeStamp changed_;  // of its points and base; the parameters keep their own
};

}  // namespace simhost
