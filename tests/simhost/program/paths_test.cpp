// Files named as a person writes them: device names refused through a
// session's lines and through oculahost's command line, each with its
// message, names that only look like devices taken, and a command line in
// UTF-16 read as the UTF-8 that reports name files in.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "host.h"
#include "session.h"
#include "text.h"

namespace {

// Where the cases' files are made, beside the test.
const char* const Work = "paths_work";
const char* const Scene = "box Box01 length 20 width 40 height 30 pos 0 0 0\nsphere Ball radius 12 pos 50 0 10\n";

// A folder of files named like devices but none, and the scene, script
// and plug-ins folder that carry a name in UTF-8.
class Paths : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        CreateDirectoryA(Work, nullptr);
        for (const char* name : {"auxiliary.scene", "COM10", "nul1.scene", "sc\xC3\xA8ne-\xE4\xB8\xAD.scene"})
            ASSERT_TRUE(simhost::WriteWholeFile(std::string(Work) + "\\" + name, Scene)) << name;
        for (const char* name : {"con_1.session", "sessi\xC3\xB3n-\xE4\xB8\xAD.session"})
            ASSERT_TRUE(simhost::WriteWholeFile(std::string(Work) + "\\" + name, "print scene\n")) << name;
        CreateDirectoryW(L"paths_work\\pl\u00fcgins-\u4e2d", nullptr);
        ASSERT_TRUE(CopyFileW(L"test_plugins\\test_utility.dlu", L"paths_work\\pl\u00fcgins-\u4e2d\\t\u00ebst-\u4e2d.dlu",
                              FALSE));
    }
};

// A session's report where it stopped, and the lines it said.
class StopSink : public simhost::SessionSink {
public:
    void LineBegins(const simhost::ScriptLine&) override {}
    void Say(const std::string& text) override { said += text + "\n"; }
    void ExpectationFailed(const std::string&, const std::string&, const std::string&) override {}
    void Stopped(const std::string& message) override { stopped = message; }
    void Ended(const std::string&, const std::vector<std::string>&) override {}
    std::string said, stopped;
};

struct SessionLineCase {
    const char* line;
    const char* stopped;  // "" when the line runs
    const char* said = nullptr;  // what the line's report says then
};

// Played in process as a script of one line in paths_work\, whose file names
// are taken from there.
std::string PlayLine(const std::string& text, StopSink& sink) {
    simhost::Host host;
    host.UseDefaultScene();
    std::vector<simhost::ScriptLine> lines;
    std::string error;
    if (!simhost::ParseScript(text + "\n", std::string(Work) + "\\s.session", lines, error)) return error;
    simhost::Session session(host, sink);
    session.Play(std::string(Work) + "\\s.session", lines);
    return sink.stopped;
}

#define AT "paths_work\\s.session:1: "

TEST_F(Paths, ASessionLineRefusesADeviceAndTakesWhatOnlyLooksLikeOne) {
    const SessionLineCase cases[] = {
        {"scene AUX", AT "cannot load the scene: paths_work\\AUX: names the device AUX, not a file"},
        {"scene aux.txt", AT "cannot load the scene: paths_work\\aux.txt: names the device AUX, not a file"},
        {"scene NUL", AT "cannot load the scene: paths_work\\NUL: names the device NUL, not a file"},
        {"scene \"sub\\\\Con.scene\"",
         AT "cannot load the scene: paths_work\\sub\\Con.scene: names the device CON, not a file"},
        {"scene \"lpt\xC2\xB9.scene\"",
         AT "cannot load the scene: paths_work\\lpt\xC2\xB9.scene: names the device LPT\xC2\xB9, not a file"},
        {"scene conin$", AT "cannot load the scene: paths_work\\conin$: names the device CONIN$, not a file"},
        {"scene \"\\\\\\\\.\\\\COM1\"", AT "cannot load the scene: \\\\.\\COM1: is a device path, not a file"},
        {"scene \"Z:\\\\dev\\\\null\"",
         AT "cannot load the scene: Z:\\dev\\null: is not a file on disk (a device or a pipe)"},
        {"save picture AUX.png", AT "paths_work\\AUX.png: names the device AUX, not a file"},
        {"save picture NUL.png", AT "paths_work\\NUL.png: names the device NUL, not a file"},
        {"save picture \"com9 .png\"", AT "paths_work\\com9 .png: names the device COM9, not a file"},
        {"scene auxiliary.scene", "", "  scene of 2 node(s)\n"},
        {"scene COM10", "", "  scene of 2 node(s)\n"},
        {"scene nul1.scene", "", "  scene of 2 node(s)\n"},
        {"save picture con_1.png", "", "  picture saved to paths_work\\con_1.png\n"},
        {"save picture COM10.png", "", "  picture saved to paths_work\\COM10.png\n"},
    };
    DeleteFileA("paths_work\\con_1.png");
    for (const SessionLineCase& c : cases) {
        StopSink sink;
        EXPECT_EQ(c.stopped, PlayLine(c.line, sink)) << c.line << "\n" << sink.said;
        if (c.said) {
            EXPECT_EQ(c.said, sink.said.substr(0, std::string(c.said).size())) << c.line;
        }
    }
    std::string png;
    EXPECT_TRUE(simhost::ReadWholeFile("paths_work\\con_1.png", png));
    EXPECT_EQ("\x89PNG", png.substr(0, 4)) << "the picture is in the file";
}

