#pragma once

#include <string>
#include <vector>

namespace bench {

// A scene file of `nodes` nodes: two cameras aimed at a box named Target,
// then boxes, spheres and point meshes on a grid, named Box000003,
// Sphere000004, ... The same count always gives the same text.
std::string MakeSceneText(int nodes);
// The names of that scene's nodes, in order.
std::vector<std::string> SceneNames(int nodes);

}  // namespace bench
