#include "session_language.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "hostsdk/controls.h"
#include "angles.h"
#include "control_owners.h"
#include "faults.h"
#include "names.h"
#include "panel_controls.h"
#include "png_file.h"
#include "render.h"
#include "report.h"
#include "undo_words.h"
#include "view_navigation.h"
#include "scene_file.h"
#include "session.h"
#include "session_words.h"
#include "text.h"
#include "window_text.h"

namespace simhost {

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

namespace {

// Checks of actions -------------------------------------------------------------------

std::string CheckNothingMore(const Words&) { return ""; }

std::string CheckOneWord(const Words& w) {
    const std::size_t n = w.size();
    if (n != 2) return "expected one word after '" + Lower(w[0]) + "', " + Found(w, n < 2 ? 1 : 2);
    return "";
}

std::string CheckNodeNames(const Words& w) {
    return w.size() < 2 ? "expected node names or 'none' after '" + Lower(w[0]) + "', " + Found(w, 1) : "";
}

std::string CheckUtilityName(const Words& w) {
    return w.size() < 2 ? "expected a utility's name after '" + Lower(w[0]) + "', " + Found(w, 1) : "";
}

std::string CheckNoWords(const Words& w) {
    return w.size() == 1 ? "" : "expected nothing after '" + Lower(w[0]) + "', " + Found(w, 1);
}

std::string CheckTime(const Words& w) {
    return w.size() == 2 && IsWhole(w[1]) ? "" : "expected a whole number after 'time', " + Found(w, 1);
}

std::string CheckLook(const Words& w) {
    const std::size_t n = w.size();
    if (n == 4 && Lower(w[2]) == "through") return "";
    if (n == 3 && IsViewKind(w[2]) && Lower(w[2]) != "camera") return "";
    return "expected " + Forms(w) + ", " +
           Found(w, n < 3 ? n : 2);
}

// zoom VIEWPORT scene|selection, zoom VIEWPORT F at X Y
std::string CheckZoom(const Words& w) {
    const std::size_t n = w.size();
    if (n == 3 && (Lower(w[2]) == "scene" || Lower(w[2]) == "selection")) return "";
    if (n == 6 && IsNumber(w[2]) && Number(w[2]) > 0 && Lower(w[3]) == "at" && IsWhole(w[4]) && IsWhole(w[5]))
        return "";
    return "expected " + Forms(w) + " (F more than 0), " + Found(w, n < 3 ? n : 2);
}

// pan|orbit VIEWPORT DX DY [DX DY]...: the steps of a drag, in pixels.
std::string CheckDrag(const Words& w) {
    const std::size_t n = w.size();
    if (n < 4 || n % 2 != 0) return "expected " + Forms(w) + ", pairs of whole numbers, " + Found(w, n < 4 ? n : n - 1);
    for (std::size_t i = 2; i < n; ++i)
        if (!IsWhole(w[i]) || std::labs(Whole(w[i])) > 100000)
            return "expected whole numbers of pixels (at most 100000 each), " + Found(w, i);
    return "";
}

std::string CheckType(const Words& w) {
    return w.size() == 3 ? "" : "expected " + Forms(w) + ", " + Found(w, w.size() < 3 ? w.size() : 3);
}

// arrow CONTROL up|down, drag CONTROL UP...
std::string CheckArrow(const Words& w) {
    const std::size_t n = w.size();
    if (n == 3 && (Lower(w[2]) == "up" || Lower(w[2]) == "down")) return "";
    return "expected " + Forms(w) + ", " + Found(w, n < 3 ? n : 2);
}

std::string CheckSpinnerDrag(const Words& w) {
    const std::size_t n = w.size();
    if (n < 3) return "expected " + Forms(w) + ", " + Found(w, n);
    for (std::size_t i = 2; i < n; ++i)
        if (!IsWhole(w[i]) || std::labs(Whole(w[i])) > 100000)
            return "expected whole numbers of pixels (at most 100000 each), " + Found(w, i);
    return "";
}

std::string CheckSpinner(const Words& w) {
    const std::size_t n = w.size();
    if (n != 3 || !IsNumber(w[2])) return "expected " + Forms(w) + " with a number, " + Found(w, n < 3 ? n : 2);
    return "";
}

std::string CheckClick(const Words& w) {
    const std::size_t n = w.size();
    if (n == 4 && IsWhole(w[2]) && IsWhole(w[3])) return "";
    if (n == 4 && Lower(w[2]) == "at") return "";
    if (n == 6 && Lower(w[2]) == "at" && IsNumber(w[3]) && IsNumber(w[4]) && IsNumber(w[5])) return "";
    return "expected " + Forms(w) + ", " +
           Found(w, n < 3 ? n : 2);
}

std::string CheckSave(const Words& w) {
    const std::size_t n = w.size();
    if (n != 3 || Lower(w[1]) != "picture") return "expected " + Forms(w) + ", " + Found(w, n < 3 ? n : 1);
    if (!HasPngExtension(w[2])) return "expected a picture file name ending in .png, " + Found(w, 2);
    return "";
}

// The name of what the host can be made to fail, in the host's own case; "" for none.
std::string FaultName(const std::string& word) {
    for (const std::string& name : Host::InjectableFaults())
        if (Lower(name) == Lower(word)) return name;
    return "";
}

std::string CheckFault(const Words& w) {
    const std::size_t n = w.size();
    const std::string forms = "expected " + Forms(w) + ", ";
    const bool next = n > 1 && Lower(w[1]) == "next";
    // fault SERVICE on call N: the N-th call from here on gives none.
    if (n > 1 && !next) {
        const std::string name = FaultName(w[1]);
        if (name.empty() || name == "alloc") {
            std::string names;
            for (const std::string& known : FaultableServices()) names += (names.empty() ? "" : ", ") + known;
            return "expected 'next' or a service to fault (" + names + "), " + Found(w, 1);
        }
        if (n < 3 || Lower(w[2]) != "on") return forms + Found(w, 2);
        if (n < 4 || Lower(w[3]) != "call") return forms + Found(w, 3);
        if (n < 5 || !IsWhole(w[4]) || Whole(w[4]) < 1)
            return "expected a call number from 1 after 'call', " + Found(w, 4);
        if (n > 5) return "expected the end of the line, " + Found(w, 5);
        return "";
    }
    if (!next || n < 3) return forms + Found(w, next ? 2 : 1);
    const std::string name = FaultName(w[2]);
    if (name.empty()) {
        std::string names;
        for (const std::string& known : Host::InjectableFaults()) names += (names.empty() ? "" : ", ") + known;
        return "expected what to fault (" + names + "), " + Found(w, 2);
    }
    const std::size_t words = name == "alloc" ? 3 : 4;
    if (words == 4 && (n < 4 || Lower(w[3]) != "none")) return "expected 'none' after '" + name + "', " + Found(w, 3);
    if (n > words) return "expected the end of the line, " + Found(w, words);
    return "";
}

std::string CheckExpect(const Words& w) {
    const std::vector<Verb>& expectations = SessionExpectations();
    if (w.size() < 2) return "expected what to expect (" + WordList(expectations) + "), " + Found(w, 1);
    const Verb* expectation = FindVerb(expectations, w[1]);
    if (!expectation) return "expected " + WordList(expectations, " or ") + " after 'expect', " + Found(w, 1);
    return expectation->check(w);
}

// Runs of actions -----------------------------------------------------------------------

bool RunScene(Session& s, const ScriptLine& line) {
    Host& host = s.GetHost();
    const std::string which = Lower(line.words[1]);
    if (which == "default") {
        host.UseDefaultScene();
    } else if (which == "empty") {
        host.ClearScene();
    } else {
        std::string error;
        if (!host.LoadScene(s.PathBesideScript(line.words[1]), error))
            return s.Fail(line, "cannot load the scene: " + error);
    }
    s.Say("  scene of " + std::to_string(host.GetScene().Nodes().size()) + " node(s)");
    return true;
}

bool RunSelect(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    std::vector<SimNode*> nodes;
    if (!(w.size() == 2 && Lower(w[1]) == "none")) {
        nodes = s.GetHost().GetScene().FindEach(w.data() + 1, w.size() - 1);
        // The first name that names no node is told as any such argument is.
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (!nodes[i] && !s.NodeArgument(line, i + 1, nodes[i])) return false;
    }
    s.GetHost().Select(std::move(nodes));
    return true;
}

bool RunTime(Session& s, const ScriptLine& line) {
    s.GetHost().SetTime(static_cast<TimeTick>(Whole(line.words[1])));
    return true;
}

bool RunLook(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    int index = 0;
    if (!s.ViewportArgument(line, 1, index)) return false;
    SimViewport& viewport = s.GetHost().ViewportAt(index);
    if (w.size() == 4) {
        SimNode* node = nullptr;
        if (!s.NodeArgument(line, 3, node)) return false;
        if (!viewport.LookThrough(node))
            return s.Fail(line, "expected a camera node, found '" + w[3] + "' (" + NodeKindText(*node) + ")");
    } else if (Lower(w[2]) == "grid") {
        SimNode* grid = s.GetHost().ActiveGrid();
        if (!grid) return s.Fail(line, "expected an active grid for 'look VIEWPORT grid', found the home grid");
        viewport.ShowGrid(grid);
    } else {
        ViewKind kind = ViewKind::Perspective;
        IsViewKind(w[2], &kind);
        viewport.ShowStandard(kind);
        viewport.SetOrthoWidth(SimViewport::DefaultOrthoWidth);
    }
    return true;
}

bool RunZoom(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    int index = 0;
    if (!s.ViewportArgument(line, 1, index)) return false;
    Host& host = s.GetHost();
    if (!host.ViewportAt(index).Navigable()) {
        s.Say("  viewport " + ViewText(host, index) + " is a camera's: it stays as the camera has it");
        return true;
    }
    if (Lower(w[2]) == "scene")
        FitViewToScene(host, index);
    else if (Lower(w[2]) == "selection")
        FitViewToSelection(host, index);
    else
        ZoomView(host, index, int(Whole(w[4])), int(Whole(w[5])), Number(w[2]));
    return true;
}

bool RunPanOrOrbit(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    int index = 0;
    if (!s.ViewportArgument(line, 1, index)) return false;
    Host& host = s.GetHost();
    const bool orbit = Lower(w[0]) == "orbit";
    const SimViewport& view = host.ViewportAt(index);
    if (!view.Navigable() || (orbit && view.Kind() != ViewKind::Perspective)) {
        s.Say("  viewport " + ViewText(host, index) + (orbit ? " does not orbit: only the Perspective view does"
                                                             : " is a camera's: it stays as the camera has it"));
        return true;
    }
    // The pivot is taken once, as a drag takes it when it starts.
    const Point3 pivot = orbit ? OrbitPivot(host, index) : Point3(0, 0, 0);
    for (std::size_t i = 2; i + 1 < w.size(); i += 2) {
        const int dx = int(Whole(w[i])), dy = int(Whole(w[i + 1]));
        if (orbit)
            OrbitView(host, index, dx, dy, pivot);
        else
            PanView(host, index, dx, dy);
    }
    return true;
}

bool RunOpen(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    Host& host = s.GetHost();
    std::string name;
    for (std::size_t i = 1; i < w.size(); ++i) name += (i > 1 ? " " : "") + w[i];
    std::vector<std::string> known;
    for (const auto& plugin : host.Plugins().Loaded())
        for (const auto& rc : plugin.classes)
            if (rc.superClass == UtilitySuperClass) known.push_back(rc.displayName);
    const std::vector<std::size_t> named = MatchNames(known, name);
    if (named.size() == 1) {
        if (host.OpenUtility(known[named[0]])) return true;
        return s.Fail(line, "expected utility " + known[named[0]] + " to open, found that its class made no object");
    }
    if (named.size() > 1)
        return s.Fail(line, "expected one utility named '" + name + "', found " + std::to_string(named.size()) +
                                ": the plug-ins' names differ only in case");
    std::string list;
    for (const auto& utility : known) list += (list.empty() ? "" : ", ") + utility;
    return s.Fail(line, "expected the name of a loaded utility (" + (list.empty() ? "none loaded" : list) +
                            "), found '" + name + "'" + DidYouMean(NearestNames(known, name)));
}

bool RunClose(Session& s, const ScriptLine&) {
    if (!s.GetHost().OpenedUtility()) s.Say("  (no utility is open)");
    s.GetHost().CloseUtility();
    return true;
}

bool RunPress(Session& s, const ScriptLine& line) {
    int id = 0;
    if (!s.ControlArgument(line, 1, id)) return false;
    if (!s.GetHost().PressControl(id)) s.Say("  " + ControlName(s.GetHost(), id) + " is disabled: nothing happens");
    return true;
}

// A spinner of the open page by id or caption, or false with the error written.
bool SpinnerArgument(Session& s, const ScriptLine& line, int& id) {
    if (!s.ControlArgument(line, 1, id, ControlKind::Spinner)) return false;
    if (IsWindowOfClass(GetDlgItem(s.GetHost().PanelPage(), id), SpinnerControlClass)) return true;
    return s.Fail(line, "expected a spinner control, found " + ControlName(s.GetHost(), id));
}

// What the spinner did with typed text: refused it, or took the limit it
// met. The host's own reads stay out of the log.
void TellWhatTheSpinnerTook(Session& s, int id, const std::string& typed) {
    Host& host = s.GetHost();
    float value = 0, low = 0, high = 0;
    {
        Host::QuietLibrary quiet(host);
        unique_spinner spinner(GetISpinner(GetDlgItem(host.PanelPage(), id)));
        if (!spinner) return;
        value = spinner->SpinnerValue();
        low = spinner->SpinnerMinimum();
        high = spinner->SpinnerMaximum();
    }
    // The spinner's own rule: the whole text, bar blanks around it, one finite number.
    char* end = nullptr;
    const double number = std::strtod(typed.c_str(), &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    const bool isNumber = end != typed.c_str() && end && *end == 0 && std::isfinite(number);
    const std::string name = ControlCaption(host, id);
    if (!isNumber) {
        s.Tell(ChangeLine(name + ": " + QuotedText(typed) + " is not a number, so it keeps its value " +
                          FormatFloat(value) + "; type a number and press Enter"));
    } else if (float(number) != value && (value == low || value == high)) {
        s.Tell(ChangeLine(name + ": " + typed + " is beyond its " + (value == high ? "largest" : "smallest") +
                          " value, so it took " + FormatFloat(value)));
    }
}

// spinner and type: the text typed into the field, then Enter.
bool RunSpinner(Session& s, const ScriptLine& line) {
    int id = 0;
    if (!SpinnerArgument(s, line, id)) return false;
    if (!s.GetHost().SetSpinnerText(id, line.words[2]))
        s.Say("  " + ControlName(s.GetHost(), id) + " is disabled: nothing happens");
    else
        TellWhatTheSpinnerTook(s, id, line.words[2]);
    return true;
}

bool RunArrow(Session& s, const ScriptLine& line) {
    int id = 0;
    if (!SpinnerArgument(s, line, id)) return false;
    Host& host = s.GetHost();
    bool pressed = false;
    if (Lower(line.words[0]) == "arrow") {
        pressed = host.ClickSpinnerArrow(id, Lower(line.words[2]) == "up");
    } else {
        std::vector<int> ups;
        for (std::size_t i = 2; i < line.words.size(); ++i) ups.push_back(int(Whole(line.words[i])));
        pressed = host.DragSpinner(id, ups);
    }
    if (!pressed) s.Say("  " + ControlName(host, id) + " is disabled: nothing happens");
    return true;
}

bool RunClick(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    Host& host = s.GetHost();
    const TimeTick now = host.GetScene().Time();
    int index = 0;
    if (!s.ViewportArgument(line, 1, index)) return false;
    ScreenPoint pixel;
    if (Lower(w[2]) != "at") {
        pixel.x = static_cast<int>(Whole(w[2]));
        pixel.y = static_cast<int>(Whole(w[3]));
    } else {
        Point3 world;
        if (w.size() == 6) {
            world = {Number(w[3]), Number(w[4]), Number(w[5])};
        } else {
            SimNode* node = nullptr;
            if (!s.NodeArgument(line, 3, node)) return false;
            world = node->TransformAt(now).Translation();
        }
        float depth = 0;
        if (!host.ViewportAt(index).Project(world, now, pixel, depth))
            return s.Fail(line, "expected a point that viewport " + ViewText(host, index) + " shows, found " +
                                    FormatPoint(world) + " outside it");
        s.Say("  " + FormatPoint(world) + " shows at pixel (" + std::to_string(pixel.x) + ", " +
              std::to_string(pixel.y) + ")");
    }
    const SimViewWindow& window = host.ViewportAt(index).Window();
    if (!window.TakesClickAt(pixel.x, pixel.y))
        return s.Fail(line, "expected a pixel inside the viewport (" + std::to_string(window.Width()) + " x " +
                                std::to_string(window.Height()) + "), found " + std::to_string(pixel.x) + " " +
                                std::to_string(pixel.y));
    if (!host.ActivePickMode()) {
        s.Say("  (no pick mode is active: the click picks nothing)");
        return true;
    }
    host.ClickViewport(index, pixel);
    return true;
}

bool RunRightClick(Session& s, const ScriptLine& line) {
    int index = 0;
    if (!s.ViewportArgument(line, 1, index)) return false;
    if (!s.GetHost().ActivePickMode()) s.Say("  (no pick mode is active: the click picks nothing)");
    s.GetHost().RightClickViewport(index);
    return true;
}

bool RunUndo(Session& s, const ScriptLine& line) {
    Host& host = s.GetHost();
    const bool undo = Lower(line.words[0]) == "undo";
    // Each line is the word, "undo: " or "redo: ", then what it put back.
    const std::size_t word = std::string("undo: ").size();
    for (auto& said : undo ? UndoAndTell(host) : RedoAndTell(host)) {
        ChangeLine told(said, ChangeLine::Kind::Undone);
        told.detail = said.substr(std::min(word, said.size()));
        s.Tell(told);
    }
    return true;
}

bool RunPrint(Session& s, const ScriptLine& line) {
    Host& host = s.GetHost();
    const std::string what = Lower(line.words[1]);
    std::vector<std::string> lines;
    if (what == "scene") {
        lines = DescribeScene(host);
    } else if (what == "panel") {
        lines = DescribePanel(host);
    } else if (what == "viewports") {
        for (int i = 0; i < host.ViewportCount(); ++i)
            lines.push_back(std::string(i == host.ActiveViewportIndex() ? "* " : "  ") + ViewText(host, i));
    } else if (what == "log") {
        std::istringstream dump(host.Log().Dump());
        for (std::string call; std::getline(dump, call);) lines.push_back(call);
    } else {
        SimNode* node = nullptr;
        if (!s.NodeArgument(line, 1, node)) return false;
        lines.push_back(DescribeNode(*node, host.GetScene().Time()));
        for (const std::string& pick : PickLines(host, node)) lines.push_back(pick);
    }
    for (const auto& text : lines) s.Say("  " + text);
    return true;
}

bool RunEcho(Session& s, const ScriptLine& line) {
    std::string text;
    for (std::size_t i = 1; i < line.words.size(); ++i) text += (i > 1 ? " " : "") + line.words[i];
    s.Say(text);
    return true;
}

bool RunExpect(Session& s, const ScriptLine& line) { return s.Expect(line); }

// Scene changes, viewport settings, raw commands and keys ---------------------------------

bool NameLabelsOf(const std::string& word, NameLabels& labels) {
    const std::string lower = Lower(word);
    if (lower == "auto") labels = NameLabels::Auto;
    else if (lower == "all") labels = NameLabels::All;
    else if (lower == "none") labels = NameLabels::None;
    else return false;
    return true;
}

std::string CheckViewport(const Words& w) {
    const std::size_t n = w.size();
    NameLabels labels = NameLabels::Auto;
    const std::string what = n > 2 ? Lower(w[2]) : "";
    if (n == 2) return "";
    if (what == "size" && n == 5 && IsWhole(w[3]) && IsWhole(w[4]) && Whole(w[3]) >= 0 && Whole(w[4]) >= 0 &&
        Whole(w[3]) <= 10000 && Whole(w[4]) <= 10000)
        return "";
    if (what == "size") return "expected " + Forms(w, "size") + " with whole numbers 0 to 10000, " + Found(w, 3);
    if (what == "fov" && n == 4 && IsNumber(w[3]) && Number(w[3]) > 0 && Number(w[3]) < 180) return "";
    if (what == "fov") return "expected " + Forms(w, "fov") + ", more than 0 and less than 180, " + Found(w, 3);
    if (what == "names" && n == 4 && NameLabelsOf(w[3], labels)) return "";
    if (what == "names")
        return "expected " + Forms(w, "names") + ", " + Found(w, n > 3 && NameLabelsOf(w[3], labels) ? 4 : 3);
    if (what == "matrix") {
        for (std::size_t i = 3; i < 15; ++i)
            if (i >= n || !IsNumber(w[i])) return "expected twelve numbers after 'matrix', " + Found(w, i);
        return n == 15 ? "" : "expected the end of the line after twelve numbers, " + Found(w, 15);
    }
    return "expected " + Forms(w) + ", " + Found(w, 2);
}

bool RunViewport(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    Host& host = s.GetHost();
    int index = 0;
    if (!s.ViewportArgument(line, 1, index)) return false;
    if (w.size() == 2) {
        host.ActivateViewport(index);
        return true;
    }
    SimViewport& view = host.ViewportAt(index);
    const std::string what = Lower(w[2]);
    if (what == "size") {
        view.Window().Resize(static_cast<int>(Whole(w[3])), static_cast<int>(Whole(w[4])));
    } else if (what == "fov") {
        if (view.Kind() == ViewKind::Camera)
            return s.Fail(line, "expected a viewport with a field of view of its own, found " + ViewText(host, index) +
                                    ": its camera's fov counts");
        view.SetFov(Radians(Number(w[3])));
        s.Say("  viewport " + ViewText(host, index) + ": field of view " + w[3] + " degrees");
    } else if (what == "names") {
        NameLabels labels = NameLabels::Auto;
        NameLabelsOf(w[3], labels);
        view.SetNamesShown(labels);
        s.Say("  viewport " + ViewText(host, index) + ": names " + Lower(w[3]));
    } else {
        Point3 rows[4];
        for (int row = 0; row < 4; ++row)
            rows[row] = {Number(w[3 + row * 3]), Number(w[4 + row * 3]), Number(w[5 + row * 3])};
        const Matrix3 tm(rows[0], rows[1], rows[2], rows[3]);
        // The view keeps how it projects; a camera's or grid's view becomes one of its own.
        const TimeTick now = host.GetScene().Time();
        const bool perspective = view.Perspective();
        const float fov = view.Fov(now);
        ViewKind kind = view.Kind();
        if (kind == ViewKind::Camera || kind == ViewKind::Grid) kind = perspective ? ViewKind::Perspective : ViewKind::Top;
        view.SetView(kind, tm, perspective, fov);
        s.Say("  viewport " + ViewText(host, index) + ": view matrix set, eye at " + FormatPoint(view.EyePosition(now)));
    }
    host.InvalidateViewports();
    return true;
}

std::string CheckRename(const Words& w) {
    return w.size() == 3 ? "" : "expected " + Forms(w) + ", " + Found(w, w.size() < 3 ? w.size() : 3);
}

bool RunRename(Session& s, const ScriptLine& line) {
    SimNode* node = nullptr;
    if (!s.NodeArgument(line, 1, node)) return false;
    const std::string& name = line.words[2];
    SimNode* holder = s.GetHost().GetScene().Find(name);
    if (holder && holder != node) return s.Fail(line, "expected a name no other node has, found '" + name + "'");
    node->Rename(name);
    return true;
}

bool RunDelete(Session& s, const ScriptLine& line) {
    std::vector<SimNode*> nodes;
    for (std::size_t i = 1; i < line.words.size(); ++i) {
        SimNode* node = nullptr;
        if (!s.NodeArgument(line, i, node)) return false;
        nodes.push_back(node);
    }
    for (SimNode* node : nodes) s.GetHost().DeleteNode(node);
    return true;
}

std::string CheckMove(const Words& w) {
    const std::size_t n = w.size();
    const std::string form = "expected " + Forms(w) + ", ";
    if (n < 3) return form + Found(w, n);
    std::vector<std::string> seen;
    for (std::size_t i = 2; i < n;) {
        const std::string part = Lower(w[i]);
        if (part != "pos" && part != "rot" && part != "scale") return form + Found(w, i);
        for (const auto& p : seen)
            if (p == part) return "expected each of pos, rot and scale at most once, found '" + w[i] + "' again";
        seen.push_back(part);
        std::size_t numbers = 0;
        while (i + 1 + numbers < n && numbers < 3 && IsNumber(w[i + 1 + numbers])) ++numbers;
        if (numbers != 3 && !(part == "scale" && numbers == 1))
            return "expected " + std::string(part == "scale" ? "one number or three" : "three numbers") + " after '" +
                   w[i] + "', " + Found(w, i + 1 + numbers);
        i += 1 + numbers;
    }
    return "";
}

// Writes the node's key at the current time, in its parent's frame, as a
// person moving it by hand would.
bool RunMove(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    SimNode* node = nullptr;
    if (!s.NodeArgument(line, 1, node)) return false;
    Host& host = s.GetHost();
    const TimeTick now = host.GetScene().Time();
    TransformParts parts = DecomposeTransform(node->LocalTransformAt(now));
    for (std::size_t i = 2; i < w.size();) {
        const std::string part = Lower(w[i]);
        const bool one = i + 2 >= w.size() || !IsNumber(w[i + 2]);
        const Point3 value = part == "scale" && one ? Point3(Number(w[i + 1]), Number(w[i + 1]), Number(w[i + 1]))
                                                    : Point3(Number(w[i + 1]), Number(w[i + 2]), Number(w[i + 3]));
        if (part == "pos") parts.position = value;
        else if (part == "rot") parts.rotationDegrees = value;
        else parts.scale = value;
        i += part == "scale" && one ? 2 : 4;
    }
    // What would put the node, or a node under it, beyond a float is
    // refused, and the node stays as it was.
    const Keyed<Matrix3> before = node->Transform();
    node->SetLocalTransform(now, ComposeTransform(parts));
    if (const SimNode* lost = node->FirstOutOfRangeUnder()) {
        node->Transform() = before;
        return s.Fail(line, "expected a transform that '" + node->Name() + "' and the nodes under it can hold, found '" +
                                lost->Name() + "' under its parents out of range");
    }
    host.InvalidateViewports();
    return true;
}

std::string CheckSend(const Words& w) {
    const std::size_t n = w.size();
    if (n == 3 && IsWhole(w[2]) && Whole(w[2]) >= 0 && Whole(w[2]) <= 0xFFFF) return "";
    return "expected " + Forms(w) + " with a notification code from 0 to 65535, " + Found(w, n < 3 ? n : 2);
}

// A WM_COMMAND as the control would send it, with any notification code.
bool RunSend(Session& s, const ScriptLine& line) {
    int id = 0;
    if (!s.ControlArgument(line, 1, id)) return false;
    HWND page = s.GetHost().PanelPage();
    const WORD code = static_cast<WORD>(Whole(line.words[2]));
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
    return true;
}

struct KeyName {
    const char* name;
    int virtualKey;
};
const KeyName kKeys[] = {{"Enter", VK_RETURN}, {"Escape", VK_ESCAPE}, {"Tab", VK_TAB},
                         {"Space", VK_SPACE},  {"Delete", VK_DELETE}, {"Backspace", VK_BACK}};

// A key by its name, any case, or a single letter or digit; 0 for none.
int VirtualKey(const std::string& word, std::string* name = nullptr) {
    for (const KeyName& k : kKeys)
        if (Lower(word) == Lower(k.name)) {
            if (name) *name = k.name;
            return k.virtualKey;
        }
    if (word.size() == 1 && std::isalnum(static_cast<unsigned char>(word[0]))) {
        if (name) *name = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(word[0]))));
        return std::toupper(static_cast<unsigned char>(word[0]));
    }
    return 0;
}

