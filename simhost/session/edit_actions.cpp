/*
 * Checks and carries out the lines that edit nodes, set up viewports, send raw commands and keys,
 * and arm faults. A line passes its check before its run starts, so the runs convert words by
 * position without testing the format again. What depends on the session, such as whether a node
 * or viewport exists, is settled in the run through the session's argument lookups, and a run that
 * cannot go on returns false. The small helpers at the top are used for both halves, so that a
 * check accepts exactly the words its run understands.
 */
#include "edit_actions.h"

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
#include "action_checks.h"

namespace simhost {

namespace {

// Leaves `labels` alone when the word is unknown, so a caller can use it as a mere test, as
// CheckViewport does, or for the value, as RunViewport does.
bool NameLabelsOf(const std::string& word, NameLabels& labels) {
    const std::string lower = Lower(word);
    if (lower == "auto") labels = NameLabels::Auto;
    else if (lower == "all") labels = NameLabels::All;
    else if (lower == "none") labels = NameLabels::None;
    else return false;
    return true;
}

struct KeyName {
    const char* name;
    int virtualKey;
};
// The spelling here is what messages show; VirtualKey matches it in any case. CheckKey lists these
// names too, so a new entry appears in its message by itself.
const KeyName kKeys[] = {{"Enter", VK_RETURN}, {"Escape", VK_ESCAPE}, {"Tab", VK_TAB},
                         {"Space", VK_SPACE},  {"Delete", VK_DELETE}, {"Backspace", VK_BACK}};

// A key by its name, any case, or a single letter or digit; 0 for none.
int VirtualKey(const std::string& word, std::string* name = nullptr) {
    for (const KeyName& k : kKeys)
        if (Lower(word) == Lower(k.name)) {
            if (name) *name = k.name;
            return k.virtualKey;
        }
    // Windows gives letters and digits the code of their upper-case ASCII character, so "a" and
    // "A" both give 65 and "7" gives 55. The casts keep a char above 127 from reaching the ctype
    // functions as a negative number, which they do not allow.
    if (word.size() == 1 && std::isalnum(static_cast<unsigned char>(word[0]))) {
        if (name) *name = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(word[0]))));
        return std::toupper(static_cast<unsigned char>(word[0]));
    }
    // No key has the code 0, so CheckKey can use the result as a yes or no.
    return 0;
}

}  // namespace

std::string CheckViewport(const Words& w) {
    const std::size_t n = w.size();
    NameLabels labels = NameLabels::Auto;
    const std::string what = n > 2 ? Lower(w[2]) : "";
    // A viewport alone is a complete line: it makes that viewport the active one.
    if (n == 2) return "";
    // A side of 0 is allowed, giving a collapsed window. The upper limit also keeps the values
    // well within the int that RunViewport casts them to.
    if (what == "size" && n == 5 && IsWhole(w[3]) && IsWhole(w[4]) && Whole(w[3]) >= 0 && Whole(w[4]) >= 0 &&
        Whole(w[3]) <= 10000 && Whole(w[4]) <= 10000)
        return "";
    if (what == "size") return "expected " + Forms(w, "size") + " with whole numbers 0 to 10000, " + Found(w, 3);
    // In degrees, with both ends left out: 179.5 passes, 0 and 180 do not.
    if (what == "fov" && n == 4 && IsNumber(w[3]) && Number(w[3]) > 0 && Number(w[3]) < 180) return "";
    if (what == "fov") return "expected " + Forms(w, "fov") + ", more than 0 and less than 180, " + Found(w, 3);
    if (what == "names" && n == 4 && NameLabelsOf(w[3], labels)) return "";
    // If the setting itself is good, the line can only be too long, so the word after it is shown;
    // otherwise the setting's own place is.
    if (what == "names")
        return "expected " + Forms(w, "names") + ", " + Found(w, n > 3 && NameLabelsOf(w[3], labels) ? 4 : 3);
    if (what == "matrix") {
        for (std::size_t i = 3; i < 15; ++i)
            if (i >= n || !IsNumber(w[i])) return ExpectedNumber(w, i, "expected twelve numbers after 'matrix'");
        return n == 15 ? "" : "expected the end of the line after twelve numbers, " + Found(w, 15);
    }
    return "expected " + Forms(w) + ", " + Found(w, 2);
}

