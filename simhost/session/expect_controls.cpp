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

namespace simhost {

bool ExpectPanel(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    HWND page = s.GetHost().PanelPage();
    const std::string got = page ? "open, " + QuotedText(WindowText(page)) : "closed";
    const bool wantOpen = Lower(w[2]) == "open";
    if (wantOpen != (page != nullptr) || (page && w.size() == 4 && WindowText(page) != w[3]))
        s.ExpectationFailed(line, "panel " + Lower(w[2]) + (w.size() == 4 ? ", " + QuotedText(w[3]) : ""), got);
    return true;
}

bool ExpectLabel(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    int id = 0;
    if (!s.ControlArgument(line, 2, id, ControlKind::Label)) return false;
    const std::string text = WindowText(GetDlgItem(s.GetHost().PanelPage(), id));
    if (w[3] != text) s.ExpectationFailed(line, "label " + w[2] + " " + QuotedText(w[3]), QuotedText(text));
    return true;
}

bool ExpectSpinner(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    int id = 0;
    if (!s.ControlArgument(line, 2, id, ControlKind::Spinner)) return false;
    Host::QuietLibrary quiet(s.GetHost());
    unique_spinner spinner(GetISpinner(GetDlgItem(s.GetHost().PanelPage(), id)));
    if (!spinner) return s.Fail(line, "expected a spinner control, found control " + w[2]);
    const float value = spinner->SpinnerValue();
    const bool enabled = spinner->IsSpinnerEnabled() != 0;
    const float scale = spinner->SpinnerScale(), low = spinner->SpinnerMinimum(), high = spinner->SpinnerMaximum();
    spinner.reset();
    const std::string state = FormatFloat(value) + (enabled ? " (enabled)" : " (disabled)");
    // Scales and limits are set, not computed: equal but for float rounding.
    auto same = [](float got, float wanted) { return Near(got, wanted, 1e-6f * std::max(1.0f, std::fabs(wanted))); };
    if (Lower(w[3]) == "scale") {
        if (!same(scale, Number(w[4])))
            s.ExpectationFailed(line, "spinner " + w[2] + " scale " + w[4], "scale " + FormatFloat(scale));
    } else if (Lower(w[3]) == "limits") {
        if (!same(low, Number(w[4])) || !same(high, Number(w[5])))
            s.ExpectationFailed(line, "spinner " + w[2] + " limits " + w[4] + " to " + w[5],
                                "limits " + FormatFloat(low) + " to " + FormatFloat(high));
    } else if (w.size() == 4) {
        if (enabled != (Lower(w[3]) == "enabled")) s.ExpectationFailed(line, "spinner " + w[2] + " " + w[3], state);
    } else if (!Near(value, Number(w[3]), Number(w[4]))) {
        s.ExpectationFailed(line, "spinner " + w[2] + " at " + w[3] + " within " + w[4], state);
    }
    return true;
}

bool ExpectButton(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    int id = 0;
    if (!s.ControlArgument(line, 2, id, ControlKind::CheckButton)) return false;
    Host::QuietLibrary quiet(s.GetHost());
    unique_button button(GetICustButton(GetDlgItem(s.GetHost().PanelPage(), id)));
    if (!button) return s.Fail(line, "expected a CustButton, found control " + w[2]);
    const bool checked = button->IsButtonChecked() != 0;
    button.reset();
    if (checked != (Lower(w[3]) == "checked"))
        s.ExpectationFailed(line, "button " + w[2] + " " + w[3], checked ? "checked" : "unchecked");
    return true;
}

bool ExpectGrid(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    const SimNode* grid = s.GetHost().ActiveGrid();
    const std::string got = grid ? grid->Name() : "none";
    const bool none = Lower(w[2]) == "none";
    if (none ? grid != nullptr : !grid || s.GetHost().GetScene().Find(w[2]) != grid)
        s.ExpectationFailed(line, "active grid " + w[2], got);
    return true;
}

bool ExpectView(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    int index = 0;
    if (!s.ViewportArgument(line, 2, index)) return false;
    ViewKind kind = ViewKind::Perspective;
    IsViewKind(w[3], &kind);
    if (s.GetHost().ViewportAt(index).Kind() != kind)
        s.ExpectationFailed(line, "viewport " + w[2] + " to show a " + Lower(w[3]) + " view",
                            ViewText(s.GetHost(), index));
    return true;
}

}  // namespace simhost
