// The checks of the tools: random pick sequences, nodes far out of float
// range and huge scales under every control, values no person can type, two
// aims from one eye.

#include "validation_checker.h"

namespace simhost::checks {

std::string Checker::Picks() {
    const int rounds = 2 + options_.level / 2;
    int clicks = 0;
    for (int round = 0; round < rounds; ++round) {
        if (!Round("pick sequence " + std::to_string(round + 1), [&] {
                if (!Open()) return;
                RandomViews();
                // Pick stops early when the page closes and gives 0 when no control starts a pick
                // mode, so the clicks really made are added, not the number asked for.
                clicks += Pick(Rounds(12));
            }, Picking))
            return {};
    }
    return std::to_string(clicks) + " clicks in " + std::to_string(rounds) + " pick sequence(s)";
}

// One extreme node at a time: distances typed for it through a camera, then
// every control pressed with it selected.
std::string Checker::ExtremeNodes(const std::vector<std::string>& names) {
    Scene& scene = host_.GetScene();
    for (const auto& name : names) {
        for (int round = 0; round < 1 + options_.level / 4; ++round) {
            const char* camera = round % 2 ? "Camera02" : "Camera01";
            // Round closes the utility after each body, so both rounds below call this after their
            // own Open: the page is there while the view and the selection change.
            auto select = [&] {
                host_.ActivateViewport(3);
                host_.ViewportAt(3).LookThrough(scene.Find(camera));
                host_.Select({scene.Find(name)});
            };
            // As a Sliding round this also fails when a node that is not a camera ends exactly on
            // a camera's eye.
            if (!Round(name + " selected, distances typed through " + camera, [&] {
                    if (!Open()) return;
                    select();
                    for (int id : SpinnerIds()) {
                        for (const char* text : {"100", "0.001", "1e6", "999999"}) host_.SetSpinnerText(id, text);
                        ExerciseSpinner(id, false);
                        // A page closed by a typed value ends the spinners of this round without
                        // failing it; the balance is still judged after the body.
                        if (!Page()) return;
                    }
                }, Sliding))
                return {};
            if (!Round(name + " selected, every control pressed", [&] {
                    if (!Open()) return;
                    select();
                    for (int id : ControlIds()) {
                        if (!Page() && !Open()) return;
                        host_.PressControl(id);
                        if (host_.ActivePickMode()) host_.RightClickViewport(0);
                    }
                }))
                return {};
        }
    }
    std::string list;
    for (const auto& name : names) list += (list.empty() ? "" : ", ") + name;
    return list + " selected, distances typed and every control pressed";
}

// Both nodes exist only in a scene built with extreme set. Far01 lies at x = 2e19, whose square,
// 4e38, is above the float limit of about 3.4e38, so a squared length taken in float becomes
// infinite.
std::string Checker::FarNodes() { return ExtremeNodes({"Far01", "Farther01"}); }

// The scale of Huge01, 1.85e19, squares to about 3.42e38, just past the float limit. Flat01 is the
// other extreme, a box with its first three parameters at 0.
std::string Checker::HugeScales() { return ExtremeNodes({"Huge01", "Huger01", "Flat01"}); }

std::string Checker::HostValues() {
    Scene& scene = host_.GetScene();
    for (const char* name : {"Sphere01", "Box01"}) {
        if (!Round(std::string("spinners set to nan and infinity by the host, ") + name + " selected", [&] {
                if (!Open()) return;
                host_.ActivateViewport(3);
                host_.ViewportAt(3).LookThrough(scene.Find("Camera01"));
                host_.Select({scene.Find(name)});
                for (int id : SpinnerIds()) {
                    // True adds the values set through the spinner's interface after the texts and
                    // drags. NonFinite, called by Round, then finds any that reached a node's
                    // transform or parameters.
                    ExerciseSpinner(id, true);
                    if (!Page()) return;
                }
            }))
            return {};
    }
    return "every spinner set to nan, +-inf and +-3.4e38 and told to the page";
}

std::string Checker::TripodEyes() {
    Scene& scene = host_.GetScene();
    int pairs = 0;
    for (int round = 0; round < 1 + options_.level / 3; ++round) {
        if (!Round("two aims from one tripod, round " + std::to_string(round + 1), [&] {
                if (!Open()) return;
                const auto controls = PickControls();
                // The variable pairs runs on over the rounds while pair starts again: at level 3,
                // two rounds of up to 12 pairs give up to 24. The loop ends early when the page
                // closes.
                for (int pair = 0; pair < 4 * options_.level && Page() && !controls.empty(); ++pair, ++pairs) {
                    // Eyes exactly equal, then equal only up to rounding.
                    host_.ViewportAt(2).LookThrough(scene.Find(pair % 2 ? "Twin01" : "Tripod01"));
                    host_.ViewportAt(3).LookThrough(scene.Find(pair % 2 ? "Twin02" : "Camera01"));
                    // A pick mode still active from the pair before is kept, so the next clicks
                    // carry on in it.
                    if (!host_.ActivePickMode()) host_.PressControl(controls[0]);
                    for (int vp : {2, 3}) {
                        SimViewport& viewport = host_.ViewportAt(vp);
                        host_.ClickViewport(vp, {RandomInt(viewport.Window().Width()),
                                                 RandomInt(viewport.Window().Height())});
                    }
                }
            }, Picking))
            return {};
    }
    return std::to_string(pairs) + " pairs of clicks from eyes equal and equal up to rounding";
}

}  // namespace simhost::checks
