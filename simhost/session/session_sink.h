#pragma once

// A script's lines and where a session's report goes: apart from the session
// itself, so that the outputs (session_output.h) need not include it.

#include <string>
#include <vector>

#include "change_words.h"

namespace simhost {

// One line of a script, cut into words. Double quotes keep spaces in a word
// and take \n, \" and \\ escapes.
struct ScriptLine {
    int number = 0;
    std::string text;  // as written, without its comment and the line break
    std::vector<std::string> words;
};

// Where a session's report goes, as it is made. The plain text report is
// one sink (session_output.h has it, a quiet one and JSON lines).
class SessionSink {
public:
    virtual ~SessionSink() = default;
    // A line of the script is about to be played; its report follows.
    virtual void LineBegins(const ScriptLine& line) = 0;
    virtual void Say(const std::string& text) = 0;
    // `where` is "FILE:LINE".
    virtual void ExpectationFailed(const std::string& where, const std::string& expected,
                                   const std::string& found) = 0;
    // A broken line stops the session: "FILE:LINE: what was expected, found what".
    virtual void Stopped(const std::string& message) = 0;
    // The session ran to its end; `failed` are the "FILE:LINE"s of the failed expectations.
    virtual void Ended(const std::string& summary, const std::vector<std::string>& failed) = 0;
    // What an action changed, as the report's typed lines; by default each
    // is said as its text, "(nothing changed)" for none.
    virtual void Changed(const std::vector<ChangeLine>& lines);
    // A line an action's run tells of its own, typed: by default said as its text.
    virtual void Told(const ChangeLine& line) { Say("  " + line.text); }
};

}  // namespace simhost
