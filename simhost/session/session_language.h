#pragma once

// The session language as two tables: every action (session_actions.cpp),
// and every expectation that `expect` takes (session_expectations.cpp), each
// once, with the forms a line of it is written in, its line of --help, the
// check of a line's form (before anything runs) and its run. A new action or
// expectation is one row of its table plus its run, and its check unless one
// that is there fits. The checks and runs are declared in action_checks.h,
// action_runs.h, edit_actions.h, expectation_checks.h and expectation_runs.h.

#include <string>
#include <vector>

namespace simhost {

class Session;
struct ScriptLine;

using Words = std::vector<std::string>;

// One way to write a line, as the tables of docs/session-language.md write it.
struct Usage {
    std::vector<const char*> forms;  // "scene FILE", "scene default", ...
    const char* help;                // for --help; "" for none, "\n" starts a line of its own
};

// How the report frames a line of an action.
enum class Framing {
    Narration,  // its own words only (echo)
    Query,      // the line, then what it says (print, save, expect)
    Change,     // the line, then what changed in the host
};

struct Verb {
    const char* word;  // the first word of the line; for an expectation the word after `expect`
    std::vector<Usage> usages;
    Framing framing;  // an expectation is framed as its `expect` line is: Query
    // What a line of it lacks, "" when it has its form. The words are the
    // whole line's, `expect` included.
    std::string (*check)(const Words& words);
    // False when the session cannot go on (the error has been written).
    bool (*run)(Session& session, const ScriptLine& line);
};

const std::vector<Verb>& SessionActions();
const std::vector<Verb>& SessionExpectations();
// The verb of that word, any case; none when there is no such word.
const Verb* FindVerb(const std::vector<Verb>& verbs, const std::string& word);

// What a line's form needs, "" when it has it: an action and its check.
std::string CheckScriptLine(const Words& words);

std::string Lower(std::string text);

}  // namespace simhost
