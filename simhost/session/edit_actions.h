#pragma once

// Scene changes, viewport settings, raw commands and keys: the checks of
// their lines and their runs, side by side since they share the words they read.

#include <string>

#include "session_language.h"

namespace simhost {

std::string CheckViewport(const Words& w);
std::string CheckRename(const Words& w);
std::string CheckMove(const Words& w);
std::string CheckSend(const Words& w);
std::string CheckKey(const Words& w);

bool RunViewport(Session& s, const ScriptLine& line);
bool RunRename(Session& s, const ScriptLine& line);
bool RunDelete(Session& s, const ScriptLine& line);
bool RunMove(Session& s, const ScriptLine& line);
bool RunSend(Session& s, const ScriptLine& line);
bool RunKey(Session& s, const ScriptLine& line);
bool RunFault(Session& s, const ScriptLine& line);

}  // namespace simhost
