#include <gtest/gtest.h>

#include <string>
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
    return "?";
}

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
        log.Record(Call::ToHost, c.name, c.arguments, c.effect);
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
    log.Record(Call::ToPlugin, "ReturnViewport", "", CallEffect::TakenBack);
    log.Record(Call::ToPlugin, "RedrawViewports");
    log.Record(Call::ToHost, "AcquireActiveViewport", "0 Top", CallEffect::HandedOut);
    EXPECT_EQ("acquired 1, returned 0, got 0, released 0, redraws 0/0, commands 0", Text(log.Counters()));
    EXPECT_EQ(1, log.Count("ReturnViewport"));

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
    EXPECT_EQ((std::vector<std::string>{"OnEnter", "OnExit"}), log.Names({"OnExit", "OnEnter"}));
    EXPECT_EQ("-> OnEnter()\nSetButtonChecked(1)\nViewMatrix(Camera01)\n-> OnExit()\n", log.Dump());
}

}  // namespace
