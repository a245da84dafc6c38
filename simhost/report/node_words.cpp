#include "node_words.h"

#include <algorithm>
#include <cmath>

#include "angles.h"
#include "scene_file.h"
#include "values.h"

namespace simhost {

NodeFacts FactsOf(const SimNode& node, TimeTick t, std::vector<ParameterValue>& parameters,
                  std::vector<TimeTick>* keys) {
    NodeFacts facts;
    // One walk over the keys gives their times and the transform at t (as
    // Keyed::Get: the key at t, else the latest before, else the first).
    const TransformKeys& transform = node.Transform();
    if (transform.Single()) {
        facts.transform = transform.Only();
        if (keys) keys->push_back(transform.OnlyTime());
    } else {
        const Matrix3* at = nullptr;
        for (const auto& [time, tm] : transform.Keys()) {
            if (keys) keys->push_back(time);
            if (!at || time <= t) at = &tm;
            if (time > t && !keys) break;
        }
        if (at) facts.transform = *at;
        else facts.transform.IdentityMatrix();
    }
    // The keys are in the parent's frame; reports speak of the world.
    if (node.Parent()) facts.transform = node.TransformAt(t);
    const SimObject* object = node.Object();
    if (!object) return facts;
    facts.hasObject = true;
    facts.kind = object->Kind();
    const SimObject* shown = object;
    if (object->Kind() == ObjectKind::Derived && object->Base()) {
        shown = object->Innermost();
        facts.derivedOf = true;
    }
    facts.parent = node.Parent();
    facts.shownKind = shown->Kind();
    const SimParams& params = shown->Params();
    for (const auto& [index, keys] : params.All())
        parameters.push_back({index, keys.Single() ? keys.Only() : keys.Get(t), params.IsInt(index)});
    if (shown->Kind() == ObjectKind::Mesh) facts.meshPoints = std::uint32_t(shown->MeshPoints().size());
    return facts;
}

std::string ChangeVerbs::Text() const {
    // Word i belongs to bit i, so this order must match that of the ChangeVerbs constants.
    const char* const words[] = {"moved", "turned", "scaled", "resized"};
    std::vector<const char*> said;
    for (unsigned i = 0; i < 4; ++i)
        if (verbs & (1u << i)) said.push_back(words[i]);
    std::string text;
    for (std::size_t i = 0; i < said.size(); ++i) {
        // Only the last word is joined with "and": "moved and turned", "moved, turned and scaled".
        if (i) text += i + 1 == said.size() ? " and " : ", ";
        text += said[i];
    }
    return text;
}

ChangeVerbs TransformChange(const Matrix3& from, const Matrix3& to) {
    ChangeVerbs change;
    if (from == to) return change;
    // Positions and scales are floats of any size. A turn is read off the
    // rotation's rows, not its angles: a turn of a thousandth of a degree
    // moves their tips about as far, in radians, and near a right angle
    // about y, where angles jump for the least turn, rows do not.
    constexpr float Relative = 1e-6f, TurnTolerance = Radians(1e-3f);
    if (!Unchanged(from.Translation(), to.Translation(), 1e-4f, Relative)) change.Add(ChangeVerbs::Moved);
    const RotationAndScale a = SplitRotationAndScale(from), b = SplitRotationAndScale(to);
    for (int i = 0; i < 3; ++i)
        if (!Unchanged(a.rows[i], b.rows[i], TurnTolerance)) {
            change.Add(ChangeVerbs::Turned);
            break;
        }
    if (!Unchanged(a.scale, b.scale, 1e-5f, Relative)) change.Add(ChangeVerbs::Scaled);
    return change;
}

std::string ParametersText(const NodeFacts& facts, const ParameterValue* parameters, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        const ParameterValue& p = parameters[i];
        text += text.empty() ? "" : ", ";
        text += ParameterWord(facts.shownKind, p.index) + " ";
        if (p.whole) {
            text += std::to_string(std::lround(p.value));
        } else {
            // A camera's parameter 0 is kept in radians and told in degrees: 0.7854 is written as
            // about 45.
            const float factor = facts.shownKind == ObjectKind::Camera && p.index == 0 ? DegreesPerRadian : 1.0f;
            text += FormatFloat(p.value * factor);
        }
    }
    // The point count is not among the parameters, so it is added last and may be the only text.
    if (facts.shownKind == ObjectKind::Mesh) text += (text.empty() ? "" : ", ") + std::to_string(facts.meshPoints) + " points";
    return text;
}

std::string DescribeNode(const std::string& name, const NodeFacts& facts, const ParameterValue* parameters,
                         std::size_t count) {
    const TransformParts parts = DecomposeTransform(facts.transform);
    std::string text = name + ": ";
    if (!facts.hasObject) return text + "no object, pos " + FormatPoint(parts.position);

    text += SimObject::KindName(facts.kind);
    if (facts.derivedOf) text += std::string(" of ") + SimObject::KindName(facts.shownKind);
    if (facts.parent) text += " (child of " + facts.parent->Name() + ")";
    text += ", pos " + FormatPoint(parts.position) + ", rot " + FormatPoint(parts.rotationDegrees) + ", scale " +
            FormatPoint(parts.scale);
    const std::string rest = ParametersText(facts, parameters, count);
    // A node without parameters or points ends after its scale, with no trailing comma.
    return rest.empty() ? text : text + ", " + rest;
}

std::string DescribeNode(const SimNode& node, TimeTick t) {
    std::vector<ParameterValue> parameters;
    const NodeFacts facts = FactsOf(node, t, parameters);
    return DescribeNode(node.Name(), facts, parameters.data(), parameters.size());
}

}  // namespace simhost
