#pragma once

// The words for a node: its facts at one time, and the line a report and
// `print` give it.

#include <cstddef>
#include <string>
#include <vector>

#include "scene.h"

namespace simhost {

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
// Small, as every snapshot holds one for each node.
struct NodeFacts {
    bool hasObject = false;
    ObjectKind kind = ObjectKind::Other;       // of the node's object
    bool derivedOf = false;                    // a derived object over a base
    ObjectKind shownKind = ObjectKind::Other;  // the object whose parameters show (under the wrappers)
    Matrix3 transform;
    std::uint32_t meshPoints = 0;              // a mesh's number of points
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
// What tells two transforms apart, as a person reads the parts: "moved",
// "turned", "scaled". A part differs by more than its values' rounding
// moves it (relative to their size: a node at 1e6 turned is not moved); a
// value that is no number differs from any number.
struct ChangeVerbs {
    enum Verb : unsigned { Moved = 1, Turned = 2, Scaled = 4, Resized = 8 };
    unsigned verbs = 0;
    void Add(Verb verb) { verbs |= verb; }
    bool Empty() const { return verbs == 0; }
    bool operator==(const ChangeVerbs& o) const { return verbs == o.verbs; }
    std::string Text() const;  // "moved", "turned and scaled", "moved, turned and resized"
};
ChangeVerbs TransformChange(const Matrix3& from, const Matrix3& to);
// The line's part after the scale: "length 20, width 40, height 30", "5 points".
std::string ParametersText(const NodeFacts& facts, const ParameterValue* parameters, std::size_t count);

}  // namespace simhost
