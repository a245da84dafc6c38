/*
 * Turns a scene object's kind and parameters into points, and answers the calls a plug-in makes on
 * the object. PointsAt steps through derived wrappers with Innermost, reads the inner object's
 * parameters at the asked time and builds the points for its kind; BoundsInFrame grows its box
 * from those same points. The virtual calls log themselves with the object's kind, and those that
 * return a pointer first ask TakeFault and give null when it says so.
 */
#include "scene_object.h"

#include <algorithm>
#include <cmath>

#include "angles.h"
#include "faults.h"
#include "scene_log.h"
#include "transforms.h"

namespace simhost {

namespace {

void AddSpherePoints(float radius, int segments, std::vector<Point3>& points) {
    // A multiple of four around, so the rings pass through the axis extremes;
    // a plug-in's wild segment count must not cost the host all its memory.
    const int around = std::max(4, (std::min(segments, 1024) + 3) / 4 * 4);
    // Half as many steps from pole to pole keep the angle step equal both ways. With 10 segments,
    // around is 12 and rings 6; k runs from 1 to 5, as the poles are already in, so the sphere has
    // 2 + 5 * 12 + 4 = 66 points. Zero or negative segments give around 4 and a single ring.
    const int rings = around / 2;
    points.push_back({0, 0, radius});
    points.push_back({0, 0, -radius});
    for (int k = 1; k < rings; ++k) {
        const float polar = Pi * float(k) / float(rings);
        const float z = radius * std::cos(polar), r = radius * std::sin(polar);
        for (int j = 0; j < around; ++j) {
            const float azimuth = 2.0f * Pi * float(j) / float(around);
            points.push_back({r * std::cos(azimuth), r * std::sin(azimuth), z});
        }
    }
    // Exact extremes: cos and sin of the quarter turns are not exactly 0 and 1.
    for (Point3 p : {Point3{radius, 0, 0}, Point3{-radius, 0, 0}, Point3{0, radius, 0}, Point3{0, -radius, 0}})
        points.push_back(p);
}

}  // namespace

// Objects -------------------------------------------------------------------------

SimObject::SimObject(ObjectKind kind, SuperClassCode superClass, ClassKey key, const SceneHome* home)
    : kind_(kind), superClass_(superClass), key_(key), params_(home) {}

const char* SimObject::KindName(ObjectKind kind) {
    switch (kind) {
    case ObjectKind::Sphere: return "sphere";
    case ObjectKind::Grid: return "grid";
    case ObjectKind::Box: return "box";
    case ObjectKind::Mesh: return "mesh";
    case ObjectKind::Camera: return "camera";
    case ObjectKind::Derived: return "derived";
    case ObjectKind::Other: break;
    }
    return "object";
}

const SimObject* SimObject::Innermost() const {
    const SimObject* object = this;
    // A wrapper chain is short; the bound only guards against a cycle.
    for (int depth = 0; object->kind_ == ObjectKind::Derived && object->base_ && depth < 64; ++depth)
        object = object->base_;
    // Still a Derived object when a wrapper has no base or the bound ran out; PointsAt then
    // returns no points.
    return object;
}

std::vector<Point3> SimObject::PointsAt(TimeTick t) const {
    std::vector<Point3> points;
    const SimObject* object = Innermost();
    const SimParams& p = object->params_;
    switch (object->kind_) {
    case ObjectKind::Sphere:
        AddSpherePoints(p.Float(0, t), p.Int(1, t), points);
        break;
    case ObjectKind::Box: {
        // Parameters 10, 4 and 6 give y of -5 and 5, x of -2 and 2, and z of 0 and 6.
        const float y = p.Float(0, t) * 0.5f, x = p.Float(1, t) * 0.5f, h = p.Float(2, t);
        for (float z : {0.0f, h})
            for (float py : {-y, y})
                for (float px : {-x, x}) points.push_back({px, py, z});
        break;
    }
    case ObjectKind::Grid: {
        const float y = p.Float(0, t) * 0.5f, x = p.Float(1, t) * 0.5f;
        points = {{-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}};
        break;
    }
    case ObjectKind::Mesh:
        points = object->MeshPoints();
        break;
    case ObjectKind::Camera:
        points.push_back({0, 0, 0});
        break;
    case ObjectKind::Derived:  // without a base
    case ObjectKind::Other:
        break;
    }
    return points;
}

SuperClassCode SimObject::SuperClassOf() {
    Log(CallLogOf(), "SuperClassOf", KindName(kind_));
    return superClass_;
}

ClassKey SimObject::ClassOf() {
    Log(CallLogOf(), "ClassOf", KindName(kind_));
    return key_;
}

ParamArray* SimObject::Parameters() {
    if (TakeFault(CallLogOf(), Service::Parameters)) return nullptr;
    Log(CallLogOf(), "Parameters", KindName(kind_));
    return &params_;
}

ParamArray* SimObject::ParameterBlock(int index) {
    if (TakeFault(CallLogOf(), Service::ParameterBlock)) return nullptr;
    Log(CallLogOf(), "ParameterBlock", std::string(KindName(kind_)) + ", " + std::to_string(index));
    // Index 0 is the same array Parameters returns; another index is logged and gets null.
    return index == 0 ? &params_ : nullptr;
}

SceneObject* SimObject::BaseObject() {
    if (TakeFault(CallLogOf(), Service::BaseObject)) return nullptr;
    Log(CallLogOf(), "BaseObject", KindName(kind_));
    return base_;
}

void SimObject::BoundsInFrame(TimeTick t, Box3& box, const Matrix3* tm, int selectionOnly) {
    Log(CallLogOf(), "BoundsInFrame", std::string(KindName(kind_)) + ", " + TimeText(t) + ", " +
                                   (tm ? FormatTransform(*tm) : std::string("no matrix")) + ", " +
                                   std::to_string(selectionOnly));
    // The caller's box is replaced, not extended, so an object without points leaves it as Box3
    // makes it. Points are transformed one by one before they are added, which fits a turned
    // object closer than transforming a finished box would. selectionOnly has no effect on the
    // result.
    box = Box3();
    for (const Point3& p : PointsAt(t)) box += tm ? p * *tm : p;
}

}  // namespace simhost