std::string CheckKey(const Words& w) {
    const std::size_t n = w.size();
    if (n == 3 && VirtualKey(w[2])) return "";
    std::string names;
    for (const KeyName& k : kKeys) names += std::string(k.name) + ", ";
    return "expected " + Forms(w) + " with a key (" + names + "a letter or a digit), " +
           Found(w, n < 3 ? n : 2);
}

bool RunKey(Session& s, const ScriptLine& line) {
    Host& host = s.GetHost();
    std::string name;
    const int key = VirtualKey(line.words[2], &name);
    if (Lower(line.words[1]) == "dialog") {
        host.Modal().AnswerNextDialogWithKey(key, name);
        s.Say("  the next dialog shown is answered with " + name);
        return true;
    }
    int index = 0;
    if (!s.ViewportArgument(line, 1, index)) return false;
    host.PressKeyInViewport(index, key);
    return true;
}

bool RunFault(Session& s, const ScriptLine& line) {
    if (Lower(line.words[1]) != "next") {
        const std::string name = FaultName(line.words[1]);
        ArmFault(name, static_cast<int>(Whole(line.words[4]) - 1));
        s.Say("  call " + line.words[4] + " of " + name + " from here on gives none");
        return true;
    }
    const std::string name = FaultName(line.words[2]);
    s.GetHost().InjectFault(name);
    s.Say(name == "alloc" ? "  the host's next heap allocation fails"
                          : "  the host's next call of " + name + " gives none");
    return true;
}

