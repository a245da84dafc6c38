#pragma once

// What the window's tests share: the test utility open in a host with the
// built-in scene and its window, whose panes take clicks as the mouse gives
// them; and a look for words in what the window said.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "base_window.h"
#include "canvas.h"
#include "owners.h"
#include "host.h"
#include "render.h"
#include "session_output.h"
#include "window.h"
#include "window_text.h"
#include "test_utility_probe.h"

namespace windowtest {

using simhost::Host;
using simhost::HostWindow;
using namespace hosttest;
using support::Canvas;
using support::Capture;

class WindowTest : public ::testing::Test, protected TestUtilityProbe {
protected:
    void SetUp() override {
        Load(host);
        if (HasFatalFailure()) return;
        host.UseDefaultScene();
        ASSERT_TRUE(host.OpenUtility("Test Utility"));
        clear();
        setAcceptAfter(2);
    }

    Lines Events() const { return TestUtilityProbe::Events(false); }
    std::string Vp(int i) { return ViewportText(host, i); }
    void Click(int pane, int x, int y) {
        SendMessageA(window.Pane(pane), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageA(window.Pane(pane), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }

    Host host;
    HostWindow window{host};
};

inline bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace windowtest
