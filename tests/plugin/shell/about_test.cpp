// The about box and the two web links, through the panel's buttons in the
// stand-in host, which answers the modal box and records the links.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "links.h"
#include "resource.h"
#include "host.h"
#include "shown_picture.h"

namespace {

// Presses the panel's buttons in a simulated host and checks what the host recorded: the modal
// dialogs, the opened links and the logged calls. Each test gets its own host with the plug-ins
// loaded and the utility open. The about box is modal, so the probes reach it through a CBT hook
// on the test's thread, set just before the press and removed right after. Hook and window
// procedures take no context pointer, so the probes keep their findings in static members that the
// test reads once the press has returned. The last test looks at the link addresses alone.
class AboutAndLinks : public ::testing::Test {
protected:
    void SetUp() override {
        host.LoadPlugins("plugins");
        ASSERT_TRUE(host.OpenUtility("Oculaport")) << host.Plugins().Listing();
        // Loading and opening write to the log as well; clearing it makes the counts in the tests
        // cover only their own presses.
        host.Log().Clear();
    }
    simhost::Host host;
};

TEST_F(AboutAndLinks, AboutButtonShowsTheBoxCentredOverTheMainWindowUntilItIsClosed) {
    ASSERT_TRUE(host.PressControl(IDC_ABOUT_BUTTON));
    ASSERT_EQ(1u, host.Modal().Dialogs().size()) << host.Log().Dump();
    const simhost::DialogRecord& box = host.Modal().Dialogs()[0];
    EXPECT_EQ(IDD_ABOUT, box.templateId);
    EXPECT_EQ(host.MainWindowHandle(), box.owner);
    EXPECT_EQ("About Oculaport", box.caption);
    EXPECT_TRUE(box.shown);
    EXPECT_TRUE(box.centredOverOwner);
    EXPECT_EQ("WM_CLOSE", simhost::ClosedByWords(box));
    EXPECT_EQ(1, box.result);
    EXPECT_EQ(1, host.Log().Count("CenterWindow")) << host.Log().Dump();
    EXPECT_EQ(1, host.Log().Count("MainWindow")) << "the owner comes from the core interface";
    EXPECT_NE(nullptr, host.PanelPage()) << "the panel goes on after the box";
}

// Watches the about box from the inside: presses Enter and Escape and sends
// OK and Cancel before the host's own close, and notes what the box receives.
struct AboutBoxProbe {
    static HHOOK hook;
    // The first about box seen, which also marks that the probe has done its work.
    static HWND box;
    static WNDPROC original;
    static std::vector<std::string> received;

    // Only notes the message and passes everything on to the original procedure, so the box
    // behaves as it would unwatched.
    static LRESULT CALLBACK Watch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_COMMAND) received.push_back("command " + std::to_string(LOWORD(wParam)));
        if (message == WM_CLOSE) received.push_back("close");
        return CallWindowProcA(original, window, message, wParam, lParam);
    }

    // Runs before the host's hook, so its messages queue ahead of the host's WM_CLOSE.
    static LRESULT CALLBACK Cbt(int code, WPARAM wParam, LPARAM lParam) {
        HWND window = reinterpret_cast<HWND>(wParam);
        char className[16] = {0};
        // "#32770" is the system's class for dialogs, and the WS_CHILD test leaves out dialogs
        // embedded in another window. Without the !box test a second activation would store Watch
        // as its own original, and each message would then call it without end.
        if (code == HCBT_ACTIVATE && !box && GetClassNameA(window, className, sizeof className) &&
            lstrcmpA(className, "#32770") == 0 && !(GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD)) {
            box = window;
            original = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Watch)));
            // Posted, not sent, so they wait until the box runs its message loop. That loop turns
            // Enter into command 1, IDOK, and Escape into command 2, IDCANCEL; the two WM_COMMAND
            // messages below add the same pair once more.
            PostMessageA(window, WM_KEYDOWN, VK_RETURN, 0);
            PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
            PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }
        // The host closes the box from a hook of its own, so the chain must go on or the modal
        // loop would have nothing to end it.
        return CallNextHookEx(hook, code, wParam, lParam);
    }
};
HHOOK AboutBoxProbe::hook = nullptr;
HWND AboutBoxProbe::box = nullptr;
WNDPROC AboutBoxProbe::original = nullptr;
std::vector<std::string> AboutBoxProbe::received;