bool RunSave(Session& s, const ScriptLine& line) {
    const std::string path = s.PathBesideScript(line.words[2]);
    std::string error;
    // The picture is titled with the action that led to what it shows.
    const std::string& last = s.LastAction();
    const std::string title = last.empty() ? "the scene as the session began" : last;
    if (!SavePicture(s.GetHost(), path, title, error)) return s.Fail(line, error);
    s.Say("  picture saved to " + path);
    return true;
}

}  // namespace

// The table, in the order of the messages that list them ("expected an action (scene,
// select, ...)"); --help shows them in
// this order too.

const std::vector<Verb>& SessionActions() {
    static const std::vector<Verb> actions = {
        {"scene",
         {{{"scene FILE", "scene default", "scene empty"}, "load a scene (FILE beside the script)"}},
         Framing::Change, CheckOneWord, RunScene},
        {"select", {{{"select NAME...", "select none"}, "set the selection, in order"}}, Framing::Change,
         CheckNodeNames, RunSelect},
        {"time", {{{"time T"}, "set the current time"}}, Framing::Change, CheckTime, RunTime},
        {"viewport",
         {{{"viewport VIEWPORT"}, "make a viewport the active one"},
          {{"viewport VIEWPORT size W H"}, "resize its window (pixels; 0 is allowed)"},
          {{"viewport VIEWPORT matrix M..."}, "twelve numbers: a raw view matrix, world\nto view, four rows of three"},
          {{"viewport VIEWPORT fov DEGREES"}, "the view's own field of view"},
          {{"viewport VIEWPORT names auto|all|none"},
           "the names it draws: the selection's, the\ncameras' and those that leave the wires in\nsight; every one; or none"}},
         Framing::Change, CheckViewport, RunViewport},
        {"look",
         {{{"look VIEWPORT through NODE"}, "look through a camera node"},
          {{"look VIEWPORT top|front|left|perspective"}, "show a standard view"},
          {{"look VIEWPORT grid"}, "show the active grid's own view"}},
         Framing::Change, CheckLook, RunLook},
        {"zoom",
         {{{"zoom VIEWPORT scene|selection"}, "fit the view to the scene, or to the selection"},
          {{"zoom VIEWPORT F at X Y"}, "show F times as wide about a pixel (the wheel)"}},
         Framing::Change, CheckZoom, RunZoom},
        {"pan", {{{"pan VIEWPORT DX DY..."}, "a middle drag's steps, in pixels"}}, Framing::Change, CheckDrag,
         RunPanOrOrbit},
        {"orbit", {{{"orbit VIEWPORT DX DY..."}, "an orbit drag's steps round the selection"}}, Framing::Change,
         CheckDrag, RunPanOrOrbit},
        {"open", {{{"open UTILITY"}, "open a utility by its name"}}, Framing::Change, CheckUtilityName, RunOpen},
        {"close", {{{"close"}, "close the open utility"}}, Framing::Change, CheckNoWords, RunClose},
        {"press", {{{"press CONTROL"}, "click a control of the panel"}}, Framing::Change, CheckOneWord, RunPress},
        {"spinner", {{{"spinner CONTROL VALUE"}, "type a value into a spinner, then Enter"}}, Framing::Change,
         CheckSpinner, RunSpinner},
        {"type", {{{"type CONTROL TEXT"}, "type any text into a spinner, then Enter"}}, Framing::Change, CheckType,
         RunSpinner},
        {"arrow", {{{"arrow CONTROL up|down"}, "click a spinner's upper or lower arrow"}}, Framing::Change,
         CheckArrow, RunArrow},
        {"drag", {{{"drag CONTROL UP..."}, "drag a spinner's arrows up by those pixels\nin turn (down when less than 0)"}},
         Framing::Change, CheckSpinnerDrag, RunArrow},
        {"click",
         {{{"click VIEWPORT X Y"}, "click a viewport at a pixel"},
          {{"click VIEWPORT at X Y Z", "click VIEWPORT at NODE"}, "click where a world point or a node shows"}},
         Framing::Change, CheckClick, RunClick},
        {"rightclick", {{{"rightclick VIEWPORT"}, "right-click a viewport"}}, Framing::Change, CheckOneWord,
         RunRightClick},
        {"undo", {{{"undo"}, "put back what the last action changed in the scene"}}, Framing::Change, CheckNoWords,
         RunUndo},
        {"redo", {{{"redo"}, "make the change undone last again"}}, Framing::Change, CheckNoWords, RunUndo},
        {"print", {{{"print scene|panel|viewports|log|NODE"}, "print the state of things"}}, Framing::Query,
         CheckOneWord, RunPrint},
        {"echo", {{{"echo TEXT"}, "a line of narration"}}, Framing::Narration, CheckNothingMore, RunEcho},
        {"expect", {{{"expect ..."}, "an assertion, listed below"}}, Framing::Query, CheckExpect, RunExpect},
        {"save",
         {{{"save picture FILE.png"}, "draw the viewports and the panel into a PNG\n(FILE beside the script)"}},
         Framing::Query, CheckSave, RunSave},
        {"rename", {{{"rename NODE NEWNAME"}, "rename a node"}}, Framing::Change, CheckRename, RunRename},
        {"delete", {{{"delete NODE..."}, "delete nodes; children go to their parent"}}, Framing::Change,
         CheckNodeNames, RunDelete},
        {"move",
         {{{"move NODE pos X Y Z", "move NODE rot X Y Z", "move NODE scale X Y Z", "move NODE scale S"},
           "set parts of a node's transform at the current\ntime, in its parent's frame (several a line)"}},
         Framing::Change, CheckMove, RunMove},
        {"send", {{{"send CONTROL CODE"}, "send the panel a control's WM_COMMAND\nwith a notification code"}},
         Framing::Change, CheckSend, RunSend},
        {"key",
         {{{"key VIEWPORT KEY"}, "press a key in a viewport (Escape ends\na pick mode)"},
          {{"key dialog KEY"}, "answer the next dialog with a key\n(Enter, Escape)"}},
         Framing::Change, CheckKey, RunKey},
        {"fault",
         {{{"fault next SERVICE none", "fault next alloc"},
           "the host's next call of SERVICE gives none,\nor its next heap allocation fails"},
          {{"fault SERVICE on call N"}, "the Nth call of SERVICE from here on gives\nnone, the calls before it give"}},
         Framing::Query, CheckFault, RunFault},
    };
    return actions;
}

