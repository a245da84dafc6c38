#include "fuzz_sink.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>
#include <utility>

#include "fuzz_process.h"
#include "names.h"
#include "pick_quality.h"
#include "report.h"
#include "session_language.h"
#include "text.h"
#include "transforms.h"
#include "values.h"

namespace fuzz {

namespace {

int asserts = 0;

// The caption of the plug-in's message boxes that refuse a pair of picks
// ("Same Viewport, or paralell viewports.", or that the two give no point).
constexpr const char* PairRefused = "Oculaport Error";

// An error longer than this, or quoting a word of the script this long, floods a terminal.
constexpr std::size_t LongestError = 2000;

std::string Shown(const std::string& text, std::size_t most = 120) {
    return simhost::EscapeControls(text.size() > most ? text.substr(0, most) + "..." : text);
}

// "out of range", "beyond a float's range", "too large for a float".
bool SaysOutOfRange(const std::string& message) {
    for (const char* words : {"range", "beyond", "too large", "too big", "largest"})
        if (message.find(words) != std::string::npos) return true;
    return false;
}

bool Finite(const Point3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

std::string PointText(const Point3& p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%g, %g, %g)", double(p.x), double(p.y), double(p.z));
    return text;
}

simhost::V3d Widened(const Point3& p) { return {p.x, p.y, p.z}; }

// Where a view's eye stands, in double: a camera's position, or the
// translation of the inverse of the view's matrix.
simhost::V3d EyeOf(const simhost::Affine3d& worldToView) { return simhost::Inverse(worldToView).row[3]; }
simhost::V3d EyeOf(const simhost::SimViewport& view, TimeTick t) {
    if (const simhost::SimNode* camera = view.Camera()) return Widened(camera->TransformAt(t).Row(3));
    const Matrix3 m = view.WorldToView(t);
    simhost::Affine3d wide;
    for (int i = 0; i < 4; ++i) wide.row[i] = Widened(m.Row(i));
    return EyeOf(wide);
}

// A viewport as the session reads the word: a number, or a viewport's name; -1 for none.
int ViewportOf(simhost::Host& host, const std::string& word) {
    if (!word.empty() && word.size() < 3 && std::all_of(word.begin(), word.end(), [](char c) { return std::isdigit((unsigned char)c); })) {
        const int n = std::stoi(word);
        return n < host.ViewportCount() ? n : -1;
    }
    std::vector<std::string> labels;
    for (int i = 0; i < host.ViewportCount(); ++i) labels.push_back(host.ViewportAt(i).Label());
    const std::vector<std::size_t> named = simhost::MatchNames(labels, word);
    return named.size() == 1 ? int(named[0]) : -1;
}

// What a call of the text report wrote to `file` since `seen`, read back.
std::string WrittenSince(std::FILE* file, long& seen) {
    std::fflush(file);
    std::fseek(file, 0, SEEK_END);
    const long end = std::ftell(file);
    std::string text(std::size_t(std::max(0L, end - seen)), '\0');
    std::fseek(file, seen, SEEK_SET);
    text.resize(std::fread(text.data(), 1, text.size(), file));
    std::fseek(file, 0, SEEK_END);
    seen = end;
    return text;
}

// A value to the bit: -0 is not 0, since a turn read off a matrix may tell them apart.
std::string Hex(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%a", double(value));
    return text;
}

std::string MatrixText(const Matrix3& m) {
    std::string text;
    for (const auto& row : m.m)
        for (float v : row) text += Hex(v) + " ";
    return text;
}

}  // namespace

std::vector<std::string> SceneState(simhost::Host& host) {
    std::vector<std::string> lines;
    simhost::Scene& scene = host.GetScene();
    for (const auto& owned : scene.Nodes()) {
        const simhost::SimNode& node = *owned;
        std::string line = "node " + std::to_string(node.Serial()) + " '" + node.Name() + "' parent " +
                           (node.Parent() ? std::to_string(node.Parent()->Serial()) : std::string("none"));
        for (const auto& [t, tm] : node.Transform().Keys()) line += " | key " + std::to_string(t) + ": " + MatrixText(tm);
        for (const simhost::SimObject* object = node.Object(); object; object = object->Base()) {
            line += std::string(" | ") + simhost::SimObject::KindName(object->Kind());
            for (const auto& [index, keys] : object->Params().All()) {
                line += " p" + std::to_string(index) + (object->Params().IsInt(index) ? "i" : "") + ":";
                for (const auto& [t, value] : keys.Keys()) line += " " + std::to_string(t) + "=" + Hex(value);
            }
            line += " points " + std::to_string(object->MeshPoints().size());
            if (object->Kind() != simhost::ObjectKind::Derived) break;
        }
        lines.push_back(line);
        lines.push_back("  " + simhost::DescribeNode(node, 0));
    }
    std::string selection = "selection:";
    for (const simhost::SimNode* node : scene.Selection()) selection += " " + std::to_string(node->Serial());
    lines.push_back(selection);
    lines.push_back("active grid: " + (host.ActiveGrid() ? std::to_string(host.ActiveGrid()->Serial()) : "home"));
    return lines;
}

void CountAssert(int, const char*, const char*, const char*) { ++asserts; }

bool IsCallLine(const std::string& text) {
    std::size_t at = text.compare(0, 5, "  -> ") == 0 ? 5 : text.compare(0, 2, "  ") == 0 ? 2 : 0;
    if (at == 0 || at >= text.size() || !(std::isalpha((unsigned char)text[at]) || text[at] == '_')) return false;
    while (at < text.size() && (std::isalnum((unsigned char)text[at]) || text[at] == '_')) ++at;
    return at < text.size() && text[at] == '(' && text.back() == ')';
}

bool EyesCoincide(const simhost::V3d& a, const simhost::V3d& b) {
    double size = 1, apart = 0;
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(a[i]) || !std::isfinite(b[i])) return true;
        size = std::max({size, std::fabs(a[i]), std::fabs(b[i])});
        apart = std::max(apart, std::fabs(a[i] - b[i]));
    }
    return apart <= 1e-5 * size;
}

