/*
 * Holds the table of script actions and the lookups built on it. Each row ties an action word to
 * its usage forms with their help text, a framing, a check that judges a line's words and a run
 * that carries the line out. CheckScriptLine finds the row by the first word and hands the whole
 * line to that row's check; FindVerb and Lower make the match ignore case. Forms builds the
 * "expected ..." part of messages from the same usage text, and for an expect line it reads the
 * table of expectations instead.
 */
#include "session_language.h"

#include <cctype>

#include "action_checks.h"
#include "action_runs.h"
#include "edit_actions.h"
#include "session_words.h"

namespace simhost {

// Works on its own copy, so the caller's spelling is kept for messages. The cast to unsigned char
// matters: tolower is undefined for a negative value, which a char above 0x7F can be where char is
// signed.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The table, in the order of the messages that list them ("expected an action (scene,
// select, ...)"); --help shows them in
// this order too.

const std::vector<Verb>& SessionActions() {
    // Built on the first call and kept until the program ends, so the Verb pointers FindVerb hands
    // out stay good. Rows may share a function: spinner and type both run RunSpinner and differ in
    // their check, while pan and orbit share both check and run and differ in word and help.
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

// Lowers the typed word but not the table's, so a table word with a capital in it would never be
// found. The result points into verbs and lives as long as that vector does; null means no such
// word.
const Verb* FindVerb(const std::vector<Verb>& verbs, const std::string& word) {
    const std::string lower = Lower(word);
    for (const Verb& verb : verbs)
        if (lower == verb.word) return &verb;
    return nullptr;
}

// The usage forms of the line's verb, each in quotes, as a message lists them. With a word in
// with, the list keeps the forms that contain it; null keeps them all. No verb found gives an
// empty string.
std::string Forms(const Words& words, const char* with) {
    const Verb* verb = words.empty() ? nullptr : FindVerb(SessionActions(), words[0]);
    // The row for expect has just the form "expect ...", so the second word picks the row of the
    // expectation itself.
    if (verb && std::string(verb->word) == "expect")
        verb = words.size() > 1 ? FindVerb(SessionExpectations(), words[1]) : nullptr;
    std::vector<std::string> forms;
    if (verb) {
        for (const Usage& usage : verb->usages) {
            for (const char* form : usage.forms) {
                const std::string text = form;
                // Spaces round both texts make this a match of whole words, also at either end:
                // "expect panel closed" has "closed" last and is found because of the added space.
                if (!with || (" " + text + " ").find(" " + std::string(with) + " ") != std::string::npos)
                    forms.push_back("'" + text + "'");
            }
        }
    }
    std::string list;
    // Three forms read "'a', 'b' or 'c'", two read "'a' or 'b'", and one stands alone.
    for (std::size_t i = 0; i < forms.size(); ++i)
        list += (i == 0 ? "" : i + 1 == forms.size() ? " or " : ", ") + forms[i];
    return list;
}

std::string CheckScriptLine(const Words& words) {
    const std::vector<Verb>& actions = SessionActions();
    // A line without words takes the same way as one with an unknown action, so words[0] is not
    // read when there is none.
    const Verb* action = words.empty() ? nullptr : FindVerb(actions, words[0]);
    if (!action) return "expected an action (" + WordList(actions) + "), " + Found(words, 0);
    return action->check(words);
}

}  // namespace simhost
