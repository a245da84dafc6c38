#include "undo_words.h"

#include <cmath>
#include <unordered_map>

#include "node_words.h"

namespace simhost {

namespace {

std::string NamesText(const std::vector<SimNode*>& nodes) {
    std::string text;
    for (const SimNode* node : nodes) text += (text.empty() ? "" : ", ") + node->Name();
    return text.empty() ? "none" : text;
}

bool Differ(const Point3& a, const Point3& b, float tolerance) {
    return std::fabs(a.x - b.x) > tolerance || std::fabs(a.y - b.y) > tolerance || std::fabs(a.z - b.z) > tolerance;
}

// "moved", "turned and scaled": what tells the two transforms apart.
std::string TransformVerb(const Matrix3& from, const Matrix3& to) {
    const TransformParts a = DecomposeTransform(from), b = DecomposeTransform(to);
    std::vector<const char*> verbs;
    if (Differ(a.position, b.position, 1e-4f)) verbs.push_back("moved");
    if (Differ(a.rotationDegrees, b.rotationDegrees, 1e-3f)) verbs.push_back("turned");
    if (Differ(a.scale, b.scale, 1e-5f)) verbs.push_back("scaled");
    if (verbs.empty()) return "keyed";  // the same at this time, other keys differ
    std::string text = verbs[0];
    for (std::size_t i = 1; i < verbs.size(); ++i) text += std::string(i + 1 == verbs.size() ? " and " : ", ") + verbs[i];
    return text;
}

// A step that aligns a hundred thousand nodes is told by its first few.
constexpr std::size_t NodeLinesShown = 12;

}  // namespace

std::vector<std::string> DescribeReplay(const UndoStep& step, bool undone, const Scene& scene, const SimNode* grid,
                                        const std::vector<std::string>& viewLabels) {
    const std::string word = undone ? "undo: " : "redo: ";
    const std::string back = undone ? " back to " : " to ";
    std::vector<std::string> lines;
    std::size_t nodeLines = 0, unsaid = 0;
    auto say = [&](const std::string& text) {
        if (nodeLines++ < NodeLinesShown) lines.push_back(word + text);
        else ++unsaid;
    };
    for (const SimNode* node : step.made) say(node->Name() + (undone ? " removed" : " made again"));
    for (const SimNode* node : step.removed) say(node->Name() + (undone ? " restored" : " removed again"));
    const TimeTick t = scene.Time();
    for (const auto& kept : step.transforms) {
        if (!scene.Contains(kept.node)) continue;
        const Matrix3 now = kept.node->TransformAt(t);
        Matrix3 was = now;
        if (!kept.keys.Empty()) was = kept.keys.Get(t);
        say(kept.node->Name() + " " + TransformVerb(was, now) + back + FormatTransform(now));
    }
    if (!step.parameters.empty()) {
        // Parameters are told by the node whose object shows them.
        std::unordered_map<const SimParams*, const SimNode*> owners;
        for (const auto& node : scene.Nodes())
            if (node->Object()) owners.emplace(&node->Object()->Innermost()->Params(), node.get());
        for (const auto& kept : step.parameters) {
            auto owner = owners.find(kept.params);
            if (owner == owners.end()) continue;
            std::vector<ParameterValue> values;
            const NodeFacts facts = FactsOf(*owner->second, t, values);
            say(owner->second->Name() + " resized" + back + ParametersText(facts, values.data(), values.size()));
        }
    }
    for (const auto& kept : step.names) say(kept.name + " renamed" + back + kept.node->Name());
    if (unsaid) lines.push_back(word + "and " + std::to_string(unsaid) + " more change(s) of nodes");
    if (step.selection) lines.push_back(word + "selection" + back + NamesText(scene.Selection()));
    if (step.grid) lines.push_back(word + "active grid" + back + (grid ? grid->Name() : std::string("home grid")));
    for (const auto& [index, shown] : step.views)
        if (index >= 0 && std::size_t(index) < viewLabels.size())
            lines.push_back(word + "viewport " + std::to_string(index) + back + viewLabels[index]);
    return lines;
}

namespace {

std::vector<std::string> Tell(Host& host, bool undo) {
    const UndoStep* step = undo ? host.Undo() : host.Redo();
    if (!step) return {undo ? "undo: nothing to undo" : "redo: nothing to redo"};
    std::vector<std::string> labels;
    for (int i = 0; i < host.ViewportCount(); ++i) labels.push_back(host.ViewportAt(i).Label());
    return DescribeReplay(*step, undo, host.GetScene(), host.ActiveGrid(), labels);
}

}  // namespace

std::vector<std::string> UndoAndTell(Host& host) { return Tell(host, true); }
std::vector<std::string> RedoAndTell(Host& host) { return Tell(host, false); }

}  // namespace simhost
