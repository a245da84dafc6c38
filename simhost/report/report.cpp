/*
 * Puts the host's present state into lines of text, one list for the scene and one for the open
 * panel page. Both are read afresh at each call, and nothing is kept between calls. The words for
 * nodes, viewports and controls come from helpers; the order, the indents and the words for an
 * empty case are set here.
 */
#include "report.h"

#include "panel_controls.h"
#include "text.h"
#include "window_text.h"

namespace simhost {

namespace {

// The comma depends on the text so far, not on the position: "" then "A" gives "A".
std::string JoinNames(const std::vector<std::string>& names) {
    if (names.empty()) return "none";
    std::string text;
    for (const auto& n : names) text += (text.empty() ? "" : ", ") + n;
    return text;
}

}  // namespace

std::string ViewText(Host& host, int index) { return std::to_string(index) + " " + ViewWords(ViewOf(host, index)); }

std::vector<std::string> DescribeScene(Host& host) {
    std::vector<std::string> lines;
    Scene& scene = host.GetScene();
    lines.push_back("scene at time " + std::to_string(scene.Time()) + ", " + std::to_string(scene.Nodes().size()) +
                    " node(s):");
    // Matched by address below, so with no pick, or a marker no longer among the scene's nodes, no
    // pick lines appear.
    const SimNode* marker = host.LastPick() ? host.LastPick()->marker : nullptr;
    for (const auto& node : scene.Nodes()) {
        lines.push_back("  " + DescribeNode(*node, scene.Time()));
        if (node.get() == marker)
            for (const std::string& line : PickLines(host, marker)) lines.push_back("    " + line);
    }
    std::vector<std::string> selected;
    for (SimNode* node : scene.Selection()) selected.push_back(node->Name());
    lines.push_back("selection: " + JoinNames(selected));
    lines.push_back("active grid: " + (host.ActiveGrid() ? host.ActiveGrid()->Name() : std::string("home grid")));
    for (int i = 0; i < host.ViewportCount(); ++i)
        lines.push_back(std::string(i == host.ActiveViewportIndex() ? "* " : "  ") + "viewport " + ViewText(host, i));
    return lines;
}

std::vector<std::string> DescribePanel(Host& host) {
    std::vector<std::string> lines;
    HWND page = host.PanelPage();
    // Without a page there is no title to read, so this returns before WindowText.
    if (!page) {
        lines.push_back("no panel page open");
        return lines;
    }
    lines.push_back("panel page " + QuotedText(WindowText(page)) + ":");
    for (const PanelControl& c : PanelControls(host)) lines.push_back("  " + ControlName(c) + ": " + c.state);
    return lines;
}

}  // namespace simhost
