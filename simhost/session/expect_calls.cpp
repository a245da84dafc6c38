#include "expectation_runs.h"

#include <algorithm>
#include <cmath>

#include "control_owners.h"
#include "hostsdk/controls.h"
#include "hostside.h"
#include "names.h"
#include "report.h"
#include "session.h"
#include "session_words.h"
#include "text.h"
#include "window_text.h"
#include "pick_words.h"

namespace simhost {

namespace {

// A call word of `expect order` and `expect sequence`: NAME, or
// NAME(ARGUMENTS) as the log writes them.
bool CallIs(const CallLog& log, std::size_t i, const std::string& word) {
    const std::size_t open = word.find('(');
    if (open == std::string::npos || word.back() != ')') return log.NameOf(i) == word;
    return log.NameOf(i) == std::string_view(word).substr(0, open) &&
           log.ArgumentsOf(i) == word.substr(open + 1, word.size() - open - 2);
}

// The name of a call word.
std::string_view CallNameOf(const std::string& word) {
    return std::string_view(word).substr(0, std::min(word.find('('), word.size()));
}

// The last action's calls of the names the words from 2 on give, as indices
// into the log, and as the failure lists them (with their arguments when a
// word gives some).
std::vector<std::size_t> NamedCalls(Session& s, const Words& w, std::string& seen) {
    const CallLog& log = s.GetHost().Log();
    std::vector<std::size_t> calls;
    const bool withArguments = std::any_of(w.begin() + 2, w.end(), [](const std::string& word) {
        return word.find('(') != std::string::npos;
    });
    for (std::size_t i = std::max(s.ShownBeforeLastAction().calls, log.First()); i < log.Size(); ++i) {
        const std::string_view name = log.NameOf(i);
        if (std::none_of(w.begin() + 2, w.end(), [&](const std::string& word) { return CallNameOf(word) == name; }))
            continue;
        calls.push_back(i);
        seen += (seen.empty() ? "" : ", ") + std::string(name) + (withArguments ? "(" + log.ArgumentsOf(i) + ")" : "");
    }
    return calls;
}

std::string ExpectedCallsText(const Words& w) {
    std::string text;
    for (std::size_t i = 2; i < w.size(); ++i) text += (i > 2 ? ", " : "") + w[i];
    return text;
}

// expect order: the named calls came in the last action in that order, each

}  // namespace

bool ExpectOrder(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    const CallLog& log = s.GetHost().Log();
    std::string seen;
    std::size_t wanted = 2;
    for (std::size_t i : NamedCalls(s, w, seen))
        if (wanted < w.size() && CallIs(log, i, w[wanted])) ++wanted;
    if (wanted != w.size())
        s.ExpectationFailed(line, "calls " + ExpectedCallsText(w) + " in that order in the last action",
                            seen.empty() ? "none of them" : seen);
    return true;
}

// expect sequence: the last action's calls of those names were those, one
// for one, in that order.
bool ExpectSequence(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    const CallLog& log = s.GetHost().Log();
    std::string seen;
    const std::vector<std::size_t> calls = NamedCalls(s, w, seen);
    bool same = calls.size() == w.size() - 2;
    for (std::size_t k = 0; same && k < calls.size(); ++k) same = CallIs(log, calls[k], w[k + 2]);
    if (!same)
        s.ExpectationFailed(line,
                            "the last action's calls of those names to be " + ExpectedCallsText(w) + ", in that order",
                            seen.empty() ? "none of them" : seen);
    return true;
}

// expect calls: the calls across the host boundary the last action made of
// that name and, when given, those arguments, as the log writes them.
bool ExpectCalls(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    const bool withArguments = w.size() == 5;
    const CallLog& log = s.GetHost().Log();
    long count = 0;
    std::string seen;
    for (std::size_t i = std::max(s.ShownBeforeLastAction().calls, log.First()); i < log.Size(); ++i) {
        if (log.NameOf(i) != w[2]) continue;
        const std::string arguments = log.ArgumentsOf(i);
        seen += (seen.empty() ? "" : ", ") + w[2] + "(" + arguments + ")";
        if (!withArguments || arguments == w[3]) ++count;
    }
    if (count != Whole(w.back()))
        s.ExpectationFailed(line,
                            w.back() + " call(s) of " + w[2] + (withArguments ? "(" + w[3] + ")" : "") +
                                " in the last action",
                            std::to_string(count) + (seen.empty() ? " (no call of that name)" : " (" + seen + ")"));
    return true;
}

// expect balanced: since the session began, what the plug-in borrowed it gave back.
bool ExpectBalanced(Session& s, const ScriptLine& line) {
    const CallCounters& c = s.GetHost().Log().Counters();
    const std::size_t blocks = HeapBlocksLive(), atStart = s.HeapBlocksAtStart();
    std::vector<std::string> found;
    if (c.viewportsAcquired != c.viewportsReturned)
        found.push_back(std::to_string(c.viewportsAcquired) + " viewport(s) acquired, " +
                        std::to_string(c.viewportsReturned) + " returned");
    if (c.controlInterfacesGot != c.controlInterfacesReleased)
        found.push_back(std::to_string(c.controlInterfacesGot) + " control interface(s) got, " +
                        std::to_string(c.controlInterfacesReleased) + " released");
    if (blocks != atStart)
        found.push_back(std::to_string(blocks) + " host heap block(s) live, " + std::to_string(atStart) +
                        " at the start");
    if (!found.empty()) {
        std::string text;
        for (const auto& f : found) text += (text.empty() ? "" : "; ") + f;
        s.ExpectationFailed(line, "every viewport, control interface and heap block given back", text);
    }
    return true;
}

// The two lines of sight of the last pick that made a node.
bool ExpectRays(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    const bool miss = Lower(w[2]) == "miss";
    const std::string expected = miss ? "lines of sight missing by less than " + w[4]
                                      : "lines of sight meeting at more than " + w[4] + " degrees";
    const PickQuality* quality = s.GetHost().LastPickQuality();
    if (!quality) {
        s.ExpectationFailed(line, expected, "no pick that made a node");
        return true;
    }
    const double limit = Number(w[4]);
    const double value = miss ? quality->approach.miss : quality->approach.angleDegrees;
    if (miss ? !(value < limit) : !(value > limit))
        s.ExpectationFailed(line, expected,
                            miss ? "they miss by " + FormatFloat(float(value))
                                 : "they meet at " + FormatFloat(float(value)) + " degrees");
    return true;
}

bool ExpectPick(Session& s, const ScriptLine& line) {
    const PickWords said = PickWordsOf(line.words);
    const bool before = s.ShownBeforeLastAction().pickActive;
    const bool active = s.GetHost().ActivePickMode() != nullptr;
    const PickModeSeen seen = before && active ? PickModeSeenSince(s.GetHost().Log(), s.ShownBeforeLastAction().calls)
                                               : PickModeSeen::Nothing;
    bool held = false;
    switch (said) {
    case PickWords::Active: held = active; break;
    case PickWords::Inactive: held = !active; break;
    case PickWords::Started: held = !before && active; break;
    case PickWords::Ended: held = before && !active; break;
    case PickWords::StartedAgain: held = seen == PickModeSeen::StartedAgain; break;
    case PickWords::ClickNotTaken: held = seen == PickModeSeen::ClickNotTaken; break;
    case PickWords::NothingHit: held = seen == PickModeSeen::NothingHit; break;
    case PickWords::Unknown: break;
    }
    if (held) return true;
    std::string found = !before && !active ? "no pick mode before or after"
                        : !before          ? "a pick mode started"
                        : !active          ? "the pick mode ended"
                                           : "a pick mode before and after";
    if (said == PickWords::Active || said == PickWords::Inactive) found = active ? "active" : "inactive";
    else if (before && active && seen == PickModeSeen::StartedAgain) found += ", started again";
    else if (before && active && seen == PickModeSeen::ClickNotTaken) found += ", AcceptPick returned false";
    else if (before && active && seen == PickModeSeen::NothingHit) found += ", TestHit found nothing";
    std::string expected = "pick mode";
    for (std::size_t i = 2; i < line.words.size(); ++i) expected += " " + line.words[i];
    s.ExpectationFailed(line, expected, found);
    return true;
}

}  // namespace simhost
