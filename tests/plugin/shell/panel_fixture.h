#pragma once

// What the panel's tests share: the utility opened in a fresh in-process host,
// through the real oculaport.dlu, and the page's controls and dialog procedure
// read and called without a trace in the call log.

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "hostsdk/controls.h"
#include "hostside.h"
#include "links.h"
#include "resource.h"
#include "faults.h"
#include "gui_resources.h"
#include "host.h"
#include "call_lines.h"
#include "sequence.h"
#include "shown_picture.h"

namespace paneltest {

using simhost::Call;
using simhost::SimNode;
using support::CallLines;
using support::SameSequence;

struct SpinnerState {
    bool enabled = false;
    float value = 0.0f, minimum = 0.0f, maximum = 0.0f, scale = 0.0f;
};

// The host opens the utility in a fresh in-process host; the plug-in is loaded
// anew for every test, so its statics start as at load.
class Panel : public ::testing::Test {
protected:
    void SetUp() override { host.LoadPlugins("plugins"); }

    void Open() {
        ASSERT_TRUE(host.OpenUtility("Oculaport")) << host.Plugins().Listing();
        ASSERT_NE(nullptr, host.PanelPage()) << host.Log().Dump();
    }
    HWND Page() { return host.PanelPage(); }

    SimNode* Node(const std::string& name) {
        simhost::SimObject* box = host.GetScene().MakeObject(GeometrySuperClass, BoxClassKey);
        box->Params().Put(0, 0, 20.0f);
        box->Params().Put(1, 0, 10.0f);
        box->Params().Put(2, 0, 30.0f);
        return host.GetScene().MakeNode(box, name);
    }

    std::string Label() {
        char text[256] = {0};
        GetDlgItemTextA(Page(), IDC_SELECTION_LABEL, text, sizeof text);
        return text;
    }

    // Read without a trace in the call log.
    SpinnerState Spinner(int id) {
        SpinnerState state;
        size_t before = host.Log().Calls().size();
        ISpinnerControl* spinner = GetISpinner(GetDlgItem(Page(), id));
        if (!spinner) return state;
        state.enabled = spinner->IsSpinnerEnabled() != 0;
        state.value = spinner->SpinnerValue();
        state.minimum = spinner->SpinnerMinimum();
        state.maximum = spinner->SpinnerMaximum();
        state.scale = spinner->SpinnerScale();
        ReleaseISpinner(spinner);
        Forget(before);
        return state;
    }

    struct ButtonState {
        bool checked = false;
        int kind = -1;
        HIMAGELIST images = nullptr;
        std::string tooltip;
    };
    ButtonState Button(int id) {
        ButtonState state;
        size_t before = host.Log().Calls().size();
        ICustButton* button = GetICustButton(GetDlgItem(Page(), id));
        if (!button) return state;
        state.checked = button->IsButtonChecked() != 0;
        state.kind = button->ButtonKind();
        state.images = button->ButtonImages();
        state.tooltip = button->ButtonTooltip() ? button->ButtonTooltip() : "(off)";
        ReleaseICustButton(button);
        Forget(before);
        return state;
    }

    // The test's own reads are not the plug-in's calls.
    void Forget(size_t keep) {
        std::vector<Call> calls(host.Log().Calls().begin(), host.Log().Calls().begin() + keep);
        host.Log().Clear();
        for (Call& c : calls) host.Log().Record(c.direction, c.name, c.arguments, c.effect);
    }

    // The page's dialog procedure called as the dialog manager calls it, to
    // see its own result.
    INT_PTR Deliver(UINT message, WPARAM wParam, LPARAM lParam = 0) {
        auto proc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(Page(), DWLP_DLGPROC));
        return CallWindowProcA(proc, Page(), message, wParam, lParam);
    }
    INT_PTR Command(int id, int code) {
        HWND control = GetDlgItem(Page(), id);
        return Deliver(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
    }

    simhost::Host host;
};

}  // namespace paneltest