TEST_F(AboutAndLinks, EnterEscapeOkAndCancelLeaveTheAboutBoxOpen) {
    AboutBoxProbe::hook = SetWindowsHookExA(WH_CBT, &AboutBoxProbe::Cbt, nullptr, GetCurrentThreadId());
    ASSERT_NE(nullptr, AboutBoxProbe::hook);
    host.PressControl(IDC_ABOUT_BUTTON);
    UnhookWindowsHookEx(AboutBoxProbe::hook);

    ASSERT_NE(nullptr, AboutBoxProbe::box) << "the box was shown";
    // A box ended by any of the first four would never have seen the close.
    const std::vector<std::string> want = {"command 1", "command 2", "command 1", "command 2", "close"};
    EXPECT_EQ(want, AboutBoxProbe::received);
    ASSERT_EQ(1u, host.Modal().Dialogs().size());
    EXPECT_EQ(1, host.Modal().Dialogs()[0].result);
    EXPECT_EQ("WM_CLOSE", simhost::ClosedByWords(host.Modal().Dialogs()[0]));
}

// Notes the bitmap the about box's picture control loaded from the template.
struct LogoProbe {
    static HHOOK hook;
    static HBITMAP logo;

    static LRESULT CALLBACK Cbt(int code, WPARAM wParam, LPARAM lParam) {
        HWND window = reinterpret_cast<HWND>(wParam);
        // Only a window with the logo control is of interest, which singles out the about box.
        // STM_GETIMAGE lends the handle without passing on its ownership, so the probe does not
        // delete it.
        if (code == HCBT_ACTIVATE && GetDlgItem(window, IDC_LOGO))
            logo = reinterpret_cast<HBITMAP>(SendDlgItemMessageA(window, IDC_LOGO, STM_GETIMAGE, IMAGE_BITMAP, 0));
        return CallNextHookEx(hook, code, wParam, lParam);
    }
};
HHOOK LogoProbe::hook = nullptr;
HBITMAP LogoProbe::logo = nullptr;

// Wine leaves a template's picture behind when its control goes, Windows
// frees it; the box takes it back and frees it itself, on both.
TEST_F(AboutAndLinks, EveryAboutBoxFreesTheLogoBitmapItsTemplateLoaded) {
    for (int showing = 1; showing <= 3; ++showing) {
        SCOPED_TRACE("showing " + std::to_string(showing));
        // Cleared each time, so a showing without a logo fails instead of being judged by the
        // handle of the one before.
        LogoProbe::logo = nullptr;
        LogoProbe::hook = SetWindowsHookExA(WH_CBT, &LogoProbe::Cbt, nullptr, GetCurrentThreadId());
        ASSERT_NE(nullptr, LogoProbe::hook);
        host.PressControl(IDC_ABOUT_BUTTON);
        UnhookWindowsHookEx(LogoProbe::hook);

        ASSERT_NE(nullptr, LogoProbe::logo) << "the box showed its logo";
        // The host's records add up over the showings, so their number equals the count of
        // showings so far.
        ASSERT_EQ(size_t(showing), host.Modal().Dialogs().size());
        // GetObjectType gives 0 for a handle that no longer names a GDI object, which is how a
        // freed bitmap is told from one left behind.
        EXPECT_EQ(0u, GetObjectType(LogoProbe::logo)) << "the logo of showing " << showing << " is left behind";
    }
}

// Looks at the about box as it first shows: its logo's frame and its text.
struct ShownProbe {
    static HHOOK hook;
    static std::string logo, text;

