#include "expectation_runs.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "control_owners.h"
#include "hostsdk/controls.h"
#include "hostside.h"
#include "names.h"
#include "report.h"
#include "session.h"
#include "session_words.h"
#include "text.h"
#include "window_text.h"

namespace simhost {

namespace {

// The node an expectation is about; none, with the expectation failed, when
// the scene has no such node: "the tool made no sphere" is a failed
// expectation, not a broken script.
SimNode* ExpectedNode(Session& s, const ScriptLine& line, std::size_t word) {
    const std::string& name = line.words[word];
    SimNode* node = s.GetHost().GetScene().Find(name);
    if (node) return node;
    std::vector<std::string> names;
    for (const auto& n : s.GetHost().GetScene().Nodes()) names.push_back(n->Name());
    s.ExpectationFailed(line, "node " + name, "no such node" + DidYouMean(NearestNames(names, name)));
    return nullptr;
}

// The time an expectation looks at: `at T`, else the current time.
TimeTick TimeOf(Session& s, const Words& w, std::size_t at) {
    return w.size() == at + 2 ? static_cast<TimeTick>(Whole(w[at + 1])) : s.GetHost().GetScene().Time();
}

std::string AtText(const Words& w, std::size_t at) { return w.size() == at + 2 ? " at " + w[at + 1] : ""; }

}  // namespace

bool ExpectNode(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    const bool exists = s.GetHost().GetScene().Find(w[2]) != nullptr;
    const bool wanted = Lower(w[3]) == "exists";
    if (exists != wanted)
        s.ExpectationFailed(line, "node " + w[2] + (wanted ? " to exist" : " to be missing"),
                            exists ? "it exists" : "no such node");
    return true;
}

bool ExpectCount(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    const long wanted = Whole(w[2]);
    std::string kind = w.size() == 4 ? Lower(w[3]) : "nodes";
    if (kind.size() > 1 && kind.back() == 's') kind.pop_back();
    if (kind == "boxe" || kind == "meshe") kind.pop_back();
    long count = 0;
    for (const auto& node : s.GetHost().GetScene().Nodes()) {
        const SimObject* object = node->Object() ? node->Object()->Innermost() : nullptr;
        if (kind == "node" || (object && kind == SimObject::KindName(object->Kind()))) ++count;
    }
    if (count != wanted)
        s.ExpectationFailed(line, std::to_string(wanted) + " " + (w.size() == 4 ? w[3] : "nodes"),
                            std::to_string(count));
    return true;
}

bool ExpectSelected(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    // Names as the scene finds them, so that the selection's own spelling compares.
    const Scene& scene = s.GetHost().GetScene();
    std::vector<std::string> wanted;
    if (!(w.size() == 3 && Lower(w[2]) == "none"))
        for (std::size_t i = 2; i < w.size(); ++i) wanted.push_back(scene.Find(w[i]) ? scene.Find(w[i])->Name() : w[i]);
    std::vector<std::string> got;
    for (SimNode* node : s.GetHost().GetScene().Selection()) got.push_back(node->Name());
    if (got != wanted) {
        auto join = [](const std::vector<std::string>& names) {
            std::string text;
            for (const auto& n : names) text += (text.empty() ? "" : " ") + n;
            return text.empty() ? std::string("none") : text;
        };
        s.ExpectationFailed(line, "selection " + join(wanted), join(got));
    }
    return true;
}

// expect near (the position), rotation (degrees about x, y, z) and scale:
// the world transform's parts.
bool ExpectPoint(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    const std::string what = Lower(w[1]);
    SimNode* node = ExpectedNode(s, line, 2);
    if (!node) return true;
    const Point3 wanted(Number(w[3]), Number(w[4]), Number(w[5]));
    const float tolerance = Number(w[6]);
    const TransformParts parts = DecomposeTransform(node->TransformAt(TimeOf(s, w, 7)));
    const Point3 got = what == "near" ? parts.position : what == "rotation" ? parts.rotationDegrees : parts.scale;
    if (!Near(got, wanted, tolerance))
        s.ExpectationFailed(line,
                            std::string(what == "near" ? "position" : what) + " " + FormatPoint(wanted) + " within " +
                                w[6] + AtText(w, 7),
                            FormatPoint(got));
    return true;
}

bool ExpectKeys(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    SimNode* node = ExpectedNode(s, line, 2);
    if (!node) return true;
    std::vector<TimeTick> wanted;
    if (Lower(w[3]) != "none")
        for (std::size_t i = 3; i < w.size(); ++i) wanted.push_back(static_cast<TimeTick>(Whole(w[i])));
    std::vector<TimeTick> got;
    for (const auto& key : std::as_const(*node).Transform().Keys()) got.push_back(key.first);
    if (got != wanted) {
        auto text = [](const std::vector<TimeTick>& times) {
            std::string t;
            for (TimeTick time : times) t += (t.empty() ? "" : " ") + std::to_string(time);
            return t.empty() ? std::string("none") : t;
        };
        s.ExpectationFailed(line, "transform keys of " + w[2] + " at " + text(wanted), text(got));
    }
    return true;
}

bool ExpectParam(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    SimNode* node = ExpectedNode(s, line, 2);
    if (!node) return true;
    const TimeTick now = TimeOf(s, w, 6);
    const SimObject* object = node->Object() ? node->Object()->Innermost() : nullptr;
    const int index = static_cast<int>(Whole(w[3]));
    if (!object || !object->Params().Has(index)) {
        s.ExpectationFailed(line, "parameter " + w[3] + " of " + w[2], "no such parameter");
        return true;
    }
    const float got = object->Params().IsInt(index) ? float(object->Params().Int(index, now))
                                                     : object->Params().Float(index, now);
    if (!Near(got, Number(w[4]), Number(w[5])))
        s.ExpectationFailed(line, "parameter " + w[3] + " of " + w[2] + " " + w[4] + " within " + w[5] + AtText(w, 6),
                            FormatFloat(got));
    return true;
}

}  // namespace simhost
