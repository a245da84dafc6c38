#pragma once

// The runs of expectation lines, by what they look at: nodes and transforms
// (expect_nodes.cpp), the boxes, dialogs and links the last action showed
// (expect_shown.cpp), the panel's controls and the views (expect_controls.cpp),
// the calls across the host boundary and the pick (expect_calls.cpp). Each
// false when the session cannot go on.

#include "session_language.h"

namespace simhost {

bool ExpectNode(Session& s, const ScriptLine& line);
bool ExpectCount(Session& s, const ScriptLine& line);
bool ExpectSelected(Session& s, const ScriptLine& line);
bool ExpectPoint(Session& s, const ScriptLine& line);
bool ExpectKeys(Session& s, const ScriptLine& line);
bool ExpectParam(Session& s, const ScriptLine& line);

bool ExpectShown(Session& s, const ScriptLine& line);
bool ExpectMessageBox(Session& s, const ScriptLine& line);
bool ExpectShownCount(Session& s, const ScriptLine& line);

bool ExpectPanel(Session& s, const ScriptLine& line);
bool ExpectLabel(Session& s, const ScriptLine& line);
bool ExpectSpinner(Session& s, const ScriptLine& line);
bool ExpectButton(Session& s, const ScriptLine& line);
bool ExpectGrid(Session& s, const ScriptLine& line);
bool ExpectView(Session& s, const ScriptLine& line);

bool ExpectOrder(Session& s, const ScriptLine& line);
bool ExpectSequence(Session& s, const ScriptLine& line);
bool ExpectCalls(Session& s, const ScriptLine& line);
bool ExpectBalanced(Session& s, const ScriptLine& line);
bool ExpectRays(Session& s, const ScriptLine& line);
bool ExpectPick(Session& s, const ScriptLine& line);

}  // namespace simhost