const Verb* FindVerb(const std::vector<Verb>& verbs, const std::string& word) {
    const std::string lower = Lower(word);
    for (const Verb& verb : verbs)
        if (lower == verb.word) return &verb;
    return nullptr;
}

std::string Forms(const Words& words, const char* with) {
    const Verb* verb = words.empty() ? nullptr : FindVerb(SessionActions(), words[0]);
    if (verb && std::string(verb->word) == "expect")
        verb = words.size() > 1 ? FindVerb(SessionExpectations(), words[1]) : nullptr;
    std::vector<std::string> forms;
    if (verb) {
        for (const Usage& usage : verb->usages) {
            for (const char* form : usage.forms) {
                const std::string text = form;
                if (!with || (" " + text + " ").find(" " + std::string(with) + " ") != std::string::npos)
                    forms.push_back("'" + text + "'");
            }
        }
    }
    std::string list;
    for (std::size_t i = 0; i < forms.size(); ++i)
        list += (i == 0 ? "" : i + 1 == forms.size() ? " or " : ", ") + forms[i];
    return list;
}

std::string CheckScriptLine(const Words& words) {
    const std::vector<Verb>& actions = SessionActions();
    const Verb* action = words.empty() ? nullptr : FindVerb(actions, words[0]);
    if (!action) return "expected an action (" + WordList(actions) + "), " + Found(words, 0);
    return action->check(words);
}

}  // namespace simhost
