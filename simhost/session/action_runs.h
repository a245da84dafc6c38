#pragma once

// The runs of actions, by what they work on: the scene and its viewports
// (run_scene_and_views.cpp), the utility's panel (run_panel.cpp), undo and
// what the session tells (run_undo_and_reports.cpp). Each false when the
// session cannot go on (the error has been written).

#include "session_language.h"

namespace simhost {

bool RunScene(Session& s, const ScriptLine& line);
bool RunSelect(Session& s, const ScriptLine& line);
bool RunTime(Session& s, const ScriptLine& line);
bool RunLook(Session& s, const ScriptLine& line);
bool RunZoom(Session& s, const ScriptLine& line);
bool RunPanOrOrbit(Session& s, const ScriptLine& line);
bool RunClick(Session& s, const ScriptLine& line);
bool RunRightClick(Session& s, const ScriptLine& line);

bool RunOpen(Session& s, const ScriptLine& line);
bool RunPress(Session& s, const ScriptLine& line);
bool RunSpinner(Session& s, const ScriptLine& line);
bool RunArrow(Session& s, const ScriptLine& line);
bool RunClose(Session& s, const ScriptLine&);

bool RunUndo(Session& s, const ScriptLine& line);
bool RunPrint(Session& s, const ScriptLine& line);
bool RunEcho(Session& s, const ScriptLine& line);
bool RunExpect(Session& s, const ScriptLine& line);
bool RunSave(Session& s, const ScriptLine& line);

}  // namespace simhost
