// Sessions played on a host. Names as a person types them: utilities,
// captions and viewports without regard to case, suggestions for what names
// nothing, and a name that several viewports answer to refused (on the
// built-in scene with the plug-in and the test utility loaded). And the
// report's words for what a click into a pick mode did.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host.h"
#include "report.h"
#include "scene_file.h"
#include "session.h"
#include "test_utility_probe.h"

namespace {

using Lines = std::vector<std::string>;

// The report as the session makes it, and how it stopped.
class RecordedReport : public simhost::SessionSink {
public:
    void LineBegins(const simhost::ScriptLine& line) override { lines.push_back("> " + line.text); }
    void Say(const std::string& text) override { lines.push_back(text); }
    void ExpectationFailed(const std::string& where, const std::string& expected, const std::string& found) override {
        lines.push_back("FAILED " + where + ": expected " + expected + ", found " + found);
    }
    void Stopped(const std::string& message) override { stopped = message; }
    void Ended(const std::string& summary, const std::vector<std::string>&) override { lines.push_back(summary); }

    std::string Text() const {
        std::string text;
        for (const auto& line : lines) text += "  " + line + "\n";
        return text + (stopped.empty() ? "" : "  stopped: " + stopped + "\n");
    }

    Lines lines;
    std::string stopped;
};

class Played : public ::testing::Test {
protected:
    simhost::SessionResult Play(const std::string& script) {
        std::vector<simhost::ScriptLine> lines;
        std::string error;
        EXPECT_TRUE(simhost::ParseScript(script, "s", lines, error)) << error;
        simhost::Session session(host, report);
        return session.Play("s", lines);
    }

