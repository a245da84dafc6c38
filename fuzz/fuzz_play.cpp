/*
 * Plays a case against a simulated host inside this process and turns each broken expectation into
 * a finding. The scene is loaded from the file that WriteCase put in the folder, while the script
 * is parsed from the case's own text and its path serves to name it in messages. A checking sink
 * watches the session; afterwards the scene is compared with two remembered states, one after
 * undoing and one after redoing. Armed faults, failing allocations and the assert handler are
 * shared by the whole process, so they are set back before and after each play.
 */
#include "fuzz_play.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "fuzz_sink.h"
#include "hostside.h"
#include "faults.h"
#include "host.h"
#include "names.h"
#include "panel_controls.h"
#include "session.h"
#include "session_language.h"
#include "text.h"

namespace fuzz {

namespace {

// The first line where two states differ, in words.
std::string FirstDifference(const std::vector<std::string>& expected, const std::vector<std::string>& found) {
    for (std::size_t i = 0; i < std::max(expected.size(), found.size()); ++i) {
        const std::string e = i < expected.size() ? expected[i] : "(nothing)";
        const std::string f = i < found.size() ? found[i] : "(nothing)";
        if (e != f) return "line " + std::to_string(i + 1) + ": expected " + e + ", found " + f;
    }
    return "";
}

}  // namespace

// Opens the utility on a host of its own with the default scene and copies what its controls are
// called. When the utility does not open, the names come back empty.
PanelNames ReadPanelNames(const std::string& plugins) {
    PanelNames names;
    simhost::Host host;
    host.LoadPlugins(plugins);
    host.UseDefaultScene();
    if (!host.OpenUtility("Oculaport")) return names;
    for (const simhost::PanelControl& control : simhost::PanelControls(host)) {
        using simhost::ControlKind;
        const ControlKind k = control.kind;
        const char kind = k == ControlKind::Spinner                                  ? 's'
                          : k == ControlKind::CheckButton || k == ControlKind::CheckBox ? 'c'
                          : k == ControlKind::Label                                  ? 'l'
                          : k == ControlKind::Button                                 ? 'b'
                                                                                     : 'o';
        names.controls.push_back({control.id, control.caption, kind});
        // A button answers to its own text too, where that differs.
        if (kind == 'b' && !control.text.empty() && control.text != control.caption)
            names.controls.push_back({control.id, control.text, kind});
    }
    // A caption that several controls answer to stops a line that calls
    // by it, as the session tells, unless only one of them is a spinner and
    // the line wants one.
    std::vector<std::string> captions;
    // Stays parallel to names.controls: the indexes that MatchNames gives for `captions` are used
    // on the controls below.
    for (const auto& c : names.controls) captions.push_back(c.caption);
    for (auto& c : names.controls) {
        // Matches with the same id are not counted in `others`, so a button listed under both
        // caption and text does not compete with itself. If a spinner and a label share a caption,
        // each sees others == 1 and spinners == 1: the spinner may be called by it, the label may
        // not.
        int others = 0, spinners = 0;
        for (std::size_t i : simhost::MatchNames(captions, c.caption)) {
            others += names.controls[i].id != c.id;
            spinners += names.controls[i].kind == 's';
        }
        c.oneByCaption = !c.caption.empty() && (others == 0 || (c.kind == 's' && spinners == 1));
    }
    return names;
}

bool WriteCase(const Case& c, const std::string& folder) {
    // The result is not looked at, because a folder that exists already is no failure; one that
    // could not be made shows when the first write fails.
    CreateDirectoryA(folder.c_str(), nullptr);
    for (const auto& [name, text] : {std::pair<const char*, const std::string*>{SceneFileName, &c.scene},
                                     {ScriptFileName, &c.script}}) {
        if (!simhost::WriteWholeFile(folder + "\\" + name, *text)) return false;
    }
    return true;
}

namespace {

// The line that a refusal "FILE:LINE: ..." of the script `name` names; 0 for none.
int RefusedLine(const std::string& message, const std::string& name) {
    // The path is escaped before it is compared, to match a message that shows it escaped. With
    // the name "case.session", the message "case.session:12: expected a name" gives 12, as atoi
    // stops at the second colon.
    const std::string prefix = simhost::EscapeControls(name) + ":";
    if (message.compare(0, prefix.size(), prefix) != 0) return 0;
    return std::atoi(message.c_str() + prefix.size());
}

// Each line's words as the splitter gave them, against the documented reading.
std::string WrongWords(const std::vector<simhost::ScriptLine>& lines) {
    for (const simhost::ScriptLine& line : lines) {
        std::vector<std::string> words;
        // The parser has accepted these lines, so a line that the documented reading refuses is as
        // wrong as one with other words. The first such line ends the search.
        if (DocumentedWords(line.text, words) && words == line.words) continue;
        std::string read, documented;
        for (const auto& w : line.words) read += (read.empty() ? "" : " | ") + simhost::EscapeControls(w);
        for (const auto& w : words) documented += (documented.empty() ? "" : " | ") + simhost::EscapeControls(w);
        return "line " + std::to_string(line.number) + " (" + simhost::EscapeControls(line.text.substr(0, 120)) +
               ") was read as [" + read.substr(0, 200) + "], the documented reading is [" + documented.substr(0, 200) +
               "]";
    }
    return "";
}

}  // namespace

PlayResult PlayInProcess(const Case& c, const std::string& folder, const std::string& plugins) {
    PlayResult result;
    // What one case armed must not reach the next.
    simhost::ClearFaults();
    FailNextHeapAllocations(0);
    SetAssertHandler(CountAssert);
    {
        // The inner block destroys the host while CountAssert is still the handler, so an assert
        // during its teardown is counted as well.
        simhost::Host host;
        host.LoadPlugins(plugins);
        std::string error;
        // A case with the default scene never touches the file. A scene file that is refused is
        // noted, and the script then plays on the default scene all the same.
        if (c.defaultScene || !host.LoadScene(folder + "\\" + SceneFileName, error)) {
            result.sceneRefused = !c.defaultScene;
            host.UseDefaultScene();
        }
        const std::string scriptPath = folder + "\\" + ScriptFileName;
        std::vector<simhost::ScriptLine> lines;
        if (!simhost::ParseScript(c.script, scriptPath, lines, error)) {
            result.scriptRefused = true;
            result.stopped = error;
            const int line = RefusedLine(error, scriptPath);
            // A refused script is no finding by itself; it becomes one when WrongRefusal has
            // something to say against the line or the wording.
            const std::string wrong = WrongRefusal(c, line, error);
            if (!wrong.empty())
                result.findings.push_back({"refusal", "the script's refusal at line " + std::to_string(line) + " " + wrong});
        } else {
            const std::string words = WrongWords(lines);
            if (!words.empty()) result.findings.push_back({"words", words});
            // Declared outside the lambda below because it must outlive the session: its stop
            // message and its baseline are read after the session is gone.
            CheckingSink sink(host, c, folder, result);
            // The state is taken while the session still exists, and the session is destroyed
            // before the first undo.
            const std::vector<std::string> ended = [&] {
                simhost::Session session(host, sink);
                session.Play(scriptPath, lines);
                return SceneState(host);
            }();
            result.stopped = sink.StoppedMessage();
            // Every step back, then every step again.
            int undone = 0;
            while (undone < 1000 && host.Undo()) ++undone;
            // The loop above has a ceiling of 1000 steps, so an Undo that never runs out cannot
            // hang the case.
            result.undone = undone;
            const std::string back = FirstDifference(sink.Baseline(), SceneState(host));
            if (!back.empty())
                result.findings.push_back({"undo", std::to_string(undone) + " step(s) undone: " + back});
            const std::string node = NonFiniteNode(host);
            if (!node.empty()) result.findings.push_back({"non-finite", "after undoing every step: " + node});
            // Redoes at most as many steps as were undone. Fewer steps, or a scene other than the
            // one the session left, makes a finding.
            int redone = 0;
            while (redone < undone && host.Redo()) ++redone;
            const std::string again = FirstDifference(ended, SceneState(host));
            if (redone != undone || !again.empty())
                result.findings.push_back({"redo", std::to_string(redone) + " of " + std::to_string(undone) +
                                                       " step(s) redone: " + again});
        }
        host.CloseUtility();
    }
    // Done once more after the host is gone, so that whatever this process runs next meets no
    // armed fault or failing allocation.
    simhost::ClearFaults();
    FailNextHeapAllocations(0);
    SetAssertHandler(nullptr);
    return result;
}

}  // namespace fuzz