bool DocumentedWords(const std::string& text, std::vector<std::string>& words) {
    words.clear();
    for (std::size_t i = 0; i < text.size();) {
        if (simhost::IsBlank(text[i])) {
            ++i;
            continue;
        }
        if (text[i] == '#') break;
        std::string word;
        if (text[i] != '"') {
            while (i < text.size() && !simhost::IsBlank(text[i])) word += text[i++];
            words.push_back(word);
            continue;
        }
        bool closed = false;
        for (++i; i < text.size() && !closed;) {
            const char c = text[i++];
            if (c == '"') {
                closed = true;
            } else if (c == '\\' && i < text.size() && (text[i] == 'n' || text[i] == '"' || text[i] == '\\')) {
                word += text[i] == 'n' ? '\n' : text[i];
                ++i;
            } else {
                word += c;
            }
        }
        if (!closed) return false;
        words.push_back(word);
    }
    return true;
}

std::string NonFiniteNode(simhost::Host& host) {
    simhost::Scene& scene = host.GetScene();
    std::set<TimeTick> times = {scene.Time()};
    for (const auto& node : scene.Nodes()) {
        if (times.size() > 16) break;
        const simhost::TransformKeys& keys = std::as_const(*node).Transform();
        if (keys.Single()) times.insert(keys.OnlyTime());
        else
            for (const auto& key : keys.Keys()) times.insert(key.first);
    }
    for (TimeTick t : times)
        for (const auto& node : scene.Nodes()) {
            const Matrix3 tm = node->TransformAt(t);
            const std::string where = "'" + simhost::EscapeControls(node->Name()) + "' at time " + std::to_string(t);
            if (!simhost::IsFinite(tm)) {
                std::string rows;
                for (int i = 0; i < 4; ++i) rows += " " + PointText(tm.Row(i));
                return where + ":" + rows;
            }
            const simhost::TransformParts parts = simhost::DecomposeTransform(tm);
            if (!Finite(parts.position) || !Finite(parts.rotationDegrees) || !Finite(parts.scale))
                return where + ": pos " + PointText(parts.position) + ", rot " + PointText(parts.rotationDegrees) +
                       ", scale " + PointText(parts.scale);
        }
    return "";
}

std::string WrongRefusal(const Case& c, int line, const std::string& message) {
    for (const MarkedLine& m : c.marked) {
        if (m.why == MarkedLine::Why::LongWord && message.find(m.word) != std::string::npos)
            return "quotes a word of " + std::to_string(m.word.size()) + " bytes whole: " + Shown(message);
        if (m.line == line && m.why == MarkedLine::Why::BeyondFloat && !SaysOutOfRange(message))
            return "does not say that " + Shown(m.word, 40) + " is beyond a float's range: " + Shown(message, 300);
    }
    if (message.size() > LongestError)
        return "is " + std::to_string(message.size()) + " bytes long: " + Shown(message);
    return "";
}

