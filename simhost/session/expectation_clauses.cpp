/*
 * Reads the optional endings of an expectation line as pairs, a clause word and the one word it
 * takes. Each kind of expectation has a table whose rows hold a test for the value and the text
 * for its message. CheckClauses walks a line against such a table, and ClauseValue later steps
 * through the same pairs, so both must be given the same `from`.
 */
#include "expectation_clauses.h"

#include <algorithm>

#include "message_box_style.h"
#include "modal.h"
#include "session_words.h"

namespace simhost {

namespace {

// Words that name a message box's answer: its button, or none.
bool IsAnswerWord(const std::string& word) {
    if (Lower(word) == "none") return true;
    // Tries the dialog results from IDOK, 1, up to IDCONTINUE. Results for which ButtonName gives
    // null are passed over.
    for (int result = 1; result <= IDCONTINUE; ++result)
        if (const char* button = ButtonName(result); button && Lower(word) == Lower(button)) return true;
    return false;
}

bool IsYesOrNo(const std::string& word) { return Lower(word) == "yes" || Lower(word) == "no"; }
bool IsAnyWord(const std::string&) { return true; }
bool IsWholeWord(const std::string& word) { return IsWhole(word); }
bool IsStyleWord(const std::string& word) {
    // Only the verdict matters here and the value is dropped. ReadStyle wants exact case and no
    // empty part, so `mb_ok` and `MB_OK|` are both refused.
    UINT style = 0;
    return ReadStyle(word, style);
}

}  // namespace

// Clauses from `from` on, each at most once; "" when they are all well formed.
std::string CheckClauses(const Words& w, std::size_t from, const std::vector<Clause>& clauses) {
    const std::size_t n = w.size();
    std::vector<std::string> seen;
    // With `from` 3, `expect messagebox "Done" caption "Scene" answer OK` has clause words at 3
    // and 5 and values at 4 and 6. The step of two lets a value be spelled like a clause word.
    for (std::size_t i = from; i < n; i += 2) {
        const std::string word = Lower(w[i]);
        const Clause* clause = nullptr;
        // The line's word is in lower case by now, so the words in the tables must be too.
        for (const Clause& c : clauses)
            if (word == c.word) clause = &c;
        if (!clause) return "expected " + Forms(w) + ", " + Found(w, i);
        // ClauseValue returns the first match, so a second clause of the same name would go
        // unnoticed without this test.
        if (std::find(seen.begin(), seen.end(), word) != seen.end())
            return "expected " + QuotedWord(word) + " at most once, found it again";
        seen.push_back(word);
        if (i + 1 >= n) return "expected what after " + QuotedWord(w[i]) + ", " + Found(w, i + 1);
        if (clause->takes(w[i + 1])) continue;
        const std::string expected = "expected " + std::string(clause->what);
        return clause->whole ? ExpectedWhole(w, i + 1, expected) : expected + ", " + Found(w, i + 1);
    }
    return "";
}

// The word a clause was given, none when the line has no such clause.
const std::string* ClauseValue(const Words& w, std::size_t from, const char* word) {
    // A last word without a partner is left out. The pointer returned leads into `w` and is good
    // only as long as `w` is unchanged, and `word` must be in lower case to match.
    for (std::size_t i = from; i + 1 < w.size(); i += 2)
        if (Lower(w[i]) == word) return &w[i + 1];
    return nullptr;
}

const std::vector<Clause>& MessageBoxClauses() {
    // Built on the first call and kept until the program ends, so the reference stays valid.
    static const std::vector<Clause> clauses = {
        {"caption", IsAnyWord, "a caption"},
        {"owner", IsAnyWord, "an owner"},
        {"style", IsStyleWord, "a style of MB_ flags joined by |, such as MB_OK|MB_ICONINFORMATION"},
        {"answer", IsAnswerWord, "a button (OK, Cancel, Yes, No, ...) or none"},
    };
    return clauses;
}

const std::vector<Clause>& LinkClauses() {
    static const std::vector<Clause> clauses = {
        {"verb", IsAnyWord, "a verb"},
        {"show", IsWholeWord, "a show command, a whole number", true},
    };
    return clauses;
}

const std::vector<Clause>& DialogClauses() {
    static const std::vector<Clause> clauses = {
        {"caption", IsAnyWord, "a caption"},
        {"owner", IsAnyWord, "an owner"},
        {"centred", IsYesOrNo, "yes or no"},
        {"shown", IsYesOrNo, "yes or no"},
        {"returned", IsWholeWord, "a whole number", true},
    };
    return clauses;
}

}  // namespace simhost
