// The scene's objects: their classes and parameters, their bounds, and the
// state a node evaluates to.

#include "scene_fixture.h"

namespace {

// Objects -------------------------------------------------------------------------

TEST_F(SceneTest, MakeObjectKnowsTheHostsClassesAndGivesDefaults) {
    // An empty list of defaults is a claim too: the count is compared below, so the mesh and the
    // objects of kind Other must have no parameters at all.
    struct Case {
        SuperClassCode code;
        ClassKey key;
        ObjectKind kind;
        std::vector<float> defaults;  // parameters 0, 1, ... at time 0
    };
    const Case cases[] = {
        {0x10, {0x11, 0}, ObjectKind::Sphere, {10, 16}},
        {0x50, {0x2010, 0}, ObjectKind::Grid, {100, 100}},
        {0x10, {0x10, 0}, ObjectKind::Box, {25, 25, 25}},
        {0x10, {0x20, 0}, ObjectKind::Mesh, {}},
        {0x20, {0x1001, 0}, ObjectKind::Camera, {0.7853982f}},
        {0x10, {0x11, 1}, ObjectKind::Other, {}},   // a known code with a foreign key
        {0x50, {0x11, 0}, ObjectKind::Other, {}},   // a known key under another code
        {0x99, {0x1234, 0x5678}, ObjectKind::Other, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SimObject::KindName(c.kind)) + " " + std::to_string(c.key.a));
        // The kind comes from the code and the key together, yet an object of kind Other still
        // reports the code and key it was made with. That is why those two checks run for each
        // row.
        SimObject* object = scene.MakeObject(c.code, c.key);
        EXPECT_EQ(c.kind, object->Kind());
        EXPECT_EQ(c.code, object->SuperClassOf());
        EXPECT_TRUE(c.key == object->ClassOf());
        EXPECT_EQ(c.defaults.size(), object->Params().All().size());
        for (size_t i = 0; i < c.defaults.size(); ++i)
            EXPECT_NEAR(c.defaults[i], object->Params().Float(int(i), 0), 1e-6f) << "parameter " << i;
    }
}

TEST_F(SceneTest, DerivedObjectHasItsOwnClassAndParametersAndItsBasesPoints) {
    SimObject* grid = scene.MakeObject(HelperSuperClass, GridHelperClassKey);
    SimObject* derived = scene.MakeDerived(grid);

    EXPECT_EQ(DerivedObjectSuperClass, derived->SuperClassOf());
    EXPECT_EQ(grid, derived->BaseObject());
    EXPECT_FALSE(GridHelperClassKey == derived->ClassOf()) << "a derived object is not a grid";
    // Each object owns a separate block, so a write to the derived object's parameters cannot
    // reach the grid's.
    EXPECT_NE(derived->ParameterBlock(0), grid->ParameterBlock(0));
    EXPECT_EQ(nullptr, grid->BaseObject());

    // Its points follow the base's parameters, not its own.
    grid->Params().Put(0, 0, 40.0f);
    // Parameter 0 is the extent along y and parameter 1 the extent along x, both centred on the
    // origin: 40 gives y -20 to 20, and 60 gives x -30 to 30.
    grid->Params().Put(1, 0, 60.0f);
    // If the derived object used its own parameter 0 for its points, this 500 would push the
    // bounds to y -250 to 250.
    derived->Params().Put(0, 0, 500.0f);
    Box3 box;
    derived->BoundsInFrame(0, box, nullptr, 0);
    ExpectNear({-30, -20, 0}, box.pmin);
    ExpectNear({30, 20, 0}, box.pmax);
    EXPECT_EQ(grid->PointsAt(0).size(), derived->PointsAt(0).size());

    // A node on it is named after what it wraps.
    EXPECT_EQ("Grid01", scene.MakeNode(derived)->Name());
}

