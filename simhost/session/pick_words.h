#pragma once

#include "session_language.h"

namespace simhost {

// The forms of `expect pick`, as their words: each a state or a change
// the report tells apart.
enum class PickWords { Active, Inactive, Started, Ended, StartedAgain, ClickNotTaken, NothingHit, Unknown };

PickWords PickWordsOf(const Words& w);

}  // namespace simhost
