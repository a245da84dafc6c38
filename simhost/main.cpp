// oculahost.exe: the stand-in scene host.

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "simhost/host.h"
#include "simhost/plugin_loader.h"
#include "simhost/session.h"
#include "simhost/window.h"

namespace {

// Gives the folder without its last separator, so callers add their own: "C:\sim\oculahost.exe"
// gives "C:\sim", to which main appends "\plugins". A path with no separator at all gives ".", the
// current folder.
std::string ExeFolder() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path, n);
    const auto slash = s.find_last_of("\\/");
    return slash == std::string::npos ? "." : s.substr(0, slash);
}

// INVALID_FILE_ATTRIBUTES has all its bits set, the directory bit among them, so it must be ruled
// out first or a missing path would pass as a folder.
bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Under Wine's null graphics driver windows are made but never shown, and the
// screen still reports a size: only the driver setting tells.
bool CanShowWindows() {
    char driver[64] = {0};
    DWORD size = sizeof driver;
    // A failed read counts as able to show windows. That is the usual case on Windows itself,
    // where this key does not exist, and under Wine when no driver was set.
    if (RegGetValueA(HKEY_CURRENT_USER, "Software\\Wine\\Drivers", "Graphics", RRF_RT_REG_SZ, nullptr, driver,
                     &size) != ERROR_SUCCESS)
        return true;
    return lstrcmpiA(driver, "null") != 0;
}

// The caller picks the stream: stdout when the text was asked for with --help, stderr when it
// follows a bad command line, so that it stays out of a captured report.
void Usage(FILE* out) {
    std::fputs(
        "usage: oculahost [--plugins DIR] --list\n"
        "       oculahost [--plugins DIR] [--scene FILE] --script FILE\n"
        "       oculahost [--plugins DIR] [--scene FILE] [--script FILE] --window\n"
        "  --list          list every plug-in found and the classes it registers\n"
        "  --script FILE   play a session script and print a report of what happened\n"
        "  --scene FILE    the scene to start the session on (default: the built-in scene)\n"
        "  --plugins DIR   where to look for *.dlu plug-ins (default: plugins\\ beside oculahost.exe)\n"
        "  --window        show the host's window, for a person to try the plug-in by hand: the four\n"
        "                  viewports, the Utilities list and the command panel with the open utility\n"
        "                  (\"Oculaport\" unless the script opened another), and a status line. A script\n"
        "                  given too is played first. A left click makes a viewport active and picks,\n"
        "                  in a pick mode, or else selects the node whose wireframe passes nearest\n"
        "                  (Ctrl+click adds or removes); a right click makes a viewport active and\n"
        "                  ends a pick mode, and on a view's label opens its menu of views and\n"
        "                  cameras; the wheel and the middle button zoom and pan a standard view;\n"
        "                  keys 1 to 4 make a viewport active. What each action does is printed in\n"
        "                  the session report's words. Message boxes wait for the person; links are\n"
        "                  printed, not opened. Needs a display: under Wine, OCULAPORT_WINE_GRAPHICS=x11\n"
        "                  (xvfb-run gives one where there is none).\n"
        "  --help          show this text\n"
        "Exit code: 0 when all went well, 1 when an expectation of the script failed,\n"
        "2 for a bad argument, script or scene file.\n\n",
        out);
    std::fputs(simhost::SessionHelp(), out);
}

// An empty scenePath means the built-in scene, and an empty scriptPath means that no script is
// read or played.
struct Options {
    std::string pluginFolder, scenePath, scriptPath;
    bool window = false;
};

// Loads the plug-ins and the scene, saying what it found. False (the error
// written) when the scene file cannot be read.
bool Prepare(simhost::Host& host, const Options& options) {
    host.LoadPlugins(options.pluginFolder);
    if (!options.scriptPath.empty())
        std::printf("oculahost session %s\n", options.scriptPath.c_str());
    else
        std::printf("oculahost window\n");
    for (const auto& plugin : host.Plugins().Loaded())
        std::printf("plug-in %s: %s\n", plugin.file.c_str(), plugin.description.c_str());
    // A refused plug-in is only reported. The return value depends on the scene alone, so a
    // session can start with fewer plug-ins than the folder holds.
    for (const auto& refused : host.Plugins().Refused())
        std::printf("refused %s: %s\n", refused.file.c_str(), refused.reason.c_str());
    if (options.scenePath.empty()) {
        host.UseDefaultScene();
        std::printf("scene: the built-in default, %d node(s)\n", int(host.GetScene().Nodes().size()));
    } else {
        std::string error;
        if (!host.LoadScene(options.scenePath, error)) {
            std::fprintf(stderr, "oculahost: %s\n", error.c_str());
            return false;
        }
        std::printf("scene: %s, %d node(s)\n", options.scenePath.c_str(), int(host.GetScene().Nodes().size()));
    }
    // When stdout goes to a file or pipe it is buffered, so these lines are pushed out before the
    // session starts to write to stdout and stderr.
    std::fflush(stdout);
    return true;
}