    simhost::Host host;
    RecordedReport report;
};

class SessionNames : public Played {
protected:
    void SetUp() override {
        host.LoadPlugins("plugins");
        host.LoadPlugins("test_plugins");
        ASSERT_EQ(host.Plugins().Loaded().size(), 2u) << host.Plugins().Listing();
        host.UseDefaultScene();
    }
};

// Each script is played on a fresh host; `stopped` is the whole message of
// the line that stopped it, "" when every line ran and every expectation held.
struct NameCase {
    const char* script;
    const char* stopped;
};

class SessionNameCases : public SessionNames, public ::testing::WithParamInterface<NameCase> {};

TEST_P(SessionNameCases, NameIsFoundOrRefusedInWords) {
    const NameCase& c = GetParam();
    const simhost::SessionResult result = Play(c.script);
    EXPECT_EQ(report.stopped, c.stopped) << report.Text();
    EXPECT_EQ(result, *c.stopped ? simhost::SessionBroken : simhost::SessionPassed) << report.Text();
}

INSTANTIATE_TEST_SUITE_P(
    TypedAsAPersonTypesThem, SessionNameCases,
    ::testing::Values(
        // Utilities, captions and viewports without regard to case.
        NameCase{"open OCULAPORT\nexpect label 1002 \"None Selected\"\n", ""},
        NameCase{"open test utility\nexpect label 2008 \"0 selected\"\n", ""},
        NameCase{"open Oculaport\nselect Box01\npress t\nexpect grid OculaportGrid\n", ""},
        NameCase{"open Oculaport\npress \"about OCULAPORT\"\nexpect dialog 136\n", ""},
        // A picture button answers to its tooltip and to its own text.
        NameCase{"open Oculaport\npress \"Create Point from 2 Camera Views\"\nexpect pick active\n", ""},
        NameCase{"open Oculaport\npress \"new camera position\"\nexpect pick active\n", ""},
        // A field is called by its label; the spinner, not its edit field, takes a value.
        NameCase{"open Oculaport\nspinner size 12\nexpect spinner 1038 12 0.001\nexpect spinner Size 12 0.001\n", ""},
        NameCase{"look 1 through Camera01\nlook CAMERA01 front\nexpect view 1 front\n", ""},
        // Node names by the scene's rule, also where an expectation compares them.
        NameCase{"select box01 SPHERE01\nexpect selected Box01 sphere01\nexpect node MESH01 exists\n", ""},
        NameCase{"open Oculaport\nselect Box01\npress T\nexpect grid oculaportgrid\n", ""},
        NameCase{"look perspective through Camera02\nexpect view 3 camera\n", ""},

        // Unknown names, with the nearest known ones.
        NameCase{"select Box01 Sphere1\n",
                 "s:1: expected the name of a node of the scene, found 'Sphere1' (did you mean Sphere01?)"},
        NameCase{"look 1 through Camra\n",
                 "s:1: expected the name of a node of the scene, found 'Camra' (did you mean Camera01 or Camera02?)"},
        NameCase{"print Nobody\n", "s:1: expected the name of a node of the scene, found 'Nobody'"},
        NameCase{"open Oculport\n",
                 "s:1: expected the name of a loaded utility (Oculaport, Test Utility), found 'Oculport' (did you mean "
                 "Oculaport?)"},
        NameCase{"open Oculaport\npress Alin\n",
                 "s:2: expected a control id or caption of the panel, found 'Alin' (did you mean \"Align object to "
                 "View\"?)"},
        NameCase{"open Oculaport\nspinner distanse 5\n",
                 "s:2: expected a control id or caption of the panel, found 'distanse' (did you mean distance?)"},
        NameCase{"open Oculaport\npress X\n", "s:2: expected a control id or caption of the panel, found 'X'"},
        NameCase{"viewport Prespective\n",
                 "s:1: expected a viewport (0-3 or Top, Front, Left, Perspective), found 'Prespective' (did you "
                 "mean Perspective?)"},
        NameCase{"viewport Side\n", "s:1: expected a viewport (0-3 or Top, Front, Left, Perspective), found 'Side'"},

        // What several answer to is refused, with what they are.
        NameCase{"open Oculaport\npress A\n",
                 "s:2: expected one control captioned 'A', found 2 (About Oculaport button (1152), Help button "
                 "(1153)): give its number"},
        NameCase{"open Oculaport\npress distance\n",
                 "s:2: expected one control captioned 'distance', found 2 (distance edit field (1035), distance "
                 "spinner (1036)): give its number"},
        NameCase{"look 1 through Camera01\nlook 3 through Camera01\nclick Camera01 at 0 -10 30\n",
                 "s:3: expected one viewport named 'Camera01', found 2 (1, 3): give its number"},
        NameCase{"look 1 through Camera01\nlook 3 through Camera01\nviewport camera01\n",
                 "s:3: expected one viewport named 'camera01', found 2 (1, 3): give its number"},
        // Once one of the two looks elsewhere, the name is the other's again.
        NameCase{"look 1 through Camera01\nlook 3 through Camera01\nlook 3 perspective\nlook Camera01 top\n"
                 "expect view 1 top\n",
                 ""}));

// An expectation about a node that is not there fails, with the nearest names.
TEST_F(SessionNames, AnExpectationOnAnUnknownNodeSuggestsTheNearest) {
    ASSERT_EQ(Play("expect near Sphere1 45 35 15 0.1\nexpect param Nobody 0 1 0\n"), simhost::SessionExpectFailed)
        << report.Text();
    const Lines failed = {"FAILED s:1: expected node Sphere1, found no such node (did you mean Sphere01?)",
                          "FAILED s:2: expected node Nobody, found no such node"};
    Lines got;
    for (const auto& line : report.lines)
        if (line.rfind("FAILED", 0) == 0) got.push_back(line);
    EXPECT_EQ(got, failed) << report.Text();
}

// A line is shown in the report as written, its comment left out.
TEST_F(SessionNames, ReportShowsLinesWithoutTheirComments) {
    ASSERT_EQ(Play("echo \"# not a comment\"   # a comment\nselect Box01    # the box\nexpect selected Box01#1\n"),
              simhost::SessionExpectFailed)
        << report.Text();
    // A # inside a word is no comment: Box01#1 is not the selection.
    const Lines wanted = {"> echo \"# not a comment\"", "# not a comment", "> select Box01", "  selection: Box01",
                          "> expect selected Box01#1"};
    const Lines got(report.lines.begin(), report.lines.begin() + std::min(report.lines.size(), wanted.size()));
    EXPECT_EQ(got, wanted) << report.Text();
}

// The host cannot know whether a mode that is still active will take another
// click: it says what it saw, and no more.
class PickReport : public Played, protected hosttest::TestUtilityProbe {
protected:
    void SetUp() override {
        Load(host);
        if (HasFatalFailure()) return;
        host.UseDefaultScene();
    }
};

TEST_F(PickReport, SaysWhatTheHostSawOfEachClick) {
    struct Case {
        int testHit, acceptAfter;
        Lines clicks;  // the report's line after each click
    };
    const Case cases[] = {
        {TRUE, 2, {"  AcceptPick returned false: the pick mode stays active", "  pick mode ended"}},
        {TRUE, 1, {"  pick mode ended", "  (no pick mode is active: the click picks nothing)"}},
        {FALSE, 1,
         {"  TestHit found nothing to pick: the pick mode stays active",
          "  TestHit found nothing to pick: the pick mode stays active"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.testHit) + " " + std::to_string(c.acceptAfter));
        setTestHit(c.testHit);
        setAcceptAfter(c.acceptAfter);
        report.lines.clear();
        ASSERT_EQ(Play("open Test Utility\npress Pick\nclick 3 10 10\nclick 3 20 20\nclose\n"), simhost::SessionPassed)
            << report.Text();
        Lines after;
        for (std::size_t i = 0; i + 1 < report.lines.size(); ++i)
            if (report.lines[i].rfind("> click", 0) == 0) after.push_back(report.lines[i + 1]);
        EXPECT_EQ(after, c.clicks) << report.Text();
    }
}

// A move that would take the node, or a node under it, beyond what a float
// holds is refused: the session stops naming the node, and the scene stays
// as it was, with nothing to undo. Hand hangs 1e10 out along an arm scaled
// 1e20, so that its world already lies at 1e30.
struct MoveCase {
    const char* script;
    const char* stopped;  // "" when the move is taken
};

class MovesUnderParents : public Played, public ::testing::WithParamInterface<MoveCase> {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(simhost::LoadSceneText("box Arm pos 10 0 0 scale 1e20\nbox Hand parent Arm pos 1e10 0 0\n"
                                           "key Hand at 10 pos 2 0 0\n",
                                           "arm.scene", host.GetScene(), error))
            << error;
    }
    // Both nodes as the report words them, at both of Hand's keys.
    Lines Words() {
        Lines words;
        for (const char* name : {"Arm", "Hand"})
            for (TimeTick t : {0, 10}) words.push_back(simhost::DescribeNode(*host.GetScene().Find(name), t));
        return words;
    }
};