// oculahost.exe beside the test, started with a UTF-16 command line.
struct Finished {
    DWORD exit = DWORD(-1);
    std::string out, err;
};

std::string ReadAll(HANDLE pipe) {
    std::string text;
    char buffer[4096];
    for (DWORD got; ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0;) text.append(buffer, got);
    return text;
}

Finished Start(const std::wstring& arguments) {
    wchar_t exe[MAX_PATH];
    std::wstring folder(exe, GetModuleFileNameW(nullptr, exe, MAX_PATH));
    folder = folder.substr(0, folder.find_last_of(L"\\/") + 1);
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    // Each stream to a file of its own: a pipe would fill while the other waits.
    const std::wstring outName = L"paths_work\\run.out", errName = L"paths_work\\run.err";
    HANDLE out = CreateFileW(outName.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    HANDLE err = CreateFileW(errName.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = out;
    start.hStdError = err;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    std::wstring command = L"\"" + folder + L"oculahost.exe\" " + arguments;
    PROCESS_INFORMATION process{};
    Finished run;
    if (CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &run.exit);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(out);
    CloseHandle(err);
    for (auto [name, text] : {std::pair{&outName, &run.out}, std::pair{&errName, &run.err}}) {
        HANDLE file = CreateFileW(name->c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        *text = ReadAll(file);
        CloseHandle(file);
    }
    return run;
}

struct CommandLineCase {
    const wchar_t* arguments;
    DWORD exit;
    const char* errors;  // what standard error begins with, "" for nothing
    const char* shown;   // what standard output shows, or none
};

// A bad argument: its line, then the usage hint.
#define BAD(line) "oculahost: " line "\nusage: oculahost ["
#define SCRIPT L" --script paths_work\\con_1.session"

TEST_F(Paths, TheCommandLineRefusesADeviceAndReadsItsNamesAsWritten) {
    const CommandLineCase cases[] = {
        {L"--scene NUL" SCRIPT, 2, BAD("--scene NUL: names the device NUL, not a file"), nullptr},
        {L"--script aux.txt", 2, BAD("--script aux.txt: names the device AUX, not a file"), nullptr},
        {L"--script paths_work\\NUL", 2, BAD("--script paths_work\\NUL: names the device NUL, not a file"), nullptr},
        {L"--scene \"paths_work\\COM\u00b9.scene\"" SCRIPT, 2,
         BAD("--scene paths_work\\COM\xC2\xB9.scene: names the device COM\xC2\xB9, not a file"), nullptr},
        {L"--scene \\\\.\\COM1" SCRIPT, 2, BAD("--scene \\\\.\\COM1: is a device path, not a file"), nullptr},
        {L"--window --record Prn.session", 2, BAD("--record Prn.session: names the device PRN, not a file"), nullptr},
        // A device under a name that is none: found when it opens.
        {L"--scene Z:\\dev\\null" SCRIPT, 2, "oculahost: Z:\\dev\\null: is not a file on disk (a device or a pipe)\n",
         nullptr},
        {L"--scene paths_work\\auxiliary.scene" SCRIPT, 0, "", "scene: paths_work\\auxiliary.scene, 2 node(s)"},
        {L"--scene paths_work\\COM10" SCRIPT, 0, "", "scene: paths_work\\COM10, 2 node(s)"},
        {L"--scene \"paths_work\\sc\u00e8ne-\u4e2d.scene\"" SCRIPT, 0, "",
         "scene: paths_work\\sc\xC3\xA8ne-\xE4\xB8\xAD.scene, 2 node(s)"},
        {L"--script \"paths_work\\sessi\u00f3n-\u4e2d.session\"", 0, "",
         "oculahost session paths_work\\sessi\xC3\xB3n-\xE4\xB8\xAD.session\n"},
        {L"--plugins \"paths_work\\pl\u00fcgins-\u4e2d\" --list", 0, "",
         "plug-in t\xC3\xABst-\xE4\xB8\xAD.dlu: Test utility for the host\n"},
        {L"--validate --level 1 --plugins \"paths_work\\pl\u00fcgins-\u4e2d\"", 0, "",
         "PASS load t\xC3\xABst-\xE4\xB8\xAD.dlu"},
        {L"--scene \"paths_work\\nowhere-\u00e8-\u4e2d.scene\"" SCRIPT, 2,
         "oculahost: paths_work\\nowhere-\xC3\xA8-\xE4\xB8\xAD.scene: cannot be read\n", nullptr},
    };
    for (const CommandLineCase& c : cases) {
        const Finished run = Start(c.arguments);
        const std::string shown = simhost::Utf8Text(c.arguments);
        EXPECT_EQ(c.exit, run.exit) << shown << "\n" << run.out << run.err;
        if (*c.errors)
            EXPECT_EQ(c.errors, run.err.substr(0, std::string(c.errors).size())) << shown;
        else
            EXPECT_EQ("", run.err) << shown;
        if (c.shown) {
            EXPECT_NE(std::string::npos, run.out.find(c.shown)) << shown << "\n" << run.out;
        }
    }
}

}  // namespace