bool RunViewport(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    Host& host = s.GetHost();
    int index = 0;
    if (!s.ViewportArgument(line, 1, index)) return false;
    // Activating returns before the redraw request at the end, which the settings below share.
    if (w.size() == 2) {
        host.ActivateViewport(index);
        return true;
    }
    SimViewport& view = host.ViewportAt(index);
    const std::string what = Lower(w[2]);
    if (what == "size") {
        view.Window().Resize(static_cast<int>(Whole(w[3])), static_cast<int>(Whole(w[4])));
    } else if (what == "fov") {
        // A view through a camera takes its field of view from the node, so setting the view's own
        // would have no visible effect; the line is refused instead.
        if (view.Kind() == ViewKind::Camera)
            return s.Fail(line, "expected a viewport with a field of view of its own, found " + ViewText(host, index) +
                                    ": its camera's fov counts");
        // Scripts give degrees and the view holds radians: 90 becomes about 1.571.
        view.SetFov(Radians(Number(w[3])));
        s.Say("  viewport " + ViewText(host, index) + ": field of view " + w[3] + " degrees");
    } else if (what == "names") {
        NameLabels labels = NameLabels::Auto;
        NameLabelsOf(w[3], labels);
        view.SetNamesShown(labels);
        s.Say("  viewport " + ViewText(host, index) + ": names " + Lower(w[3]));
    } else {
        // Row r starts at word 3 + 3r, so the last row, the translation, is words 12 to 14. This
        // branch is reached without testing for 'matrix', as CheckViewport lets no other word this
        // far.
        Point3 rows[4];
        for (int row = 0; row < 4; ++row)
            rows[row] = {Number(w[3 + row * 3]), Number(w[4 + row * 3]), Number(w[5 + row * 3])};
        const Matrix3 tm(rows[0], rows[1], rows[2], rows[3]);
        // The view keeps how it projects; a camera's or grid's view becomes one of its own.
        const TimeTick now = host.GetScene().Time();
        // Both are read before SetView replaces them, and at the current time, because a camera's
        // field of view can change with time.
        const bool perspective = view.Perspective();
        const float fov = view.Fov(now);
        ViewKind kind = view.Kind();
        // Camera and Grid views follow a node, which would override a fixed matrix. The new kind
        // only reflects the projection: an orthographic view becomes Top even if the matrix looks
        // another way.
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
    // Finding the node itself is no clash, so renaming a node to the name it already has goes
    // through.
    if (holder && holder != node) return s.Fail(line, "expected a name no other node has, found " + QuotedWord(name));
    node->Rename(name);
    return true;
}

bool RunDelete(Session& s, const ScriptLine& line) {
    std::vector<SimNode*> nodes;
    // Every name is resolved before anything is deleted, so an unknown name late in the line
    // leaves the scene whole.
    for (std::size_t i = 1; i < line.words.size(); ++i) {
        SimNode* node = nullptr;
        if (!s.NodeArgument(line, i, node)) return false;
        nodes.push_back(node);
    }
    s.GetHost().DeleteNodes(nodes);
    return true;
}

std::string CheckMove(const Words& w) {
    const std::size_t n = w.size();
    const std::string form = "expected " + Forms(w) + ", ";
    if (n < 3) return form + Found(w, n);
    std::vector<std::string> seen;
    // Each turn takes one part with its numbers. In `move Box01 pos 1 2 3 scale 2`, i goes from 2
    // to 6 past pos and its three numbers, then to 8, the end.
    for (std::size_t i = 2; i < n;) {
        const std::string part = Lower(w[i]);
        if (part != "pos" && part != "rot" && part != "scale") return form + Found(w, i);
        for (const auto& p : seen)
            if (p == part) return "expected each of pos, rot and scale at most once, " + Found(w, i) + " again";
        seen.push_back(part);
        const std::string expected = std::string("expected ") +
                                     (part == "scale" ? "one number or three" : "three numbers") + " after '" + w[i] +
                                     "'";
        // Counting stops at three, so a fourth number is taken for the next part's name and
        // refused there.
        std::size_t numbers = 0;
        while (i + 1 + numbers < n && numbers < 3 && IsNumber(w[i + 1 + numbers])) ++numbers;
        // A number too large ends the numbers as another word would, but is what the line has wrong.
        const std::size_t next = i + 1 + numbers;
        if (numbers < 3 && next < n && IsBeyondNumber(w[next])) return BeyondNumberText(w[next]);
        // Two numbers after 'scale' are refused as well; RunMove counts on that when it tells one
        // number from three.
        if (numbers != 3 && !(part == "scale" && numbers == 1)) return expected + ", " + Found(w, next);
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
    // Starting from the node's present parts means that those the line leaves out keep their
    // values.
    TransformParts parts = DecomposeTransform(node->LocalTransformAt(now));
    for (std::size_t i = 2; i < w.size();) {
        const std::string part = Lower(w[i]);
        // Looking at the second word after 'scale' is enough, since CheckMove let through one
        // number or three. In `scale 2 pos 1 2 3` that word is 'pos', so 2 serves for x, y and z,
        // and i moves on by 2 instead of 4.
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
    const TransformKeys before = node->Transform();
    node->SetLocalTransform(now, ComposeTransform(parts));
    // The test comes after the change because the nodes underneath inherit it: a large scale can
    // fit this node and still push a child out of range.
    if (const SimNode* lost = node->FirstOutOfRangeUnder()) {
        // All the keys are put back, not just the matrix, since the write may have added a key at
        // the current time.
        node->Transform() = before;
        return s.Fail(line, "expected a transform that " + QuotedWord(node->Name()) +
                                " and the nodes under it can hold, found " + QuotedWord(lost->Name()) +
                                " under its parents out of range");
    }
    host.InvalidateViewports();
    return true;
}

std::string CheckSend(const Words& w) {
    const std::size_t n = w.size();
    // The code travels in 16 bits, so anything above 0xFFFF would be cut by the cast to WORD in
    // RunSend.
    if (n == 3 && IsWhole(w[2]) && Whole(w[2]) >= 0 && Whole(w[2]) <= 0xFFFF) return "";
    return "expected " + Forms(w) + " with a notification code from 0 to 65535, " + Found(w, n < 3 ? n : 2);
}

// A WM_COMMAND as the control would send it, with any notification code.
bool RunSend(Session& s, const ScriptLine& line) {
    int id = 0;
    if (!s.ControlArgument(line, 1, id)) return false;
    HWND page = s.GetHost().PanelPage();
    const WORD code = static_cast<WORD>(Whole(line.words[2]));
    // The low word holds the control's id and the high word the code: id 1005 with code 2 gives
    // 0x000203ED. SendMessageA returns only after the page has handled the message, so the next
    // line of the script sees its effects.
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
    return true;
}

std::string CheckKey(const Words& w) {
    const std::size_t n = w.size();
    // Only the key is judged here; the word before it, 'dialog' or a viewport, is sorted out by
    // RunKey.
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
    // Nothing is pressed yet: the key is kept for the next dialog, so this line has to come before
    // the one that opens it.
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
        // The service is given the number of calls to come before the failing one: `on call 3`
        // passes 2, and `on call 1` passes 0 for the very next call.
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

}  // namespace simhost
