/*
 * Builds a scene's text and its list of node names from a node count alone. Both functions put the
 * three fixed nodes first, then number the rest from 1 and pick the kind by i % 3, so names and
 * lines agree in order. KindPrefix and the branches of MakeSceneText both hold that rule and must
 * change together.
 */
#include "scene_maker.h"

#include <cstdio>

namespace bench {

namespace {

const char* const kFixed[] = {
    "camera Camera01 fov 50 pos 170 -190 100 target 0 -10 15",
    "camera Camera02 fov 45 pos -190 -170 120 target 0 -10 15",
    "box Target length 20 width 40 height 30 pos 0 -10 0 rot 0 0 30",
};
constexpr int kFixedCount = 3;

const char* KindPrefix(int i) { return i % 3 == 0 ? "Box" : i % 3 == 1 ? "Sphere" : "Mesh"; }

}  // namespace

std::vector<std::string> SceneNames(int nodes) {
    std::vector<std::string> names = {"Camera01", "Camera02", "Target"};
    char name[32];
    for (int i = 1; i <= nodes - kFixedCount; ++i) {
        std::snprintf(name, sizeof name, "%s%06d", KindPrefix(i), i);
        names.push_back(name);
    }
    // With 2 nodes only the cameras stay; a negative count becomes 0, as resize takes an unsigned
    // size.
    if (nodes < kFixedCount) names.resize(nodes < 0 ? 0 : nodes);
    return names;
}

std::string MakeSceneText(int nodes) {
    std::string text;
    for (int i = 0; i < kFixedCount && i < nodes; ++i) text += std::string(kFixed[i]) + "\n";
    char line[160];
    for (int i = 1; i <= nodes - kFixedCount; ++i) {
        // Node 12345 lands at x 45 * 30 - 1500 = -150, y 23 * 30 - 1500 = -810, z 30.
        const int x = (i % 100) * 30 - 1500, y = (i / 100) % 100 * 30 - 1500, z = i / 10000 * 30;
        if (i % 3 == 0)
            std::snprintf(line, sizeof line, "box Box%06d length %d width %d height %d pos %d %d %d rot 0 0 %d\n", i,
                          5 + i % 7, 6 + i % 5, 4 + i % 9, x, y, z, i % 90);
        else if (i % 3 == 1)
            std::snprintf(line, sizeof line, "sphere Sphere%06d radius %d segments 8 pos %d %d %d\n", i, 2 + i % 6, x,
                          y, z);
        else
            std::snprintf(line, sizeof line, "mesh Mesh%06d points 0 0 0 4 0 0 0 4 0 0 0 4 pos %d %d %d scale 1.5\n",
                          i, x, y, z);
        text += line;
    }
    return text;
}

}  // namespace bench