// Reads the whole script before it makes the host, so an unreadable script ends the run before any
// plug-in is loaded. The value returned becomes the exit code of the process.
int Play(const Options& options) {
    std::vector<simhost::ScriptLine> lines;
    std::string error;
    if (!options.scriptPath.empty() && !simhost::ReadScript(options.scriptPath, lines, error)) {
        std::fprintf(stderr, "oculahost: %s\n", error.c_str());
        return simhost::SessionBroken;
    }
    simhost::Host host;
    // A person answers the boxes that the window shows.
    if (options.window) host.Modal().SetAnswering(false);
    // The answering of boxes is set before this call, so that it already holds while the plug-ins
    // load.
    if (!Prepare(host, options)) return simhost::SessionBroken;
    if (!options.window) {
        simhost::Session session(host, stdout, stderr);
        return session.Play(options.scriptPath, lines);
    }

    // Declared after the host it refers to, so it is destroyed before the host on every way out.
    simhost::HostWindow window(host);
    window.Show();
    int result = simhost::SessionPassed;
    if (!options.scriptPath.empty()) {
        simhost::Session session(host, stdout, stderr);
        result = session.Play(options.scriptPath, lines);
        // Only a broken session ends the run here. After a failed expectation the window still
        // opens for use, and the failure is returned once it closes.
        if (result == simhost::SessionBroken) return result;
    }
    // The default utility is tried only when the script left none open. If it cannot be opened,
    // the run goes on with an empty panel.
    if (!host.OpenedUtility() && !host.OpenUtility("Oculaport"))
        std::printf("no utility \"Oculaport\" among the plug-ins: the panel stays empty\n");
    host.InvalidateViewports();
    std::printf("window open: close it to end\n");
    std::fflush(stdout);
    // The result was settled before this loop, so nothing done by hand in the window changes the
    // exit code.
    window.Run(stdout);
    return result;
}

}  // namespace

// Reads all the arguments first, then checks how they combine, then runs one mode: the listing, or
// a session with or without a window. Errors found here return 2 before any plug-in is loaded.
int main(int argc, char** argv) {
    // Plain line ends, whatever reads the report.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    Options options;
    // Set before the arguments are read, so that --plugins replaces it.
    options.pluginFolder = ExeFolder() + "\\plugins";
    bool list = false, pluginsNamed = false, scriptNamed = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool takesValue = argument == "--plugins" || argument == "--script" || argument == "--scene";
        // Keeps every argv[++i] below within the array: for "oculahost --script", argc is 2 and i
        // is 1, so 1 + 1 >= 2 stops here. The next word is taken as the value whatever it looks
        // like, so "--script --window" names a script called "--window".
        if (takesValue && i + 1 >= argc) {
            std::fprintf(stderr, "oculahost: %s needs a %s\n", argv[i], argument == "--plugins" ? "DIR" : "FILE");
            return 2;
        }
        // Acts as soon as it is met: "--help --bogus" shows the help and returns 0, while "--bogus
        // --help" stops at the unknown word and returns 2.
        if (argument == "--help") {
            Usage(stdout);
            return 0;
        } else if (argument == "--list") {
            list = true;
        } else if (argument == "--window") {
            options.window = true;
        } else if (argument == "--plugins") {
            options.pluginFolder = argv[++i];
            pluginsNamed = true;
        } else if (argument == "--script") {
            options.scriptPath = argv[++i];
            scriptNamed = true;
        } else if (argument == "--scene") {
            options.scenePath = argv[++i];
        } else {
            std::fprintf(stderr, "oculahost: unknown argument '%s'\n", argv[i]);
            Usage(stderr);
            return 2;
        }
    }
    if (list && (scriptNamed || options.window)) {
        std::fputs("oculahost: choose one of --list, --script and --window (only --script goes with --window)\n",
                   stderr);
        return 2;
    }
    // Only a folder named by the user is checked here. The default one may be absent without this
    // error.
    if (pluginsNamed && !IsFolder(options.pluginFolder)) {
        std::fprintf(stderr, "oculahost: no plug-ins folder %s\n", options.pluginFolder.c_str());
        return 2;
    }
    // Listing needs the loader alone, with no host or scene. The plug-ins stay loaded until the
    // text is written and are unloaded as the loader leaves this block.
    if (list) {
        simhost::PluginLoader loader;
        loader.LoadFolder(options.pluginFolder);
        std::fputs(loader.Listing().c_str(), stdout);
        return 0;
    }
    // --scene and --plugins choose no mode by themselves, so a command line with only these gets
    // the usage text.
    if (!scriptNamed && !options.window) {
        Usage(stderr);
        return 2;
    }
    // Asked only for --window, so scripts still play where no window can be shown.
    if (options.window && !CanShowWindows()) {
        std::fputs("oculahost: --window needs a display; run it with OCULAPORT_WINE_GRAPHICS=x11 (see README)\n", stderr);
        return 2;
    }
    return Play(options);
}
