/*
 * Supplies the table behind a script's 'expect' lines, tying a word such as 'count' to its help
 * text, a check and a run. A check is given only the words of the line and returns an empty string
 * when the form is right, or a message naming what was expected and what was found. A run reads
 * the session's host and reports a mismatch through ExpectationFailed. Runs index words and
 * convert numbers without testing them again, so a line has to pass its check first.
 */
#include "simhost/session_language.h"

#include "hostsdk/controls.h"
#include "simhost/report.h"
#include "simhost/session.h"
#include "simhost/session_words.h"
#include "simhost/window_text.h"

namespace simhost {

namespace {

// Checks of expectations ------------------------------------------------------------------

std::string CheckExpectNode(const Words& w) {
    const std::size_t n = w.size();
    // The size is tested first, so w[3] is read only when it is there. Whether the node exists
    // does not matter yet: that is what the run finds out.
    if (n != 4 || (Lower(w[3]) != "exists" && Lower(w[3]) != "missing"))
        return "expected 'expect node NAME exists|missing', " + Found(w, n < 4 ? n : 3);
    return "";
}

std::string CheckExpectCount(const Words& w) {
    const std::size_t n = w.size();
    // 'expect count' alone has two words, so the size test stops before w[2] is read, and Found(w,
    // 2) reports the end of the line.
    if (n < 3 || !IsWhole(w[2])) return "expected a whole number after 'count', " + Found(w, 2);
    if (n > 4 || (n == 4 && !IsCountKind(w[3])))
        return "expected nodes, spheres, grids, boxes, meshes or cameras, " + Found(w, 3);
    return "";
}

std::string CheckExpectSelected(const Words& w) {
    return w.size() < 3 ? "expected node names or 'none' after 'selected', " + Found(w, 2) : "";
}

// expect near|rotation NODE X Y Z TOL
std::string CheckExpectPoint(const Words& w) {
    // w[0] is 'expect', w[1] the word that chose the entry and w[2] the node, which leaves w[3] to
    // w[5] for the coordinates and w[6] for the tolerance.
    const std::size_t n = w.size();
    const std::string what = Lower(w[1]);
    // A short line makes Found look past its last word and report the end of the line; a long one
    // makes it name the first surplus word. 'expect near Box 1 2 3' has six words, so the end is
    // reported; with eight words it is w[7].
    if (n != 7) return "expected 'expect " + what + " NODE X Y Z TOL', " + Found(w, n < 7 ? n : 7);
    for (std::size_t i = 3; i < 7; ++i)
        if (!IsNumber(w[i])) return "expected a number, " + Found(w, i);
    return "";
}

std::string CheckExpectParam(const Words& w) {
    const std::size_t n = w.size();
    if (n != 6) return "expected 'expect param NODE INDEX VALUE TOL', " + Found(w, n < 6 ? n : 6);
    if (!IsWhole(w[3])) return "expected a parameter index, " + Found(w, 3);
    for (std::size_t i = 4; i < 6; ++i)
        if (!IsNumber(w[i])) return "expected a number, " + Found(w, i);
    return "";
}

// expect messagebox|link "TEXT"|none
std::string CheckExpectShownText(const Words& w) {
    const std::size_t n = w.size();
    if (n != 3) return "expected 'expect " + Lower(w[1]) + " \"TEXT\"' or 'none', " + Found(w, n < 3 ? n : 3);
    return "";
}

std::string CheckExpectDialog(const Words& w) {
    if (w.size() != 3 || (!IsWhole(w[2]) && Lower(w[2]) != "none"))
        return "expected a dialog template number or 'none', " + Found(w, 2);
    return "";
}

std::string CheckExpectLabel(const Words& w) {
    const std::size_t n = w.size();
    if (n != 4) return "expected 'expect label CONTROL \"TEXT\"', " + Found(w, n < 4 ? n : 4);
    return "";
}

std::string CheckExpectSpinner(const Words& w) {
    const std::size_t n = w.size();
    // The number of words tells the two forms apart: four ask for the enabled state, five for a
    // value with a tolerance. ExpectSpinner makes the same choice by size, so a new form must keep
    // the counts distinct.
    if (n == 4 && (Lower(w[3]) == "enabled" || Lower(w[3]) == "disabled")) return "";
    if (n != 5 || !IsNumber(w[3]) || !IsNumber(w[4]))
        return "expected 'expect spinner CONTROL VALUE TOL' or 'enabled|disabled', " + Found(w, n < 4 ? n : 3);
    return "";
}

std::string CheckExpectButton(const Words& w) {
    const std::size_t n = w.size();
    if (n != 4 || (Lower(w[3]) != "checked" && Lower(w[3]) != "unchecked"))
        return "expected 'expect button CONTROL checked|unchecked', " + Found(w, n < 4 ? n : 3);
    return "";
}

std::string CheckExpectGrid(const Words& w) {
    const std::size_t n = w.size();
    if (n != 3) return "expected a node name or 'none' after 'grid', " + Found(w, n < 3 ? n : 3);
    return "";
}

std::string CheckExpectView(const Words& w) {
    const std::size_t n = w.size();
    if (n != 4 || !IsViewKind(w[3]))
        return "expected 'expect view VIEWPORT top|front|left|perspective|camera|grid', " + Found(w, n < 4 ? n : 3);
    return "";
}

std::string CheckExpectPick(const Words& w) {
    if (w.size() != 3 || (Lower(w[2]) != "active" && Lower(w[2]) != "inactive"))
        return "expected 'expect pick active|inactive', " + Found(w, 2);
    return "";
}

// Runs of expectations ----------------------------------------------------------------------

bool ExpectNode(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    const bool exists = s.GetHost().GetScene().Find(w[2]) != nullptr;
    const bool wanted = Lower(w[3]) == "exists";
    // A mismatch is reported, yet the function still returns true, and so do the other runs here.
    // The early 'return false' lines are for a node, control or viewport that could not be
    // resolved.
    if (exists != wanted)
        s.ExpectationFailed(line, "node " + w[2] + (wanted ? " to exist" : " to be missing"),
                            exists ? "it exists" : "no such node");
    return true;
}

bool ExpectCount(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    const long wanted = Whole(w[2]);
    std::string kind = w.size() == 4 ? Lower(w[3]) : "nodes";
    // Brings the word to the singular that KindName is compared with. 'spheres' loses its s;
    // 'boxes' becomes 'boxe' and 'meshes' becomes 'meshe', and the next line takes the left-over
    // e. A singular such as 'box' passes through unchanged.
    if (kind.size() > 1 && kind.back() == 's') kind.pop_back();
    if (kind == "boxe" || kind == "meshe") kind.pop_back();
    long count = 0;
    for (const auto& node : s.GetHost().GetScene().Nodes()) {
        const SimObject* object = node->Object() ? node->Object()->Innermost() : nullptr;
        // 'node' counts a node even if it has no object. The other kinds need an object, and the
        // kind is that of the innermost one.
        if (kind == "node" || (object && kind == SimObject::KindName(object->Kind()))) ++count;
    }
    if (count != wanted)
        s.ExpectationFailed(line, std::to_string(wanted) + " " + (w.size() == 4 ? w[3] : "nodes"),
                            std::to_string(count));
    return true;
}

bool ExpectSelected(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    std::vector<std::string> wanted;
    // A lone 'none' leaves the wanted list empty, which equals an empty selection. Otherwise the
    // names from w[2] on are taken in the script's spelling, and 'none' beside other names is just
    // a name.
    if (!(w.size() == 3 && Lower(w[2]) == "none")) wanted.assign(w.begin() + 2, w.end());
    std::vector<std::string> got;
    for (SimNode* node : s.GetHost().GetScene().Selection()) got.push_back(node->Name());
    // Comparing vectors makes order and repeats count: with A then B selected, 'expect selected B
    // A' fails.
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

// expect near (the position) and expect rotation (degrees about x, y, z).
bool ExpectPoint(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    const bool position = Lower(w[1]) == "near";
    SimNode* node = nullptr;
    if (!s.NodeArgument(line, 2, node)) return false;
    const Point3 wanted(Number(w[3]), Number(w[4]), Number(w[5]));
    const float tolerance = Number(w[6]);
    const TransformParts parts = DecomposeTransform(node->TransformAt(s.GetHost().GetScene().Time()));
    const Point3 got = position ? parts.position : parts.rotationDegrees;
    // The tolerance holds for each axis by itself, not for the distance: with a tolerance of 1, a
    // point off by 0.9 on all three axes passes although it is about 1.56 away. Rotations are
    // compared as plain numbers too, so 0 and 360 degrees are 360 apart.
    if (!Near(got.x, wanted.x, tolerance) || !Near(got.y, wanted.y, tolerance) || !Near(got.z, wanted.z, tolerance))
        s.ExpectationFailed(line,
                            std::string(position ? "position" : "rotation") + " " + FormatPoint(wanted) +
                                " within " + w[6],
                            FormatPoint(got));
    return true;
}

bool ExpectParam(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    SimNode* node = nullptr;
    if (!s.NodeArgument(line, 2, node)) return false;
    const TimeTick now = s.GetHost().GetScene().Time();
    const SimObject* object = node->Object() ? node->Object()->Innermost() : nullptr;
    const int index = static_cast<int>(Whole(w[3]));
    // A node without an object and an index the object lacks both end here as a failed
    // expectation. Going on would read through a null pointer or ask for a parameter that is not
    // there.
    if (!object || !object->Params().Has(index)) {
        s.ExpectationFailed(line, "parameter " + w[3] + " of " + w[2], "no such parameter");
        return true;
    }
    const float got = object->Params().IsInt(index) ? float(object->Params().Int(index, now))
                                                     : object->Params().Float(index, now);
    if (!Near(got, Number(w[4]), Number(w[5])))
        s.ExpectationFailed(line, "parameter " + w[3] + " of " + w[2] + " " + w[4] + " within " + w[5],
                            FormatFloat(got));
    return true;
}

// expect messagebox, dialog and link: what the last action showed.
bool ExpectShown(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    const std::string what = Lower(w[1]);
    const ModalRecorder& modal = s.GetHost().Modal();
    // These counts mark how much the recorder held before the last action, so the loops below
    // start there and skip older entries. With boxes at 2 and three boxes recorded, only index 2
    // is looked at.
    const Session::Shown& before = s.ShownBeforeLastAction();
    std::vector<std::string> shown;
    if (what == "messagebox") {
        for (std::size_t i = before.boxes; i < modal.MessageBoxes().size(); ++i)
            shown.push_back(modal.MessageBoxes()[i].text);
    } else if (what == "link") {
        for (std::size_t i = before.links; i < modal.Links().size(); ++i) shown.push_back(modal.Links()[i].url);
    } else {
        for (std::size_t i = before.dialogs; i < modal.Dialogs().size(); ++i)
            shown.push_back(std::to_string(modal.Dialogs()[i].templateId));
    }
    std::string list;
    for (const auto& text : shown) list += (list.empty() ? "" : ", ") + QuotedText(text);
    if (list.empty()) list = "none";
    const bool wantNone = w[2] == "none";
    bool found = false;
    for (const auto& text : shown) found = found || text == w[2];
    // 'none' passes when nothing new was shown. A text passes when one of the new entries equals
    // it in full, letter case included, whatever else was shown beside it.
    if (wantNone ? !shown.empty() : !found)
        s.ExpectationFailed(line, (wantNone ? "no " + what : what + " " + QuotedText(w[2])) + " from the last action",
                            list);
    return true;
}

bool ExpectLabel(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    int id = 0;
    if (!s.ControlArgument(line, 2, id)) return false;
    const std::string text = WindowText(GetDlgItem(s.GetHost().PanelPage(), id));
    // The comparison is exact, letter case and blanks included.
    if (w[3] != text) s.ExpectationFailed(line, "label " + w[2] + " " + QuotedText(w[3]), QuotedText(text));
    return true;
}

bool ExpectSpinner(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    int id = 0;
    if (!s.ControlArgument(line, 2, id)) return false;
    // Declared before the spinner, so it is destroyed after it: the guard covers fetching, reading
    // and releasing the control.
    Host::QuietLibrary quiet(s.GetHost());
    unique_spinner spinner(GetISpinner(GetDlgItem(s.GetHost().PanelPage(), id)));
    if (!spinner) return s.Fail(line, "expected a spinner control, found control " + w[2]);
    const float value = spinner->SpinnerValue();
    const bool enabled = spinner->IsSpinnerEnabled() != 0;
    spinner.reset();
    const std::string state = FormatFloat(value) + (enabled ? " (enabled)" : " (disabled)");
    if (w.size() == 4) {
        if (enabled != (Lower(w[3]) == "enabled")) s.ExpectationFailed(line, "spinner " + w[2] + " " + w[3], state);
    } else if (!Near(value, Number(w[3]), Number(w[4]))) {
        s.ExpectationFailed(line, "spinner " + w[2] + " at " + w[3] + " within " + w[4], state);
    }
    return true;
}

bool ExpectButton(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    int id = 0;
    if (!s.ControlArgument(line, 2, id)) return false;
    Host::QuietLibrary quiet(s.GetHost());
    unique_button button = GetICustButtonScoped(GetDlgItem(s.GetHost().PanelPage(), id));
    // A control that is there but of another kind is not a mismatch but a line that cannot be
    // carried out, so it goes to Fail and not to ExpectationFailed.
    if (!button) return s.Fail(line, "expected a CustButton, found control " + w[2]);
    const bool checked = button->IsButtonChecked() != 0;
    button.reset();
    if (checked != (Lower(w[3]) == "checked"))
        s.ExpectationFailed(line, "button " + w[2] + " " + w[3], checked ? "checked" : "unchecked");
    return true;
}

bool ExpectGrid(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    const SimNode* grid = s.GetHost().ActiveGrid();
    // No active grid reads as 'none', so the same text comparison serves both forms of the line.
    // Names are compared with their letter case.
    const std::string got = grid ? grid->Name() : "none";
    if (got != w[2]) s.ExpectationFailed(line, "active grid " + w[2], got);
    return true;
}

bool ExpectView(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    int index = 0;
    if (!s.ViewportArgument(line, 2, index)) return false;
    ViewKind kind = ViewKind::Perspective;
    IsViewKind(w[3], &kind);
    if (s.GetHost().ViewportAt(index).Kind() != kind)
        s.ExpectationFailed(line, "viewport " + w[2] + " to show a " + Lower(w[3]) + " view",
                            ViewText(s.GetHost(), index));
    return true;
}

// expect rays miss below D | expect rays angle above A
std::string CheckExpectRays(const Words& w) {
    const std::size_t n = w.size();
    // n > 3 comes first so that w[2] and w[3] are not read on a shorter line. The pairs are fixed:
    // 'miss' goes with 'below' and 'angle' with 'above', so 'miss above' is refused.
    const bool miss = n > 3 && Lower(w[2]) == "miss" && Lower(w[3]) == "below";
    const bool angle = n > 3 && Lower(w[2]) == "angle" && Lower(w[3]) == "above";
    if (n != 5 || !(miss || angle))
        return "expected 'expect rays miss below D' or 'expect rays angle above A', " + Found(w, n < 5 ? n : 5);
    if (!IsNumber(w[4])) return "expected a number, " + Found(w, 4);
    return "";
}

// The two lines of sight of the last pick that made a node.
bool ExpectRays(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    const bool miss = Lower(w[2]) == "miss";
    const std::string expected = miss ? "lines of sight missing by less than " + w[4]
                                      : "lines of sight meeting at more than " + w[4] + " degrees";
    const PickQuality* quality = s.GetHost().LastPickQuality();
    // Without a pick that made a node there is nothing to measure, and the expectation fails
    // instead of passing by default.
    if (!quality) {
        s.ExpectationFailed(line, expected, "no pick that made a node");
        return true;
    }
    const double limit = Number(w[4]);
    const double value = miss ? quality->approach.miss : quality->approach.angleDegrees;
    // The bounds are strict: a miss of exactly 0.5 fails 'miss below 0.5'. Writing the tests as
    // negated comparisons also makes a value that is not a number fail, since both < and > are
    // false for it.
    if (miss ? !(value < limit) : !(value > limit))
        s.ExpectationFailed(line, expected,
                            miss ? "they miss by " + FormatFloat(float(value))
                                 : "they meet at " + FormatFloat(float(value)) + " degrees");
    return true;
}

bool ExpectPick(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    const bool active = s.GetHost().ActivePickMode() != nullptr;
    if (active != (Lower(w[2]) == "active"))
        s.ExpectationFailed(line, "pick mode " + w[2], active ? "active" : "inactive");
    return true;
}

}  // namespace

// The table, in the order of the messages that list them ("expected what
// to expect (node, count, ...)"); --help shows them in this order too.
const std::vector<Verb>& SessionExpectations() {
    // Built on the first call and kept until the program ends, so references and pointers to
    // entries stay valid. 'near' and 'rotation' share a check and a run, and 'messagebox',
    // 'dialog' and 'link' share a run. Those functions look at w[1] to tell which was meant, so
    // renaming a word here means changing them as well.
    static const std::vector<Verb> expectations = {
        {"node", {{{"expect node NAME exists|missing"}, ""}}, Framing::Query, CheckExpectNode, ExpectNode},
        {"count", {{{"expect count N [nodes|spheres|grids|boxes|meshes|cameras]"}, ""}}, Framing::Query,
         CheckExpectCount, ExpectCount},
        {"selected", {{{"expect selected NAME...|none"}, ""}}, Framing::Query, CheckExpectSelected, ExpectSelected},
        {"near", {{{"expect near NODE X Y Z TOL"}, "the node's position"}}, Framing::Query, CheckExpectPoint,
         ExpectPoint},
        {"rotation", {{{"expect rotation NODE X Y Z TOL"}, "its rotation, degrees about x, y, z"}}, Framing::Query,
         CheckExpectPoint, ExpectPoint},
        {"param", {{{"expect param NODE INDEX VALUE TOL"}, "a parameter of its object"}}, Framing::Query,
         CheckExpectParam, ExpectParam},
        {"messagebox", {{{"expect messagebox \"TEXT\"|none"}, "shown by the last action"}}, Framing::Query,
         CheckExpectShownText, ExpectShown},
        {"dialog", {{{"expect dialog TEMPLATE|none"}, "shown by the last action"}}, Framing::Query,
         CheckExpectDialog, ExpectShown},
        {"link", {{{"expect link \"URL\"|none"}, "opened by the last action"}}, Framing::Query,
         CheckExpectShownText, ExpectShown},
        {"label", {{{"expect label CONTROL \"TEXT\""}, ""}}, Framing::Query, CheckExpectLabel, ExpectLabel},
        {"spinner",
         {{{"expect spinner CONTROL VALUE TOL", "expect spinner CONTROL enabled|disabled"}, ""}},
         Framing::Query, CheckExpectSpinner, ExpectSpinner},
        {"button", {{{"expect button CONTROL checked|unchecked"}, ""}}, Framing::Query, CheckExpectButton,
         ExpectButton},
        {"grid", {{{"expect grid NODE|none"}, "the active construction grid"}}, Framing::Query, CheckExpectGrid,
         ExpectGrid},
        {"view", {{{"expect view VIEWPORT top|front|left|perspective|camera|grid"}, ""}}, Framing::Query,
         CheckExpectView, ExpectView},
        {"pick", {{{"expect pick active|inactive"}, ""}}, Framing::Query, CheckExpectPick, ExpectPick},
        {"rays",
         {{{"expect rays miss below D", "expect rays angle above A"}, "the last pick that made a node"}},
         Framing::Query, CheckExpectRays, ExpectRays},
    };
    return expectations;
}

}  // namespace simhost
