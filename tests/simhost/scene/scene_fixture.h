// What the tests of the scene share: a scene with its call log, and boxes made in it.

#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "assert_recorder.h"
#include "call_log.h"
#include "hostside.h"
#include "near.h"
#include "scene.h"

using namespace simhost;

constexpr float kEps = 1e-4f;

inline std::string Text(const Point3& p) { return FormatPoint(p); }

using support::ExpectNear;

inline Matrix3 Translation(Point3 p) { return TranslationMatrix(p); }

class SceneTest : public testing::Test {
protected:
    CallLog log;
    Scene scene{&log};

    SimNode* MakeBox(float length, float width, float height, const std::string& name = "B") {
        SimObject* box = scene.MakeObject(GeometrySuperClass, BoxClassKey);
        box->Params().Put(0, 0, length);
        box->Params().Put(1, 0, width);
        box->Params().Put(2, 0, height);
        return scene.MakeNode(box, name);
    }
};
