#pragma once

// The controls of the open panel page as a person sees them: what kind each
// is, what it is called and what it shows. The report names controls so, and
// a script may call them so.

#include <windows.h>

#include <string>
#include <vector>

#include "host.h"

namespace simhost {

enum class ControlKind { Button, CheckButton, CheckBox, RadioButton, Spinner, EditField, Label, Picture, Other };

struct PanelControl {
    HWND window = nullptr;
    int id = 0;
    ControlKind kind = ControlKind::Other;
    std::string className;  // in lower case: what an Other is called
    // What calls it, "" for nothing: a button's text (a picture button's
    // tooltip), the label beside or above a field (a spinner's that of its
    // field), else the group box around it; "distance", not "distance : ".
    std::string caption;
    std::string text;   // its window text
    bool checked = false;  // a check button, check box or radio button pressed in
    // "enabled", "disabled", "checked", "not checked, disabled", "271.063",
    // "150 (disabled)", "\"Box01\"".
    std::string state;
};

// Every control of the open page that has an id, in the page's order; none
// when no page is open. The host's own calls to read them stay out of the log.
std::vector<PanelControl> PanelControls(Host& host);

// "button", "check button", "check box", "radio button", "spinner", "edit
// field", "label", "picture"; an Other's class name.
std::string KindWords(const PanelControl& control);
// "distance spinner (1036)", "T button (1005)", "spinner (2003)".
std::string ControlName(const PanelControl& control);
// The open page's control of that id by its name, "control ID" when there is none.
std::string ControlName(Host& host, int id);
// The same as a person reads it, by its caption alone ("distance spinner",
// "Help button"); a control without a caption keeps its id.
std::string ControlCaption(const PanelControl& control);
std::string ControlCaption(Host& host, int id);

}  // namespace simhost
