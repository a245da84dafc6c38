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

#include <cstddef>
#include <string>

#include "simhost/scene.h"

namespace simhost {

// Replaces what the scene holds with what the text describes. On an error
// the scene is left as it was and `error` says where and what was expected:
// "scene.txt:3: expected a number after 'radius', found 'big'". `name` is
// the file name the messages give.
bool LoadSceneText(const std::string& text, const std::string& name, Scene& scene, std::string& error);

// The whole of a file as it is, or false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& text);

// What scene files and session scripts read alike. Every ASCII space (space,
// tab, CR, LF, vertical tab, form feed) is blank.
bool IsBlank(char c);
// Where a text's first line starts: past the UTF-8 byte-order mark that
// Windows editors write, if there is one.
std::size_t TextStart(const std::string& text);
// A text as a one-line message shows it: its control characters and NUL as
// escapes ("\n", "\t", "\r", "\x1b", "\x00"), the rest as it is, so that a
// terminal neither cuts, splits nor obeys it.
std::string EscapeControls(const std::string& text);

bool LoadSceneFile(const std::string& path, Scene& scene, std::string& error);

// One parameter of an object at one time.
struct ParameterValue {
    int index = 0;
    float value = 0;     // in the host's unit (radians for a camera's fov)
    bool whole = false;  // set as an integer
    bool operator==(const ParameterValue& o) const {
        return index == o.index && value == o.value && whole == o.whole;
    }
};

// What the line about a node shows, as values at one time.
struct NodeFacts {
    bool hasObject = false;
    ObjectKind kind = ObjectKind::Other;       // of the node's object
    bool derivedOf = false;                    // a derived object over a base
    ObjectKind shownKind = ObjectKind::Other;  // the object whose parameters show (under the wrappers)
    Matrix3 transform;
    std::size_t meshPoints = 0;                // a mesh's number of points
    const SimNode* parent = nullptr;           // none at the top of the hierarchy
};

// The facts of a node at time t; its shown object's parameters are appended
// to `parameters`, by index.
// With `keys`, the times of its transform keys are appended there.
NodeFacts FactsOf(const SimNode& node, TimeTick t, std::vector<ParameterValue>& parameters,
                  std::vector<TimeTick>* keys = nullptr);

// One line about a node, for reports: name, kind, position, rotation in
// degrees, scale and parameters, e.g.
// "Box01: box, pos (-40, 30, 0), rot (0, 0, 30), scale (1, 1, 1), length 20, width 40, height 30".
std::string DescribeNode(const std::string& name, const NodeFacts& facts, const ParameterValue* parameters,
                         std::size_t count);
std::string DescribeNode(const SimNode& node, TimeTick t);
// The line's part after the scale: "length 20, width 40, height 30", "5 points".
std::string ParametersText(const NodeFacts& facts, const ParameterValue* parameters, std::size_t count);

}  // namespace simhost
