#pragma once

// The checks of action lines' forms, before anything runs: each "" when the
// line has its form, else what it lacks. The checks of scene edits, viewport
// settings, raw commands and keys are beside their runs (edit_actions.h).

#include <string>

#include "session_language.h"

namespace simhost {

std::string CheckNothingMore(const Words& w);
std::string CheckOneWord(const Words& w);
std::string CheckNodeNames(const Words& w);
std::string CheckUtilityName(const Words& w);
std::string CheckNoWords(const Words& w);
std::string CheckTime(const Words& w);
std::string CheckLook(const Words& w);
std::string CheckZoom(const Words& w);
std::string CheckDrag(const Words& w);
std::string CheckType(const Words& w);
std::string CheckArrow(const Words& w);
std::string CheckSpinnerDrag(const Words& w);
std::string CheckSpinner(const Words& w);
std::string CheckClick(const Words& w);
std::string CheckSave(const Words& w);
std::string CheckFault(const Words& w);
std::string CheckExpect(const Words& w);

// The name of what the host can be made to fail, in the host's own case; "" for none.
std::string FaultName(const std::string& word);

}  // namespace simhost
