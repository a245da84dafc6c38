#pragma once

// Scene files: a plain text a person writes, one statement a line.
//
//   # a comment, to the end of the line; blank lines are skipped
//   box      NAME [length N] [width N] [height N]            [placement]
//   sphere   NAME [radius N] [segments WHOLE]                [placement]
//   grid     NAME [length N] [width N]                       [placement]
//   mesh     NAME points X Y Z [X Y Z ...]                   [placement]
//   camera   NAME [fov DEGREES]                              [placement]
//   derived  NAME of NODE                                    [placement]
//   key      NODE at TIME                                    [placement]
//   time     TIME
//   select   [NODE ...]
//
//   placement, in any order, each at most once:
//     pos X Y Z       position (default 0 0 0)
//     rot X Y Z       degrees about the world x, y and z axes, applied in
//                     that order (default 0 0 0)
//     scale X Y Z     or scale S for all three (default 1)
//     target X Y Z    turns the node to look at the point along its local
//                     -Z, local Y as near world +Z as it can be (a camera's
//                     aim); not together with rot
//
// Words are separated by any ASCII space; a NAME is one word and must be new
// to the file; NODE names a node defined on an earlier line. Numbers are
// decimal (1, -2.5, 1e3); TIME and WHOLE are whole numbers; segments lie in
// 3..1000. Lengths and sizes take the host's defaults when left out (box 25
// each, sphere radius 10 and 16 segments, grid 100 by 100, camera fov 45).
// A box stands on z = 0 centred in x and y: length runs along y, width along
// x, height along z. `derived` wraps the object of NODE in a derived object
// on a node of its own. `key` sets the node's transform at another time (the
// other statements set theirs at time 0). `time` sets the current time (the
// last one counts, default 0) and `select` the selection, in order (the
// last one counts, default none).

#include <string>

#include "scene.h"

namespace simhost {

// Replaces what the scene holds with what the text describes. On an error
// the scene is left as it was and `error` says where and what was expected:
// "scene.txt:3: expected a number after 'radius', found 'big'". `name` is
// the file name the messages give.
bool LoadSceneText(const std::string& text, const std::string& name, Scene& scene, std::string& error);

bool LoadSceneFile(const std::string& path, Scene& scene, std::string& error);

// The word a scene file gives an object's parameter ("radius", "fov"),
// "parameter N" for one it has no word for.
std::string ParameterWord(ObjectKind kind, int index);


}  // namespace simhost
