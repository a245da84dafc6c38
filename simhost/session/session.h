#pragma once

// Session scripts: one action a line, played on a Host, with a plain report
// of what each action did. The actions are those of session_language.h.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "change_words.h"
#include "host.h"
#include "panel_controls.h"
#include "session_sink.h"
#include "snapshot.h"

namespace simhost {

// How a session ended, as the program's exit code.
enum SessionResult {
    SessionPassed = 0,        // every action ran and every expectation held
    SessionExpectFailed = 1,  // it ran to the end, and one or more expectations failed
    SessionBroken = 2,        // a bad script, scene file or argument stopped it
};

// Reads a script and checks the form of every line before anything runs.
// False with "FILE:LINE: what was expected" in `error`.
bool ReadScript(const std::string& path, std::vector<ScriptLine>& lines, std::string& error);
bool ParseScript(const std::string& text, const std::string& name, std::vector<ScriptLine>& lines,
                 std::string& error);

class Session {
public:
    // The plain report goes to `report`, errors and failures to `errors`, line by line.
    Session(Host& host, std::FILE* report, std::FILE* errors);
    Session(Host& host, SessionSink& sink);
    ~Session();

    // Plays the lines of the script `name`; relative scene files are found
    // beside the script.
    SessionResult Play(const std::string& name, const std::vector<ScriptLine>& lines);

    // A session played as it goes, one line at a time, as a person's actions
    // in the window become lines: each is checked and run as a script's line
    // is, through the same table, and told to the sink. `name` stands for
    // the script in messages, and relative files are found beside it.
    void BeginLive(const std::string& name);
    // False, with the sink told why (Stopped), for a line whose form is bad
    // or that could not run; the session goes on.
    bool PlayLine(const std::string& text);
    // A gesture that lasts many messages (a drag): what changes from
    // BeginGesture to EndGesture is one action, told as the line `text`, whose
    // run does the same steps again when a script plays it.
    void BeginGesture();
    bool EndGesture(const std::string& text);
    // A gesture that changed nothing to tell: no line.
    void AbandonGesture();
    bool InGesture() const { return before_.valid; }

    // What the runs of the language's verbs use ---------------------------------------
    Host& GetHost() { return host_; }
    void Say(const std::string& text);
    void Tell(const ChangeLine& line) { sink_->Told(line); }
    bool Fail(const ScriptLine& line, const std::string& what);  // a broken action: false
    void ExpectationFailed(const ScriptLine& line, const std::string& expected, const std::string& found);
    // An `expect` line: its expectation's run, then "ok" when it held.
    bool Expect(const ScriptLine& line);

    // The argument at `word`, or false with the error written.
    bool ViewportArgument(const ScriptLine& line, std::size_t word, int& index);
    bool NodeArgument(const ScriptLine& line, std::size_t word, SimNode*& node);
    // A control by id or caption; of a caption that several controls share,
    // the one of `kind` when only one of them is.
    bool ControlArgument(const ScriptLine& line, std::size_t word, int& id,
                         std::optional<ControlKind> kind = std::nullopt);
    std::string PathBesideScript(const std::string& path) const;

    // How many message boxes, dialogs and links had been shown before the
    // last action, for `expect messagebox`, `expect dialog` and `expect link`.
    // With the calls logged before it, for `expect calls`.
    struct Shown {
        std::size_t boxes = 0, dialogs = 0, links = 0, calls = 0;
        bool pickActive = false;  // a pick mode ran
    };
    const Shown& ShownBeforeLastAction() const { return shownBefore_; }
    // "script.session:12: click 2 at Mesh01": the last action that could
    // change the scene, a saved picture's title.
    const std::string& LastAction() const { return lastAction_; }
    // Host heap blocks live when the session began, for `expect balanced`.
    std::size_t HeapBlocksAtStart() const { return heapBlocksAtStart_; }

private:
    bool PlayAction(const ScriptLine& line);
    void BeginAction(const ScriptLine& line);
    void EndAction();
    bool MakeLine(const std::string& text, ScriptLine& line);

    Host& host_;
    std::unique_ptr<SessionSink> ownSink_;
    SessionSink* sink_;
    std::string scriptName_;
    int failures_ = 0;
    std::vector<std::string> failedLines_;  // "FILE:LINE"
    Shown shownBefore_;
    std::string lastAction_;
    std::size_t heapBlocksAtStart_ = 0;
    HostSnapshot before_;  // the host before the action being played
    int liveLines_ = 0;
};

// A word as a script writes it: as it is, or in double quotes with its
// backslashes, quotes and line breaks escaped where it needs them.
std::string SessionWord(const std::string& text);

// The text of --help's list of actions and expectations, made from the table.
const char* SessionHelp();

}  // namespace simhost
