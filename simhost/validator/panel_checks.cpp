// The checks of the page: opened and closed again and again, every control
// pressed with every notification, its dialogs shown, the selection changed
// under it in storms.

#include "validation_checker.h"

#include "hostsdk/controls.h"

namespace simhost::checks {

// Round closes the utility after its body, so each pass here is one full opening and closing.
// Below PictureLevel, growth of the resident set does not fail the check.
std::string Checker::OpenClose() {
    judgeMemory_ = options_.level >= PictureLevel;
    const int rounds = Rounds(6);
    for (int i = 0; i < rounds; ++i)
        if (!Round("opening " + std::to_string(i + 1), [&] { Open(); })) return {};
    return std::to_string(rounds) + " openings";
}

// The page opened, and every button that shows a dialog of the plug-in's
// pressed, again and again: what their picture controls held must go with them.
std::string Checker::Dialogs() {
    judgePictures_ = true;
    judgeMemory_ = true;
    const int rounds = Rounds(4);
    int dialogs = 0;
    for (int round = 0; round < rounds; ++round) {
        if (!Round("dialogs, round " + std::to_string(round + 1), [&] {
                if (!Open()) return;
                for (int id : ControlIds()) {
                    // Round empties the dialog list before the body runs. Taking the size here,
                    // ahead of a reopening, also counts a dialog shown while the page opens again.
                    const std::size_t before = host_.Modal().Dialogs().size();
                    // The ids were copied before the first press, so the loop outlives a page that
                    // a press closes; the page only has to be opened again.
                    if (!Page() && !Open()) return;
                    host_.PressControl(id);
                    if (host_.ActivePickMode()) host_.RightClickViewport(0);
                    dialogs += static_cast<int>(host_.Modal().Dialogs().size() - before);
                }
            }))
            return {};
    }
    return std::to_string(rounds) + " openings of the page, " + std::to_string(dialogs) + " dialog(s) shown";
}

std::string Checker::Controls() {
    // Every notification a button, an edit field or a picture sends.
    const WORD codes[] = {BN_CLICKED,  BN_PAINT,     BN_HILITE,     BN_UNHILITE, BN_DISABLE, BN_DOUBLECLICKED,
                          BN_SETFOCUS, BN_KILLFOCUS, EN_SETFOCUS,   EN_KILLFOCUS, EN_CHANGE, EN_UPDATE,
                          EN_ERRSPACE, EN_MAXTEXT,   EN_HSCROLL,    EN_VSCROLL,   0xFFFF};
    int sent = 0;
    // Integer division: levels 1 to 3 give one round, with Box01 selected; from level 4 on a
    // second round runs with Sphere01 selected.
    const int rounds = 1 + options_.level / 4;
    for (int round = 0; round < rounds; ++round) {
        if (!Round("pressing every control, round " + std::to_string(round + 1), [&] {
                if (!Open()) return;
                host_.Select({host_.GetScene().Find(round % 2 ? "Sphere01" : "Box01")});
                for (int id : ControlIds()) {
                    for (WORD code : codes) {
                        if (!Page()) Open();
                        // Looked up again for each code, since a page that was closed and reopened
                        // has new windows under the same ids.
                        HWND control = GetDlgItem(Page(), id);
                        // Sent straight to the page, so each id gets every code, also those its
                        // kind of control does not send, such as an edit field's code under a
                        // button's id.
                        SendMessageA(Page(), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
                        ++sent;
                        if (host_.ActivePickMode()) host_.RightClickViewport(0);
                    }
                    if (!Page()) Open();
                    host_.PressControl(id);
                    if (!Page()) Open();
                    SendMessageA(Page(), SpinnerChangeMessage, MAKEWPARAM(id, 0), 0);
                    // With 10 controls a round sends 10 x 17 codes and 10 spinner messages, 180 in
                    // all; the presses made through PressControl are not counted.
                    ++sent;
                }
                for (int id : SpinnerIds()) {
                    host_.ActivateViewport(round % 2 ? 3 : 0);
                    host_.ViewportAt(host_.ActiveViewportIndex()).LookThrough(host_.GetScene().Find("Camera01"));
                    ExerciseSpinner(id, false);
                    // ExerciseSpinner returns early when the page goes, so the page is opened
                    // again for the next spinner.
                    if (!Page()) Open();
                }
            }))
            return {};
    }
    return std::to_string(rounds) + " round(s), " + std::to_string(sent) + " notifications";
}

std::string Checker::Selection() {
    const int rounds = 1 + options_.level / 2;
    const int steps = Rounds(15);
    for (int round = 0; round < rounds; ++round) {
        if (!Round("selection storm " + std::to_string(round + 1), [&] {
                if (!Open()) return;
                for (int step = 0; step < steps; ++step) {
                    // True lets nodes be deleted while the page is open; removedNodes_ then keeps
                    // the object-state balance in Measure from shifting.
                    RandomSelection(true);
                    if (RandomInt(3) == 0) RandomViews();
                    if (RandomInt(2) == 0) PressRandomControl();
                    if (host_.ActivePickMode()) host_.RightClickViewport(0);
                }
            }))
            return {};
    }
    return std::to_string(rounds * steps) + " selection changes, " + std::to_string(removedNodes_) +
           " node(s) removed between them";
}

}  // namespace simhost::checks