CheckingSink::CheckingSink(simhost::Host& host, const Case& c, const std::string& folder, PlayResult& result)
    : host_(host), case_(c), result_(result), baseline_(SceneState(host)) {
    out_ = _wfopen(Wide(folder + "\\report.txt").c_str(), L"w+b");
    errors_ = _wfopen(Wide(folder + "\\errors.txt").c_str(), L"w+b");
    if (out_ && errors_) text_ = std::make_unique<simhost::TextSessionOutput>(out_, errors_);
}

CheckingSink::~CheckingSink() {
    text_.reset();
    if (out_) std::fclose(out_);
    if (errors_) std::fclose(errors_);
}

void CheckingSink::Find(const std::string& kind, const std::string& detail) {
    if (std::find(told_.begin(), told_.end(), kind) != told_.end()) return;
    told_.push_back(kind);
    result_.findings.push_back({kind, detail});
}

void CheckingSink::CheckWritten(const char* call, const std::string& text, int lines, int errorLines) {
    if (!text_) return;
    const std::pair<std::string, int> written[] = {{WrittenSince(out_, outSeen_), lines},
                                                   {WrittenSince(errors_, errorsSeen_), errorLines}};
    for (const auto& [bytes, expected] : written) {
        const int breaks = int(std::count(bytes.begin(), bytes.end(), '\n'));
        const bool carriage = bytes.find('\r') != std::string::npos;
        if ((expected < 0 || breaks == expected) && !carriage) continue;
        const std::string where = last_.words.empty() ? "" : "line " + std::to_string(last_.number) + " (" +
                                                                 Shown(last_.text) + "): ";
        Find("report", where + "one " + call + " came out as " + std::to_string(breaks) + " line(s)" +
                                (carriage ? " with a carriage return" : "") + ": " + Shown(text, 200));
        return;
    }
}

void CheckingSink::LineBegins(const simhost::ScriptLine& line) {
    AfterAction(false);
    if (text_) {
        text_->LineBegins(line);
        CheckWritten("line of the script", line.text, -1, 0);
    }
    last_ = line;
    ++result_.actions;
    marked_ = nullptr;
    for (const MarkedLine& m : case_.marked)
        if (m.line == line.number) marked_ = &m;
    // A pick's clicks, from the first of a pair on.
    assertsBefore_ = asserts;
    if (!host_.FirstPickOfRunningMode()) pairAsserts_ = 0;
    clicking_ = host_.ActivePickMode() && line.words.size() > 1 && simhost::Lower(line.words[0]) == "click";
    clickedView_ = clicking_ ? ViewportOf(host_, line.words[1]) : -1;
    firstSight_.reset();
    if (const simhost::Host::PickClick* first = host_.FirstPickOfRunningMode()) firstSight_ = first->sight;
    boxesBefore_ = host_.Modal().MessageBoxes().size();
    printingLog_ = line.words.size() == 2 && simhost::Lower(line.words[0]) == "print" &&
                   simhost::Lower(line.words[1]) == "log";
    keysBefore_.clear();
    for (const auto& node : host_.GetScene().Nodes()) keysBefore_.emplace_back(node.get(), std::as_const(*node).Transform());
    const simhost::UndoStep* newest = host_.GetScene().History().Newest();
    newestBefore_ = newest ? std::max(newestBefore_, newest->serial) : newestBefore_;
}

void CheckingSink::CheckUndoStep(const std::string& where) {
    const simhost::UndoHistory& history = host_.GetScene().History();
    if (history.UndoCount() > simhost::UndoHistory::Depth ||
        (history.UndoCount() + history.RedoCount() > 1 && history.KeptBytes() > history.Budget()))
        Find("undo-memory", "after " + where + ": " + std::to_string(history.UndoCount()) + " steps of " +
                                std::to_string(history.KeptBytes()) + " bytes kept, past the undo's limits");
    const simhost::UndoStep* step = history.Newest();
    if (!step || step->serial <= newestBefore_) return;  // no new step: an undo, a redo, or nothing changed
    newestBefore_ = step->serial;
    for (const simhost::UndoStep::KeptTransform& kept : step->transforms) {
        const auto before = std::find_if(keysBefore_.begin(), keysBefore_.end(),
                                         [&](const auto& entry) { return entry.first == kept.node; });
        if (before == keysBefore_.end()) continue;  // made by the line, or of another scene
        const Matrix3* was = before->second.KeyAt(kept.time);
        const Matrix3* now = std::as_const(*kept.node).Transform().KeyAt(kept.time);
        const bool same = was ? now && simhost::SameBits(*was, *now) : !now;
        if (same)
            Find("undo-memory", "after " + where + ": its undo step keeps " + kept.node->Name() + "'s key at " +
                                    std::to_string(kept.time) + ", which the line left as it was");
    }
}

