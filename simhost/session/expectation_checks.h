#pragma once

// The checks of expectation lines' forms, before anything runs: each "" when
// the line has its form, else what it lacks. The words are the whole line's.

#include <string>

#include "session_language.h"

namespace simhost {

std::string CheckExpectNode(const Words& w);
std::string CheckExpectCount(const Words& w);
std::string CheckExpectSelected(const Words& w);
std::string CheckExpectPoint(const Words& w);
std::string CheckExpectParam(const Words& w);
std::string CheckExpectShownText(const Words& w);
std::string CheckExpectDialog(const Words& w);
std::string CheckExpectCountOfBoxes(const Words& w);
std::string CheckExpectKeys(const Words& w);
std::string CheckExpectCalls(const Words& w);
std::string CheckExpectOrder(const Words& w);
std::string CheckExpectPanel(const Words& w);
std::string CheckExpectLabel(const Words& w);
std::string CheckExpectSpinner(const Words& w);
std::string CheckExpectButton(const Words& w);
std::string CheckExpectGrid(const Words& w);
std::string CheckExpectView(const Words& w);
std::string CheckNoMoreWords(const Words& w);
std::string CheckExpectPick(const Words& w);
std::string CheckExpectRays(const Words& w);

}  // namespace simhost
