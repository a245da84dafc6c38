#include "undo_words.h"

#include <unordered_map>

#include "node_words.h"

namespace simhost {

namespace {

std::string NamesText(const std::vector<SimNode*>& nodes) {
    std::string text;
    for (const SimNode* node : nodes) text += (text.empty() ? "" : ", ") + node->Name();
    return text.empty() ? "none" : text;
}

// "moved", "turned and scaled": what tells the node's two transforms apart,
// in its parent's frame, where the step kept them: a child turned is not
// moved because its parent stands elsewhere.
std::string TransformVerb(const Matrix3& from, const Matrix3& to) {
    const ChangeVerbs change = TransformChange(from, to);
    return change.Empty() ? "keyed" : change.Text();  // the same at this time, other keys differ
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
    // Whether the next node's line is told; its words are made only then.
    auto room = [&] {
        if (nodeLines++ < NodeLinesShown) return true;
        ++unsaid;
        return false;
    };
    auto say = [&](const std::string& text) {
        if (room()) lines.push_back(word + text);
    };
    for (const SimNode* node : step.made) say(node->Name() + (undone ? " removed" : " made again"));
    for (const SimNode* node : step.removed) say(node->Name() + (undone ? " restored" : " removed again"));
    const TimeTick t = scene.Time();
    // A node whose keys at several times were kept is told once, with them all.
    std::unordered_map<const SimNode*, std::vector<const UndoStep::KeptTransform*>> keptOf;
    std::vector<const SimNode*> order;
    for (const auto& kept : step.transforms) {
        auto& list = keptOf[kept.node];
        if (list.empty()) order.push_back(kept.node);
        list.push_back(&kept);
    }
    for (const SimNode* node : order) {
        if (!scene.Contains(node) || !room()) continue;
        TransformKeys other = node->Transform();
        for (const UndoStep::KeptTransform* kept : keptOf[node]) {
            if (kept->had) other.Set(kept->time, kept->value);
            else other.Erase(kept->time);
        }
        const Matrix3 now = node->LocalTransformAt(t);
        const Matrix3 was = other.Empty() ? now : other.Get(t);
        lines.push_back(word + node->Name() + " " + TransformVerb(was, now) + back + FormatTransform(node->TransformAt(t)));
    }
    if (!step.parameters.empty()) {
        // Parameters are told by the node whose object shows them.
        std::unordered_map<const SimParams*, const SimNode*> owners;
        for (const auto& node : scene.Nodes())
            if (node->Object()) owners.emplace(&node->Object()->Innermost()->Params(), node.get());
        for (const auto& kept : step.parameters) {
            auto owner = owners.find(kept.params);
            if (owner == owners.end() || !room()) continue;
            std::vector<ParameterValue> values;
            const NodeFacts facts = FactsOf(*owner->second, t, values);
            lines.push_back(word + owner->second->Name() + " resized" + back +
                            ParametersText(facts, values.data(), values.size()));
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
