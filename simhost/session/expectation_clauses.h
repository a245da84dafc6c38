#pragma once

// The clauses an expectation line may end in ("caption \"C\"", "owner panel",
// ...): their check, and the word a line gave one.

#include <cstddef>
#include <string>
#include <vector>

#include "session_language.h"

namespace simhost {

// A clause an expectation may end in: its word, then one word it takes.
struct Clause {
    const char* word;
    bool (*takes)(const std::string&);
    const char* what;  // what it takes, for the message when it does not
    bool whole = false;  // it takes a whole number, and says so of one too large
};

// Clauses from `from` on, each at most once; "" when they are all well formed.
std::string CheckClauses(const Words& w, std::size_t from, const std::vector<Clause>& clauses);

// The word a clause was given, none when the line has no such clause.
const std::string* ClauseValue(const Words& w, std::size_t from, const char* word);

const std::vector<Clause>& MessageBoxClauses();
const std::vector<Clause>& LinkClauses();
const std::vector<Clause>& DialogClauses();

}  // namespace simhost
