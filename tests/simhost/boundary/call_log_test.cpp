#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "call_log.h"

using simhost::Call;
using simhost::CallCounters;
using simhost::CallLog;

namespace {

const char* EffectName(CallEffect effect) {
    switch (effect) {
    case CallEffect::None: return "none";
    case CallEffect::HandedOut: return "handed out";
    case CallEffect::TakenBack: return "taken back";
    }
    // Reached only by a value outside the enumeration, since the switch returns for each effect it
    // lists.
    return "?";
}

// The wording is part of the tests: later expectations compare it with whole strings, so a change
// here has to be made there too. The redraws read as viewports/everything.
std::string Text(const CallCounters& c) {
    return "acquired " + std::to_string(c.viewportsAcquired) + ", returned " + std::to_string(c.viewportsReturned) +
           ", got " + std::to_string(c.controlInterfacesGot) + ", released " +
           std::to_string(c.controlInterfacesReleased) + ", redraws " + std::to_string(c.redrawViewports) + "/" +
           std::to_string(c.redrawEverything) + ", commands " + std::to_string(c.hostCommands);
}

// The counters follow each call's effect and name; its text is never read,
// so a text that says "none" counts as its effect says.
TEST(CallLogTest, CountersFollowEffectsAndNames) {
    struct Case {
        const char* name;
        const char* arguments;
        CallEffect effect;
        int CallCounters::*counter;  // the one counter that moves, or none
    };
    const Case cases[] = {
        {"AcquireActiveViewport", "3 Perspective", CallEffect::HandedOut, &CallCounters::viewportsAcquired},
        {"ReturnViewport", "3 Perspective", CallEffect::TakenBack, &CallCounters::viewportsReturned},
        {"ReturnViewport", "3 Perspective", CallEffect::None, nullptr},
        {"SetupFloatSpinner", "dialog, 1036, 1035, min 0, max 10, value 1, scale 0.1", CallEffect::HandedOut,
         &CallCounters::controlInterfacesGot},
        {"SetupFloatSpinner", "dialog, 99, 98, min 0, max 10, value 1, scale 0.1", CallEffect::None, nullptr},
        {"GetISpinner", "1036", CallEffect::HandedOut, &CallCounters::controlInterfacesGot},
        {"GetISpinner", "none", CallEffect::HandedOut, &CallCounters::controlInterfacesGot},
        {"GetICustButton", "1204", CallEffect::None, nullptr},
        {"GetICustButton", "1204", CallEffect::HandedOut, &CallCounters::controlInterfacesGot},
        {"ReleaseISpinner", "1036", CallEffect::TakenBack, &CallCounters::controlInterfacesReleased},
        {"ReleaseICustButton", "none", CallEffect::None, nullptr},
        {"ReleaseICustButton", "1204", CallEffect::TakenBack, &CallCounters::controlInterfacesReleased},
        // Heap blocks are none of the counted kinds.
        {"HeapAllocate", "48 bytes", CallEffect::HandedOut, nullptr},
        {"HeapFree", "", CallEffect::TakenBack, nullptr},
        // Effects that do not fit the call move nothing.
        {"AcquireActiveViewport", "3 Perspective", CallEffect::TakenBack, nullptr},
        {"ReleaseISpinner", "1036", CallEffect::HandedOut, &CallCounters::controlInterfacesGot},
        {"RedrawViewports", "0, 8, none", CallEffect::None, &CallCounters::redrawViewports},
        {"RedrawEverything", "1", CallEffect::None, &CallCounters::redrawEverything},
        {"RunHostCommand", "114", CallEffect::None, &CallCounters::hostCommands},
        {"NodeTransform", "\"Box01\", 0", CallEffect::None, nullptr},
    };
    const std::vector<int CallCounters::*> all = {
        &CallCounters::viewportsAcquired, &CallCounters::viewportsReturned,   &CallCounters::controlInterfacesGot,
        &CallCounters::controlInterfacesReleased, &CallCounters::redrawViewports, &CallCounters::redrawEverything,
        &CallCounters::hostCommands};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "(" + c.arguments + "), " + EffectName(c.effect));
        CallLog log;
        log.Record(Call::ToHost, std::string_view(c.name), c.arguments, c.effect);
        for (int CallCounters::*counter : all)
            EXPECT_EQ(counter == c.counter ? 1 : 0, log.Counters().*counter) << Text(log.Counters());
        ASSERT_EQ(1u, log.Calls().size());
        EXPECT_EQ(c.effect, log.Calls()[0].effect);
        EXPECT_EQ(c.arguments, log.Calls()[0].arguments);
    }
}

