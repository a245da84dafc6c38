// A session played by hand in the window, recorded as its lines, plays
// again headless to the same report and the same scene; and the lines a
// recording keeps, and where it names its scene.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "canvas.h"
#include "control_owners.h"
#include "hostside.h"
#include "host.h"
#include "report.h"
#include "session.h"
#include "session_output.h"
#include "session_recorder.h"
#include "text.h"
#include "window.h"
#include "window_text.h"

namespace {

using simhost::Host;
using simhost::HostWindow;
using support::Capture;

constexpr int PickButton = 1204, SizeField = 1037, SizeSpinner = 1038;

// oculahost.exe beside the test plays the script; its exit code, and what
// it printed in `report`.
DWORD PlayScript(const std::string& script, std::string& report) {
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    std::string folder = exe;
    folder = folder.substr(0, folder.find_last_of("\\/") + 1);
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const std::string out = "hand_played.report";
    HANDLE file = CreateFileA(out.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return DWORD(-1);
    STARTUPINFOA start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = file;
    start.hStdError = file;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    std::string command = "\"" + folder + "oculahost.exe\" --script " + script;
    PROCESS_INFORMATION process{};
    DWORD exit = DWORD(-1);
    if (CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &exit);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(file);
    simhost::ReadWholeFile(out, report);
    DeleteFileA(out.c_str());
    return exit;
}

// The report from its second action on: the first is the line that loads
// the scene, which a window does before it shows.
std::string FromTheSecondAction(const std::string& report) {
    const std::size_t first = report.find("> ");
    const std::size_t second = first == std::string::npos ? first : report.find("\n> ", first);
    return second == std::string::npos ? std::string() : report.substr(second + 1);
}

// A walk-through as a person makes it, through the window's message loop.
class HandPlayed : public ::testing::Test {
protected:
    void SetUp() override {
        host.LoadPlugins("plugins");
        host.UseDefaultScene();
        window.TellTo(report.file);
        window.Start("Oculaport");
    }
    void Post(HWND to, UINT message, WPARAM wParam, LPARAM lParam) {
        PostMessageA(to, message, wParam, lParam);
        window.PumpWaiting();
    }
    void Click(HWND to, POINT at) {
        PostMessageA(to, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        Post(to, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
    POINT Pixel(int view, const Point3& world) {
        ScreenPoint at{};
        float depth = 0;
        EXPECT_TRUE(host.ViewportAt(view).Project(world, 0, at, depth));
        return {at.x, at.y};
    }
    void LookThrough(int view, int camera) {
        window.PaneObject(view).MakeViewMenu();  // the cameras of the menu, by command
        Post(window.Pane(view), WM_COMMAND, MAKEWPARAM(simhost::ViewMenuFirstCamera + camera, 0), 0);
    }
    void Key(WPARAM key, bool control = false) {
        BYTE keys[256] = {0};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = control ? 0x80 : 0;
        SetKeyboardState(keys);
        Post(GetFocus(), WM_KEYDOWN, key, 0);
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
    }
    HWND Field() { return GetWindow(GetDlgItem(host.PanelPage(), SizeField), GW_CHILD); }
    void TypeIntoSize(const char* text) {
        Click(Field(), {2, 2});
        for (const char* c = text; *c; ++c) Post(Field(), WM_CHAR, WPARAM(*c), 0);
    }
    float SizeValue() {
        Host::QuietLibrary quiet(host);
        simhost::unique_spinner spinner(GetISpinner(GetDlgItem(host.PanelPage(), SizeSpinner)));
        return spinner ? spinner->SpinnerValue() : -1.0f;
    }

    Host host;
    HostWindow window{host};
    Capture report;
};

TEST_F(HandPlayed, AWalkThroughPlaysAgainToTheSameReportAndScene) {
    LookThrough(1, 0);
    LookThrough(2, 1);
    const Point3 apex(0, -10, 30);
    Click(window.Pane(0), Pixel(0, apex));  // selects the pyramid by its wires
    ASSERT_EQ(host.GetScene().Selection().size(), 1u);
    TypeIntoSize("8");
    Key(VK_TAB);
    EXPECT_EQ(SizeValue(), 8.0f) << "Tab takes the typed value";
    Click(GetDlgItem(host.PanelPage(), PickButton), {3, 3});
    Click(window.Pane(1), Pixel(1, apex));
    Click(window.Pane(2), Pixel(2, apex));
    simhost::SimNode* marker = host.GetScene().Find("Sphere02");
    ASSERT_NE(marker, nullptr) << report.Text();
    EXPECT_FLOAT_EQ(marker->Object()->Innermost()->Params().Float(0, 0), 8.0f) << "the marker has the typed size";
    SetWindowPos(host.MainWindowHandle(), nullptr, 0, 0, 1000, 720, SWP_NOMOVE | SWP_NOZORDER);
    window.PumpWaiting();
    POINT screen = {120, 80};
    ClientToScreen(window.Pane(0), &screen);
    Post(window.Pane(0), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
    SendMessageA(window.Pane(0), WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(100, 100));
    for (int x : {110, 125, 140}) SendMessageA(window.Pane(0), WM_MOUSEMOVE, MK_MBUTTON, MAKELPARAM(x, 90));
    SendMessageA(window.Pane(0), WM_MBUTTONUP, 0, MAKELPARAM(140, 90));
    Key('Z', true);
    EXPECT_EQ(host.GetScene().Find("Sphere02"), nullptr) << "Ctrl+Z took the marker back";
    const std::vector<std::string> recorded = window.Recorded();
    const std::string byHand = report.Text();
    std::string scene;
    for (const std::string& line : simhost::DescribeScene(host)) scene += "  " + line + "\n";

    // Played again as a person would: oculahost --script, a process of its own.
    std::string script;
    for (const std::string& line : recorded) script += line + "\n";
    script += "print scene\n";
    const std::string path = "hand_played.session";
    ASSERT_TRUE(simhost::WriteWholeFile(path, script));
    std::string replayed;
    ASSERT_EQ(PlayScript(path, replayed), 0) << replayed;
    EXPECT_EQ(FromTheSecondAction(replayed), byHand + "> print scene\n" + scene + "session ended: every expectation held\n")
        << "the script:\n" << script;
    DeleteFileA(path.c_str());
}

// A click away, like Tab, takes what was typed; Escape puts the value back.
TEST_F(HandPlayed, AFieldTakesItsValueWhenAClickGoesElsewhere) {
    struct Case {
        const char* typed;
        bool escape;
        float value;
        const char* line;  // the line recorded last
    };
    const Case cases[] = {{"12", false, 12.0f, "spinner 1038 12"},
                          {"7", true, 12.0f, "spinner 1038 12"},
                          {"abc", false, 12.0f, "type 1038 abc"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TypeIntoSize(c.typed);
        if (c.escape) Post(Field(), WM_KEYDOWN, VK_ESCAPE, 0);
        Click(window.Pane(3), {5, 5});
        EXPECT_EQ(SizeValue(), c.value);
        EXPECT_EQ(simhost::WindowText(Field()), "12.000") << "the field shows the value in use";
        std::string last;
        for (const std::string& line : window.Recorded())
            if (line.rfind("spinner ", 0) == 0 || line.rfind("type ", 0) == 0) last = line;
        EXPECT_EQ(last, c.line);
    }
}

TEST(SceneLine, NamesTheSceneBesideTheRecordingFromItsFolder) {
    EXPECT_EQ(simhost::SceneLineFor("", "C:\\work\\a.session"), "scene default");
    EXPECT_EQ(simhost::SceneLineFor("C:\\work\\scenes\\big one.scene", "C:\\work\\a.session"),
              "scene \"scenes\\\\big one.scene\"");
    EXPECT_EQ(simhost::SceneLineFor("D:\\elsewhere\\x.scene", "C:\\work\\a.session"), "scene \"D:\\\\elsewhere\\\\x.scene\"");
    // Folders compared as Windows compares names: in any case, past ASCII too.
    EXPECT_EQ(simhost::SceneLineFor("C:\\\xC3\x89t\xC3\xA9\\sc\xC3\xA8ne.scene", "c:\\\xC3\xA9T\xC3\x89\\a.session"),
              "scene sc\xC3\xA8ne.scene");
}

// Recorded only into a file on disk: a device's name is refused, as play
// refuses it, and nothing is written to the device.
TEST(Recording, RefusesADevicesName) {
    struct Case {
        const char* name;
        const char* why;
    };
    const Case cases[] = {{"NUL.session", "names the device NUL, not a file"},
                          {"work\\aux.session", "names the device AUX, not a file"},
                          {"\\\\.\\COM1", "is a device path, not a file"},
                          {"Z:\\dev\\null", "is not a file on disk (a device or a pipe)"}};
    simhost::SessionRecorder recorder("scene default");
    for (const Case& c : cases) {
        std::string asPlayed, saved;
        EXPECT_FALSE(recorder.WriteAsPlayed(c.name, asPlayed)) << c.name;
        EXPECT_EQ(std::string(c.name) + ": " + c.why, asPlayed);
        EXPECT_FALSE(recorder.Save(c.name, saved)) << c.name;
        EXPECT_EQ(std::string(c.name) + ": " + c.why, saved);
    }
}

}  // namespace
