#pragma once

// What a case found, and what is checked between the lines of a case played
// in process: the scene's transforms, the report's lines as the text report
// writes them, the asserts of a pick, and the refusals of the lines a case
// marked.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_case.h"
#include "host.h"
#include "pick_quality.h"
#include "session_output.h"
#include "session_sink.h"

namespace fuzz {

// What went wrong in a case: `kind` is one word ("non-finite", "undo",
// "redo", "words", "refusal", "report", "pick", "crash", "hang", "exit",
// "json", "device", "path", "option"), `detail` says where and what.
struct Finding {
    std::string kind;
    std::string detail;
};

struct PlayResult {
    std::vector<Finding> findings;
    bool sceneRefused = false;   // the scene file was refused: the case ran on the built-in scene
    bool scriptRefused = false;  // a bad line stopped the script before anything ran
    int actions = 0;             // lines played
    int undone = 0;              // steps undone and redone at the end
    std::string stopped;         // the message of the line that stopped the session, or of the refused script
};

// The scene as values, exactly: every node (who it is, its name, parent,
// object, every transform key and every parameter key), the selection and
// the active grid, and each node's line of `print scene` at time 0. The
// time and the views are left out: setting them is no step to undo.
std::vector<std::string> SceneState(simhost::Host& host);

// The assert handler of a case: asserts are how the host refuses what a
// plug-in must not ask, counted here, not printed.
void CountAssert(int line, const char* file, const char* function, const char* expression);

// The words of a line as docs/session-language.md reads them: blanks
// between words, "double quotes" keep blanks and take \n, \" and \\, and a
// backslash before any other character stays a backslash. False for a
// quote left open.
bool DocumentedWords(const std::string& text, std::vector<std::string>& words);

// A line of `print log` as the report gives it: "  Name(arguments)", or
// "  -> Name(arguments)" for a call to the plug-in; one call a line.
bool IsCallLine(const std::string& text);

// Two eyes one spot within a float's rounding of their size, and of a scene
// unit at least (eyes 1e-17 apart at the origin are one), or one that cannot
// be told (a view matrix that has no inverse).
bool EyesCoincide(const simhost::V3d& a, const simhost::V3d& b);

// The first node whose world transform, or the position, rotation or scale
// the report takes it apart into, is not finite at the current time or at
// a time a key of the scene names; "" when there is none.
std::string NonFiniteNode(simhost::Host& host);

// What is wrong with the refusal `message` of line `line` (a bad line that
// stopped the script before it ran, or the session when it came to it):
// a refusal quotes no long word whole and stays short, and one of a number
// beyond a float says it is out of range. "" when nothing is.
std::string WrongRefusal(const Case& c, int line, const std::string& message);

// Takes the session's report, writes it as the text report does into the
// case's folder, and checks between the lines: after each action, no node
// that is not finite; each line of the report one line; no assert from a
// pick pair the plug-in refused (unless its two eyes coincide); a marked
// line refused as it should be; an undo step of an action that keeps no key
// the action left as it was, and an undo within its steps and its budget;
// after each new scene, what an undo of everything must come back to.
class CheckingSink : public simhost::SessionSink {
public:
    CheckingSink(simhost::Host& host, const Case& c, const std::string& folder, PlayResult& result);
    ~CheckingSink() override;

    void LineBegins(const simhost::ScriptLine& line) override;
    void Say(const std::string& text) override;
    void ExpectationFailed(const std::string& where, const std::string& expected, const std::string& found) override;
    void Stopped(const std::string& message) override;
    void Ended(const std::string& summary, const std::vector<std::string>& failed) override;

    const std::vector<std::string>& Baseline() const { return baseline_; }
    void SetBaseline(std::vector<std::string> state) { baseline_ = std::move(state); }
    const std::string& StoppedMessage() const { return stopped_; }

private:
    void AfterAction(bool stopped);
    void CheckPick();
    // What the text report wrote to each stream since the last look: `lines`
    // line breaks on standard output and `errorLines` on standard error, or
    // -1 for any number.
    void CheckWritten(const char* call, const std::string& text, int lines, int errorLines);
    void Find(const std::string& kind, const std::string& detail);

    simhost::Host& host_;
    const Case& case_;
    PlayResult& result_;
    simhost::ScriptLine last_;
    std::vector<std::string> baseline_;
    std::string stopped_;
    std::vector<std::string> told_;  // the kinds of finding found already: each once a case
    // The text report and where it goes.
    std::FILE* out_ = nullptr;
    std::FILE* errors_ = nullptr;
    long outSeen_ = 0, errorsSeen_ = 0;
    std::unique_ptr<simhost::TextSessionOutput> text_;
    // The pick of the line being played.
    bool clicking_ = false;   // a click while a pick mode runs
    int clickedView_ = -1;
    std::optional<simhost::Sight> firstSight_;  // the pair's first click, taken before this one
    int assertsBefore_ = 0;   // asserts counted when the line began
    int pairAsserts_ = 0;     // asserts of the clicks of the pair so far
    std::size_t boxesBefore_ = 0;
    const MarkedLine* marked_ = nullptr;  // the line being played is marked
    bool printingLog_ = false;  // the line being played is `print log`: one call a line
    // Every node's transform keys when the line began, and the newest undo
    // step then: a step the line closes keeps only keys the line changed.
    std::vector<std::pair<const simhost::SimNode*, simhost::TransformKeys>> keysBefore_;
    std::uint32_t newestBefore_ = 0;
    void CheckUndoStep(const std::string& where);
};

}  // namespace fuzz