// The host's calls into the plug-in balance nothing, whatever they carry.
TEST(CallLogTest, CallsIntoThePluginAreLoggedButNotCounted) {
    CallLog log;
    // TakenBack on a call named ReturnViewport would count if it went to the host; the direction
    // alone has to keep it out.
    log.Record(Call::ToPlugin, "ReturnViewport", "", CallEffect::TakenBack);
    log.Record(Call::ToPlugin, "RedrawViewports");
    log.Record(Call::ToHost, "AcquireActiveViewport", "0 Top", CallEffect::HandedOut);
    EXPECT_EQ("acquired 1, returned 0, got 0, released 0, redraws 0/0, commands 0", Text(log.Counters()));
    // Count goes by name over the logged calls and includes those into the plug-in, unlike the
    // counters.
    EXPECT_EQ(1, log.Count("ReturnViewport"));

    // Clear has to reset the counters together with the calls, or the next balance would start
    // from old numbers.
    log.Clear();
    EXPECT_TRUE(log.Calls().empty());
    EXPECT_EQ("acquired 0, returned 0, got 0, released 0, redraws 0/0, commands 0", Text(log.Counters()));
}

TEST(CallLogTest, NamesFilterAndDumpMarkCallsIntoThePlugin) {
    CallLog log;
    log.Record(Call::ToPlugin, "OnEnter");
    log.Record(Call::ToHost, "SetButtonChecked", "1");
    log.Record(Call::ToHost, "ViewMatrix", "Camera01");
    log.Record(Call::ToPlugin, "OnExit");

    EXPECT_EQ((std::vector<std::string>{"OnEnter", "SetButtonChecked", "ViewMatrix", "OnExit"}), log.Names());
    // The filter works as a set: the result follows the order of the log, not the order in which
    // the names are asked for.
    EXPECT_EQ((std::vector<std::string>{"OnEnter", "OnExit"}), log.Names({"OnExit", "OnEnter"}));
    EXPECT_EQ("-> OnEnter()\nSetButtonChecked(1)\nViewMatrix(Camera01)\n-> OnExit()\n", log.Dump());
}

// A call's line holds the whole call, whatever its arguments hold: `print
// log` shows each call as one line of the report.
TEST(CallLogTest, ACallsLineIsTheWholeCall) {
    CallLog log;
    log.Record(Call::ToHost, "MessageBoxA", "panel, \"one\ntwo\", \"\", style 0x0");
    log.Record(Call::ToPlugin, "OnExit");
    ASSERT_EQ(2u, log.Size());
    EXPECT_EQ("MessageBoxA(panel, \"one\ntwo\", \"\", style 0x0)", log.Line(0));
    EXPECT_EQ("-> OnExit()", log.Line(1));
    EXPECT_EQ(log.Line(0) + "\n" + log.Line(1) + "\n", log.Dump());
}

// A name is one call's whether a literal or a text gives it. A literal is
// known again by where it lies; any other text is read every time, so a
// buffer that holds another name by the next call gives that name.
TEST(CallLogTest, ANameIsKnownByItsTextWhateverGivesIt) {
    CallLog log;
    std::string buffer = "ViewMatrix";
    log.Record(Call::ToHost, "ViewMatrix");
    log.Record(Call::ToHost, buffer);
    buffer.replace(0, buffer.size(), "CameraNode");  // the same length, in the same place
    log.Record(Call::ToHost, buffer);
    log.Record(Call::ToHost, std::string_view(buffer.c_str()));
    log.Record(Call::ToHost, "ViewMatrix");
    EXPECT_EQ((std::vector<std::string>{"ViewMatrix", "ViewMatrix", "CameraNode", "CameraNode", "ViewMatrix"}),
              log.Names());
    EXPECT_EQ(3, log.Count("ViewMatrix"));
}

