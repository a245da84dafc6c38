/*
 * Carries out the script actions that load a scene, select nodes, set the time, and aim, zoom,
 * drag or click viewports. Words are read by position with no size check here, so a line must have
 * passed the form check done at parsing. The Session resolves viewport and node arguments and
 * reports a bad one itself, which is why a false from it is handed straight back. False stops the
 * script; a request that merely has no effect here is mentioned in the report and counts as run.
 */
#include "action_runs.h"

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

bool RunScene(Session& s, const ScriptLine& line) {
    Host& host = s.GetHost();
    const std::string which = Lower(line.words[1]);
    if (which == "default") {
        host.UseDefaultScene();
    } else if (which == "empty") {
        host.ClearScene();
    } else {
        std::string error;
        // Takes the word as written, not the lowered copy, because file names can differ by case
        // alone.
        if (!host.LoadScene(s.PathBesideScript(line.words[1]), error))
            return s.Fail(line, "cannot load the scene: " + error);
    }
    s.Say("  scene of " + std::to_string(host.GetScene().Nodes().size()) + " node(s)");
    return true;
}

bool RunSelect(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    std::vector<SimNode*> nodes;
    // "none" is a keyword when it stands alone: the list stays empty and the selection is cleared.
    // In "select none Box01" it is looked up as a node name like the other word.
    if (!(w.size() == 2 && Lower(w[1]) == "none")) {
        // Skips the verb, so nodes[i] belongs to word i + 1. The loop below depends on that offset
        // to name the right word in its error: a null nodes[1] is reported as word 2.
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
    // Four words mean a camera named by the last one; word 2 is not looked at in that form. With
    // three words, word 2 is "grid" or the kind of a standard view.
    if (w.size() == 4) {
        SimNode* node = nullptr;
        if (!s.NodeArgument(line, 3, node)) return false;
        if (!viewport.LookThrough(node))
            return s.Fail(line, "expected a camera node, found " + QuotedWord(w[3]) + " (" + NodeKindText(*node) + ")");
    } else if (Lower(w[2]) == "grid") {
        // Null stands for the home grid, which this form refuses before the viewport is touched.
        SimNode* grid = s.GetHost().ActiveGrid();
        if (!grid) return s.Fail(line, "expected an active grid for 'look VIEWPORT grid', found the home grid");
        viewport.ShowGrid(grid);
    } else {
        // Perspective is what remains if IsViewKind writes nothing, as its result is not tested.
        ViewKind kind = ViewKind::Perspective;
        IsViewKind(w[2], &kind);
        viewport.ShowStandard(kind);
        // Back to the default width, so the same line shows the same extent whatever width was set
        // before.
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
    // The two keywords are tried first; anything else is read as a number. In "zoom 3 1.5 at 100
    // 80" that is 1.5, with 100 and 80 taken from words 4 and 5.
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
    // Moves come in pairs, applied in order: "pan 0 10 0 5 5" pans by (10, 0), then by (5, 5) from
    // where the first left the view.
    for (std::size_t i = 2; i + 1 < w.size(); i += 2) {
        const int dx = int(Whole(w[i])), dy = int(Whole(w[i + 1]));
        if (orbit)
            OrbitView(host, index, dx, dy, pivot);
        else
            PanView(host, index, dx, dy);
    }
    return true;
}

bool RunClick(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    Host& host = s.GetHost();
    // One time serves both the node's position and the projection, so the pixel matches what the
    // viewport shows now.
    const TimeTick now = host.GetScene().Time();
    int index = 0;
    if (!s.ViewportArgument(line, 1, index)) return false;
    ScreenPoint pixel;
    if (Lower(w[2]) != "at") {
        pixel.x = static_cast<int>(Whole(w[2]));
        pixel.y = static_cast<int>(Whole(w[3]));
    } else {
        Point3 world;
        // Six words are "click 0 at 1 2 3", a world point; otherwise word 3 names a node, and the
        // translation of its transform is the point to click.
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
    // Both forms come through this test, typed pixels and projected ones.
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
    // Unlike a left click, this reaches the host even when no pick mode runs.
    s.GetHost().RightClickViewport(index);
    return true;
}

}  // namespace simhost
