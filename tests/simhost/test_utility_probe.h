#pragma once

// What the host tests read from and set in the test utility plug-in: the
// events it was told, one a line, and how its pick mode answers.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "simhost/host.h"
#include "test_utility.h"

namespace hosttest {

using Lines = std::vector<std::string>;

inline std::string Join(const Lines& lines) {
    std::string text;
    for (const auto& line : lines) text += "  " + line + "\n";
    return text;
}

struct TestUtilityProbe {
    TestUtilityEventsFn events = nullptr;
    TestUtilityClearFn clear = nullptr;
    TestUtilitySetIntFn setAcceptAfter = nullptr;
    TestUtilitySetIntFn setTestHit = nullptr;

    // Loads the test utility into the host and finds its exports.
    void Load(simhost::Host& host) {
        host.LoadPlugins("test_plugins");
        ASSERT_EQ(host.Plugins().Loaded().size(), 1u) << host.Plugins().Listing();
        HMODULE module = host.Plugins().Loaded()[0].module;
        events = reinterpret_cast<TestUtilityEventsFn>(GetProcAddress(module, "TestUtilityEvents"));
        clear = reinterpret_cast<TestUtilityClearFn>(GetProcAddress(module, "TestUtilityClearEvents"));
        setAcceptAfter = reinterpret_cast<TestUtilitySetIntFn>(GetProcAddress(module, "TestUtilitySetAcceptAfter"));
        setTestHit = reinterpret_cast<TestUtilitySetIntFn>(GetProcAddress(module, "TestUtilitySetTestHit"));
        ASSERT_TRUE(events && clear && setAcceptAfter && setTestHit);
    }

    // The lines of the page's command messages left out where only the rest matters.
    Lines Events(bool withCommands = true) const {
        Lines lines;
        std::istringstream in(events());
        for (std::string line; std::getline(in, line);)
            if (withCommands || line.rfind("WM_COMMAND", 0) != 0) lines.push_back(line);
        return lines;
    }
};

// A viewport as the test utility writes it in its events.
inline std::string ViewportText(simhost::Host& host, int i) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", static_cast<void*>(static_cast<Viewport*>(&host.ViewportAt(i))));
    return text;
}

}  // namespace hosttest
