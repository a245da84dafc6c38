// The built-in scene, used when a session names no scene file. All its
// numbers are here (lengths in world units, angles in degrees, at time 0):
//
//   Box01      box, length 20 (y), width 40 (x), height 30;
//              pos (-40, 30, 0), turned 30 about z.
//   Sphere01   sphere, radius 15, 16 segments; pos (45, 35, 15).
//   Mesh01     a pyramid of points: an irregular base (-12, -8, 0),
//              (10, -10, 0), (12, 9, 0), (-9, 11, 0) and its apex (0, 0, 20);
//              scaled 1.5, turned 25 about z, pos (0, -10, 0). The apex, the
//              feature to click in the two camera views, lies at world
//              (0, -10, 30).
//   Camera01   camera, fov 50, at (170, -190, 100) looking at (0, -10, 15).
//   Camera02   camera, fov 45, at (-190, -170, 120) looking at (0, -10, 15).
//              Seen from above they look at the pyramid from sides about
//              93 degrees apart; their lines of sight meet at about 86.

#include <cmath>

#include "angles.h"
#include "scene.h"

namespace simhost {

namespace {

constexpr float kPyramidScale = 1.5f;
constexpr float kPyramidTurn = 25.0f;
const Point3 kPyramidPosition{0, -10, 0};
const Point3 kPyramidApex{0, 0, 20};
const Point3 kCameraTarget{0, -10, 15};

TransformParts Placed(Point3 position, Point3 rotationDegrees = {}, Point3 scale = {1, 1, 1}) {
    TransformParts parts;
    parts.position = position;
    parts.rotationDegrees = rotationDegrees;
    parts.scale = scale;
    return parts;
}

Matrix3 PyramidTransform() {
    return ComposeTransform(Placed(kPyramidPosition, {0, 0, kPyramidTurn},
                                   {kPyramidScale, kPyramidScale, kPyramidScale}));
}

}  // namespace

Point3 Scene::DefaultApex() { return kPyramidApex * PyramidTransform(); }

void Scene::BuildDefault() {
    Clear();

    SimObject* box = MakeObject(GeometrySuperClass, BoxClassKey);
    box->Params().Put(0, 0, 20.0f);
    box->Params().Put(1, 0, 40.0f);
    box->Params().Put(2, 0, 30.0f);
    MakeNode(box, "Box01")->Transform().Set(0, ComposeTransform(Placed({-40, 30, 0}, {0, 0, 30})));

    SimObject* sphere = MakeObject(GeometrySuperClass, SphereClassKey);
    sphere->Params().Put(0, 0, 15.0f);
    sphere->Params().PutInt(1, 0, 16);
    MakeNode(sphere, "Sphere01")->Transform().Set(0, ComposeTransform(Placed({45, 35, 15})));

    SimObject* mesh = MakeObject(GeometrySuperClass, MeshClassKey);
    mesh->MeshPoints() = {{-12, -8, 0}, {10, -10, 0}, {12, 9, 0}, {-9, 11, 0}, kPyramidApex};
    MakeNode(mesh, "Mesh01")->Transform().Set(0, PyramidTransform());

    struct CameraPlace {
        const char* name;
        float fovDegrees;
        Point3 eye;
    };
    for (const CameraPlace& c : {CameraPlace{"Camera01", 50.0f, {170, -190, 100}},
                                 CameraPlace{"Camera02", 45.0f, {-190, -170, 120}}}) {
        SimObject* camera = MakeObject(CameraSuperClass, CameraClassKey);
        camera->Params().Put(0, 0, Radians(c.fovDegrees));
        MakeNode(camera, c.name)->Transform().Set(0, LookAtTransform(c.eye, kCameraTarget));
    }
}

}  // namespace simhost