// A call's arguments are kept as values and put in words only when the log
// is read, as they were when the call was made.
TEST(CallLogTest, ArgumentsKeptAsValuesAreWordsWhenRead) {
    // Appends to out and reads two numbers without checking how many there are, so a call recorded
    // with it must supply at least two. With "Box01" and {0, 4} it yields "Box01, 0, 4".
    const simhost::CallWords nameAndNumbers = [](std::string& out, std::string_view text, const double* numbers) {
        out.append(text) += ", " + std::to_string(int(numbers[0])) + ", " + std::to_string(int(numbers[1]));
    };
    CallLog log;
    std::string name = "Box01";
    log.Record(Call::ToHost, "NodeTransform", nameAndNumbers, name, {0, 4});
    name = "Renamed";  // after the call: its record keeps what it was given
    log.Record(Call::ToHost, "SelectedNode", "2");
    ASSERT_EQ(2u, log.Size());
    EXPECT_EQ("NodeTransform", log.NameOf(0));
    EXPECT_EQ("Box01, 0, 4", log.ArgumentsOf(0));
    EXPECT_EQ("2", log.ArgumentsOf(1));
    // Reading the list here matters for what follows: the first two calls are already in words
    // when more are recorded.
    ASSERT_EQ(2u, log.Calls().size());
    EXPECT_EQ("Box01, 0, 4", log.Calls()[0].arguments);

    // Read again after more calls, the words go on from where they were.
    log.Record(Call::ToPlugin, "OnExit");
    double numbers[] = {7, 8};
    // The form that takes a pointer and a count, with an effect; the earlier call used a braced
    // list and no effect. The name is "Renamed" by now, and only this later record may show it.
    log.Record(Call::ToHost, "NodeTransform", nameAndNumbers, name, numbers, 2, CallEffect::HandedOut);
    ASSERT_EQ(4u, log.Calls().size());
    EXPECT_EQ("OnExit", log.Calls()[2].name);
    EXPECT_EQ(Call::ToPlugin, log.Calls()[2].direction);
    EXPECT_EQ("Renamed, 7, 8", log.Calls()[3].arguments);
    EXPECT_EQ(CallEffect::HandedOut, log.EffectOf(3));
    EXPECT_EQ(2, log.Count("NodeTransform"));
    EXPECT_EQ(0, log.Count("NoSuchCall"));
    EXPECT_EQ("NodeTransform(Box01, 0, 4)\nSelectedNode(2)\n-> OnExit()\nNodeTransform(Renamed, 7, 8)\n", log.Dump());

    log.Clear();
    EXPECT_EQ(0u, log.Size());
    EXPECT_TRUE(log.Calls().empty());
    // After Clear the wording has to start over at the first call; a position left from the four
    // earlier calls would skip this one.
    log.Record(Call::ToHost, "SelectedNode", "0");
    ASSERT_EQ(1u, log.Calls().size());
    EXPECT_EQ("SelectedNode(0)", log.Calls()[0].name + "(" + log.Calls()[0].arguments + ")");
}

}  // namespace

// A long session's log lets go of its calls between actions once they hold
// more than its budget: numbers stay, counters stay, new calls are read as before.
TEST(CallLogTest, LettingGoOfOldCallsKeepsTheirNumbersAndTheCounters) {
    CallLog log;
    for (int i = 0; i < 1000; ++i) log.Record(Call::ToHost, "AcquireActiveViewport", "", CallEffect::HandedOut);
    const std::size_t held = log.HeldBytes();
    ASSERT_GT(held, 0u);
    log.LetGoIfOver(held);
    EXPECT_EQ(0u, log.First()) << "at its budget the log keeps everything";
    log.LetGoIfOver(held - 1);
    EXPECT_EQ(1000u, log.First());
    EXPECT_EQ(1000u, log.Size());
    EXPECT_EQ(0u, log.HeldBytes());
    EXPECT_EQ(1000, log.Counters().viewportsAcquired);

    log.Record(Call::ToHost, "ReturnViewport", "3", CallEffect::TakenBack);
    ASSERT_EQ(1001u, log.Size());
    EXPECT_EQ("ReturnViewport", log.NameOf(1000));
    EXPECT_EQ("3", log.ArgumentsOf(1000));
    EXPECT_EQ(1, log.Count("ReturnViewport"));
    EXPECT_EQ(0, log.Count("AcquireActiveViewport")) << "counts are of the calls kept";
    ASSERT_EQ(1u, log.Calls().size());
    EXPECT_EQ("ReturnViewport", log.Calls()[0].name);
    EXPECT_EQ("(the first 1000 calls were let go of, to bound the log's memory)\nReturnViewport(3)\n", log.Dump());
    log.Clear();
    EXPECT_EQ(0u, log.First());
    EXPECT_EQ(0u, log.Size());
}