TEST_P(MovesUnderParents, AreRefusedWhereAWorldTransformWouldLeaveAFloat) {
    const MoveCase& c = GetParam();
    const Lines before = Words();
    const simhost::SessionResult result = Play(c.script);
    EXPECT_EQ(report.stopped, c.stopped) << report.Text();
    for (const auto& node : host.GetScene().Nodes())
        for (TimeTick t : {0, 5, 10})
            EXPECT_TRUE(simhost::IsFinite(node->TransformAt(t))) << node->Name() << " at " << t;
    if (*c.stopped) {
        EXPECT_EQ(result, simhost::SessionBroken);
        EXPECT_EQ(Words(), before);
        EXPECT_EQ(host.Undo(), nullptr) << "a refused move is no step";
    } else {
        EXPECT_EQ(result, simhost::SessionPassed);
        EXPECT_NE(Words(), before);
        EXPECT_NE(host.Undo(), nullptr);
        EXPECT_EQ(Words(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    WorldTransforms, MovesUnderParents,
    ::testing::Values(
        MoveCase{"move Arm scale 1e19\n", ""},
        // At time 10 Hand stands 2 out: the arm may grow there.
        MoveCase{"time 10\nmove Arm scale 1e30\n", ""},
        MoveCase{"move Arm scale 1e30\n",
                 "s:1: expected a transform that 'Arm' and the nodes under it can hold, found 'Hand' under its "
                 "parents out of range"},
        MoveCase{"move Hand pos 1e19 0 0\n",
                 "s:1: expected a transform that 'Hand' and the nodes under it can hold, found 'Hand' under its "
                 "parents out of range"},
        MoveCase{"time 10\nmove Hand scale 1e19 rot 0 0 45\n",
                 "s:2: expected a transform that 'Hand' and the nodes under it can hold, found 'Hand' under its "
                 "parents out of range"}));

}  // namespace
