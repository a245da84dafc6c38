// The open panel's controls as a person sees them, on the plug-in's page:
// each by caption, kind and id, with its state, and `print panel` listing
// every one of them.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "child_windows.h"
#include "host.h"
#include "panel_controls.h"
#include "report.h"

namespace {

using Lines = std::vector<std::string>;

std::string Join(const Lines& lines) {
    std::string text;
    for (const auto& line : lines) text += "  " + line + "\n";
    return text;
}

class PanelControls : public ::testing::Test {
protected:
    void SetUp() override {
        host.LoadPlugins("plugins");
        host.UseDefaultScene();
        ASSERT_TRUE(host.OpenUtility("Oculaport"));
    }

    // The line of `print panel` that names control `id`, "" when none does.
    std::string LineOf(int id) {
        const std::string tag = "(" + std::to_string(id) + "): ";
        for (const auto& line : simhost::DescribePanel(host))
            if (line.find(tag) != std::string::npos) return line;
        return "";
    }

    simhost::Host host;
};

TEST_F(PanelControls, PrintPanelListsEveryControlOfThePageOnce) {
    const Lines lines = simhost::DescribePanel(host);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "panel page \"Parameters\":");
    std::vector<int> ids;
    for (HWND child : winkit::ChildWindows(host.PanelPage())) {
        const int id = GetDlgCtrlID(child);
        if (id != -1 && id != 0xFFFF) ids.push_back(id);
    }
    ASSERT_GE(ids.size(), 17u) << Join(lines);
    EXPECT_EQ(lines.size(), ids.size() + 1) << Join(lines);
    for (int id : ids) {
        const std::string tag = "(" + std::to_string(id) + "): ";
        int found = 0;
        for (const auto& line : lines) found += line.find(tag) != std::string::npos;
        EXPECT_EQ(found, 1) << "control " << id << " in:\n" << Join(lines);
    }
}

TEST_F(PanelControls, EachIsNamedByCaptionKindAndIdWithItsState) {
    struct Case {
        int id;
        const char* line;
    };
    const Case cases[] = {
        {1001, "  Close button (1001): enabled"},
        {1005, "  T button (1005): enabled"},
        {1016, "  Align object to View button (1016): enabled"},
        // A field is called by the label left of it, or above it; a spinner by its field's.
        {1035, "  distance edit field (1035): \"0.000\" (disabled)"},
        {1036, "  distance spinner (1036): 0 (disabled)"},
        {1037, "  Size edit field (1037): \"5.000\""},
        {1038, "  Size spinner (1038): 5"},
        // A label shows its text; its group box says what it is about.
        {1002, "  Selected object label (1002): \"None Selected\""},
        // A button that shows a picture goes by its tooltip.
        {1152, "  About Oculaport button (1152): enabled"},
        {1153, "  Help button (1153): enabled"},
        {1204, "  Create Point from 2 Camera Views check button (1204): not checked"},
        {1017, "  picture (1017): enabled"},
    };
    for (const Case& c : cases) EXPECT_EQ(LineOf(c.id), c.line) << Join(simhost::DescribePanel(host));
}

TEST_F(PanelControls, StatesFollowWhatThePageShows) {
    host.ViewportAt(3).LookThrough(host.GetScene().Find("Camera01"));
    host.Select({host.GetScene().Find("Sphere01")});
    ASSERT_TRUE(host.PressControl(1204));
    EXPECT_EQ(LineOf(1036), "  distance spinner (1036): 271.063");
    EXPECT_EQ(LineOf(1035), "  distance edit field (1035): \"271.063\"");
    EXPECT_EQ(LineOf(1002), "  Selected object label (1002): \"Sphere01\"");
    EXPECT_EQ(LineOf(1204), "  Create Point from 2 Camera Views check button (1204): checked");
    EnableWindow(GetDlgItem(host.PanelPage(), 1001), FALSE);
    EXPECT_EQ(LineOf(1001), "  Close button (1001): disabled");
}

TEST_F(PanelControls, ReadingThemLeavesTheCallLogAlone) {
    const std::size_t calls = host.Log().Calls().size();
    simhost::PanelControls(host);
    EXPECT_EQ(host.Log().Calls().size(), calls) << host.Log().Dump();
}

TEST_F(PanelControls, AControlNotOnThePageIsNamedByItsId) {
    EXPECT_EQ(simhost::ControlName(host, 1036), "distance spinner (1036)");
    EXPECT_EQ(simhost::ControlName(host, 4242), "control 4242");
    host.CloseUtility();
    EXPECT_TRUE(simhost::PanelControls(host).empty());
    EXPECT_EQ(simhost::DescribePanel(host), Lines{"no panel page open"});
}

}  // namespace