TEST_F(SceneTest, BoundsInFrameMapsEveryPointByTheMatrix) {
    struct Case {
        const char* what;
        ObjectKind kind;
        Matrix3 tm;
        bool noMatrix;
        Box3 want;
    };
    // Box: x +-20, y +-10, z 0..30. Scale 2, a quarter turn about z (x -> y,
    // y -> -x), then +5 in x: x' = -2y + 5, y' = 2x, z' = 2z.
    Matrix3 scaledTurn = ScaleMatrix({2, 2, 2}) * RotateZMatrix(1.5707963705f);
    // The offset is set after the product is formed, so it is neither scaled nor turned: y = -10
    // maps to -2 * -10 + 5 = 25, the box's largest x.
    scaledTurn.SetTranslation({5, 0, 0});
    // Grid 100 (y) by 80 (x), a quarter turn about x: y -> z.
    const Matrix3 gridUp = RotateXMatrix(1.5707963705f);
    // Sphere radius 10, moved: its six extremes make the bounds exact.
    const Matrix3 moved = Translation({1, 2, 3});
    // Scaled unevenly and mirrored in y.
    const Matrix3 squashed = ScaleMatrix({1, -3, 0.5f});
    const Case cases[] = {
        {"box scaled and turned", ObjectKind::Box, scaledTurn, false, Box3({-15, -40, 0}, {25, 40, 60})},
        {"box unmapped", ObjectKind::Box, Matrix3(), true, Box3({-20, -10, 0}, {20, 10, 30})},
        {"grid stood up", ObjectKind::Grid, gridUp, false, Box3({-40, 0, -50}, {40, 0, 50})},
        {"sphere moved", ObjectKind::Sphere, moved, false, Box3({-9, -8, -7}, {11, 12, 13})},
        {"mesh squashed", ObjectKind::Mesh, squashed, false, Box3({-2, -15, 0}, {4, 3, 5})},
        {"camera moved", ObjectKind::Camera, moved, false, Box3({1, 2, 3}, {1, 2, 3})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimObject* object = nullptr;
        switch (c.kind) {
        case ObjectKind::Box:
            // The first size runs along y and the second along x, hence x -20 to 20 for the 40 and
            // y -10 to 10 for the 20. The height starts at z = 0 and is not centred.
            object = MakeBox(20, 40, 30)->Object();
            break;
        case ObjectKind::Grid:
            object = scene.MakeObject(HelperSuperClass, GridHelperClassKey);
            object->Params().Put(0, 0, 100);
            object->Params().Put(1, 0, 80);
            break;
        case ObjectKind::Sphere:
            // The radius stays at its default of 10, so x runs from 1 - 10 = -9 to 1 + 10 = 11
            // once moved.
            object = scene.MakeObject(GeometrySuperClass, SphereClassKey);
            break;
        case ObjectKind::Mesh:
            object = scene.MakeObject(GeometrySuperClass, MeshClassKey);
            // The mirrored scale turns the y values 1, -1 and 5 into -3, 3 and -15, so the point
            // that was highest in y becomes the lowest. The minimum and maximum must therefore be
            // taken after mapping, not before.
            object->MeshPoints() = {{-2, 1, 0}, {4, -1, 10}, {0, 5, 2}};
            break;
        default:
            // Only the camera row gets here. Its bounds are the single point at its origin, so the
            // smallest and largest corners coincide at the translation.
            object = scene.MakeObject(CameraSuperClass, CameraClassKey);
            break;
        }
        Box3 box({1, 1, 1}, {2, 2, 2});  // what the box held before is replaced
        // The unmapped row passes a null pointer rather than an identity matrix, so the matrix in
        // that row is a filler that is not read.
        object->BoundsInFrame(0, box, c.noMatrix ? nullptr : &c.tm, 0);
        ExpectNear(c.want.pmin, box.pmin);
        ExpectNear(c.want.pmax, box.pmax);
    }
}

TEST_F(SceneTest, BoundsFollowParametersAtTheirTime) {
    SimObject* sphere = scene.MakeObject(GeometrySuperClass, SphereClassKey);
    // The arguments are index, time and value. Time 0 lies before the change and keeps the default
    // radius of 10, while time 20 lies after it and reads 3.
    sphere->Parameters()->SetFloat(0, 10, 3.0f);
    Box3 early, late;
    sphere->BoundsInFrame(0, early, nullptr, 0);
    sphere->BoundsInFrame(20, late, nullptr, 0);
    ExpectNear({10, 10, 10}, early.pmax);
    ExpectNear({3, 3, 3}, late.pmax);
}

TEST_F(SceneTest, AnObjectWithoutPointsGivesAnEmptyBox) {
    SimObject* other = scene.MakeObject(0x99, {1, 2});
    // The box starts out non-empty, so the check fails if the call merely leaves it alone when
    // there are no points.
    Box3 box({0, 0, 0}, {1, 1, 1});
    other->BoundsInFrame(0, box, nullptr, 0);
    EXPECT_TRUE(box.IsEmpty());
}

TEST_F(SceneTest, EvaluatedStateHoldsTheNodesObjectAndItsCopiesAreBalanced) {
    SimNode* node = MakeBox(1, 2, 3);
    // The count is compared with this baseline rather than with zero, so states alive before the
    // test do not matter.
    const int before = LiveObjectStates();
    {
        ObjectState copy = node->EvaluateAtTime(0, 1);
        EXPECT_EQ(node->Object(), copy.Object());
        // Exactly one more state is alive: whatever temporaries the call made on the way to the
        // returned value are gone by now.
        EXPECT_EQ(before + 1, LiveObjectStates());
        ObjectState again = node->EvaluateAtTime(5, 1);
        EXPECT_EQ(node->Object(), again.Object());
    }
    // Both states went out of scope at the closing brace, so each construction must have been
    // matched by a destruction.
    EXPECT_EQ(before, LiveObjectStates());
}

}  // namespace