void CheckingSink::Say(const std::string& text) {
    if (printingLog_ && !IsCallLine(text))
        Find("report", "line " + std::to_string(last_.number) + " (" + Shown(last_.text) +
                           "): a call of the log came out on more than one line, one of them: " + Shown(text, 200));
    if (!text_) return;
    text_->Say(text);
    CheckWritten("line of the report", text, 1, 0);
}

void CheckingSink::ExpectationFailed(const std::string& where, const std::string& expected, const std::string& found) {
    if (!text_) return;
    text_->ExpectationFailed(where, expected, found);
    CheckWritten("failed expectation", expected + ", found " + found, 1, 1);
}

void CheckingSink::Stopped(const std::string& message) {
    stopped_ = message;
    if (text_) {
        text_->Stopped(message);
        CheckWritten("error", message, 1, 1);
    }
    const std::string wrong = WrongRefusal(case_, last_.number, message);
    if (!wrong.empty()) Find("refusal", "the error of line " + std::to_string(last_.number) + " " + wrong);
    marked_ = nullptr;  // refused, as it should be
    AfterAction(true);
}

void CheckingSink::Ended(const std::string& summary, const std::vector<std::string>& failed) {
    AfterAction(false);
    if (text_) {
        text_->Ended(summary, failed);
        CheckWritten("closing line", summary, -1, -1);
    }
}

// A pair of picks the plug-in refused has no business with the assert
// report: that is for a baseline of two eyes in one place.
void CheckingSink::CheckPick() {
    pairAsserts_ += asserts - assertsBefore_;
    const auto& boxes = host_.Modal().MessageBoxes();
    bool refused = false;
    for (std::size_t i = boxesBefore_; i < boxes.size(); ++i) refused = refused || boxes[i].caption == PairRefused;
    if (!refused || pairAsserts_ == 0 || !firstSight_ || clickedView_ < 0) return;
    const simhost::V3d one = EyeOf(firstSight_->worldToView);
    const simhost::V3d two = EyeOf(host_.ViewportAt(clickedView_), host_.GetScene().Time());
    if (EyesCoincide(one, two)) return;
    char eyes[160];
    std::snprintf(eyes, sizeof eyes, "eyes (%g, %g, %g) and (%g, %g, %g)", one.x, one.y, one.z, two.x, two.y, two.z);
    Find("pick", "line " + std::to_string(last_.number) + " (" + Shown(last_.text) + "): " +
                     std::to_string(pairAsserts_) + " assert report(s) from a pair the plug-in refused, " + eyes);
}

void CheckingSink::AfterAction(bool stopped) {
    if (last_.words.empty()) return;
    const std::string where = "line " + std::to_string(last_.number) + " (" + Shown(last_.text) + ")";
    const std::string node = NonFiniteNode(host_);
    if (!node.empty()) Find("non-finite", "after " + where + ": " + node);
    if (clicking_) CheckPick();
    CheckUndoStep(where);
    if (marked_ && !stopped)
        Find("refusal", where + " was taken, with " +
                            (marked_->why == MarkedLine::Why::BeyondFloat   ? "a number beyond a float: "
                             : marked_->why == MarkedLine::Why::SpacedWhole ? "a whole number with a blank in it: "
                                                                           : "a word of " +
                                                                                 std::to_string(marked_->word.size()) +
                                                                                 " bytes: ") +
                            Shown(marked_->word, 40));
    // A new scene starts with nothing to undo: what an undo of everything comes back to is that scene.
    if (!stopped && simhost::Lower(last_.words[0]) == "scene") baseline_ = SceneState(host_);
    last_ = {};
    clicking_ = false;
    printingLog_ = false;
    marked_ = nullptr;
}

}  // namespace fuzz