    static BOOL CALLBACK Text(HWND child, LPARAM) {
        char className[16] = {0};
        GetClassNameA(child, className, sizeof className);
        if (lstrcmpiA(className, "Static") == 0 && (GetWindowLongPtrA(child, GWL_STYLE) & SS_TYPEMASK) == SS_LEFT)
            text = support::TextFits(child);
        return TRUE;
    }
    static LRESULT CALLBACK Cbt(int code, WPARAM wParam, LPARAM lParam) {
        HWND window = reinterpret_cast<HWND>(wParam);
        if (code == HCBT_ACTIVATE && GetDlgItem(window, IDC_LOGO)) {
            logo = support::PictureFrame(GetDlgItem(window, IDC_LOGO));
            text = "no text";
            EnumChildWindows(window, &Text, 0);
        }
        return CallNextHookEx(hook, code, wParam, lParam);
    }
};
HHOOK ShownProbe::hook = nullptr;
// Not empty from the start, so the test also fails if the hook never meets the box.
std::string ShownProbe::logo = "not shown", ShownProbe::text = "not shown";

// The logo's window is its bitmap's size, framed by a client edge that covers
// its outer pixels; the credits, wrapped at the text's width, fit its box.
TEST_F(AboutAndLinks, AboutBoxFramesItsLogoInAClientEdgeAndShowsAllItsText) {
    ShownProbe::hook = SetWindowsHookExA(WH_CBT, &ShownProbe::Cbt, nullptr, GetCurrentThreadId());
    ASSERT_NE(nullptr, ShownProbe::hook);
    host.PressControl(IDC_ABOUT_BUTTON);
    UnhookWindowsHookEx(ShownProbe::hook);
    EXPECT_EQ("bitmap 142 x 76, window 142 x 76, client 138 x 72, client edge", ShownProbe::logo);
    EXPECT_EQ("", ShownProbe::text);
}

struct LinkCase {
    int control;
    const char* url;
};

TEST_F(AboutAndLinks, HelpAndBannerEachOpenTheirPageOncePerPress) {
    const LinkCase cases[] = {{IDC_HELP_BUTTON, HelpPageUrl}, {IDC_BANNER, BannerPageUrl}};
    for (const LinkCase& c : cases) {
        SCOPED_TRACE("control " + std::to_string(c.control));
        // Starts each control with no records, so the number of links equals the number of
        // presses.
        host.Modal().Clear();
        for (int press = 1; press <= 2; ++press) {
            ASSERT_TRUE(host.PressControl(c.control));
            ASSERT_EQ(size_t(press), host.Modal().Links().size()) << host.Log().Dump();
            const simhost::LinkRecord& link = host.Modal().Links().back();
            EXPECT_EQ("open", link.verb);
            EXPECT_EQ(c.url, link.url);
            EXPECT_EQ(SW_SHOWNORMAL, link.show);
        }
        // A link button must not bring up a modal box on the way.
        EXPECT_TRUE(host.Modal().Dialogs().empty());
    }
}

TEST(Links, BothPagesLiveUnderTheReservedExampleDomain) {
    for (std::string url : {HelpPageUrl, BannerPageUrl}) {
        SCOPED_TRACE(url);
        EXPECT_EQ(0u, url.rfind("https://", 0));
        // The host name runs from behind the 8 characters of the scheme to the next slash: a slash
        // at index 20 gives 20 - 8 = 12 characters. Without a slash the length is huge and substr
        // stops at the end of the string.
        std::string hostName = url.substr(8, url.find('/', 8) - 8);
        // Requires something in front of the 8 characters of ".example", and keeps the subtraction
        // below from wrapping around on a shorter name.
        ASSERT_GT(hostName.size(), 8u);
        EXPECT_EQ(".example", hostName.substr(hostName.size() - 8));
    }
    EXPECT_NE(std::string(HelpPageUrl), std::string(BannerPageUrl));
}

}  // namespace
