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

namespace {

std::string ExeFolder() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path, n);
    const auto slash = s.find_last_of("\\/");
    return slash == std::string::npos ? "." : s.substr(0, slash);
}

void Usage(FILE* out) {
    std::fputs(
        "usage: oculahost [--plugins DIR] --list\n"
        "       oculahost [--plugins DIR] [--scene FILE] --script FILE\n"
        "  --list          list every plug-in found and the classes it registers\n"
        "  --script FILE   play a session script and print a report of what happened\n"
        "  --scene FILE    the scene to start the session on (default: the built-in scene)\n"
        "  --plugins DIR   where to look for *.dlu plug-ins (default: plugins\\ beside oculahost.exe)\n"
        "  --help          show this text\n"
        "Exit code: 0 when all went well, 1 when an expectation of the script failed,\n"
        "2 for a bad argument, script or scene file.\n\n",
        out);
    std::fputs(simhost::SessionHelp(), out);
}

int PlaySession(const std::string& pluginFolder, const std::string& scenePath, const std::string& scriptPath) {
    std::vector<simhost::ScriptLine> lines;
    std::string error;
    if (!simhost::ReadScript(scriptPath, lines, error)) {
        std::fprintf(stderr, "oculahost: %s\n", error.c_str());
        return simhost::SessionBroken;
    }
    simhost::Host host;
    host.LoadPlugins(pluginFolder);
    std::printf("oculahost session %s\n", scriptPath.c_str());
    for (const auto& plugin : host.Plugins().Loaded())
        std::printf("plug-in %s: %s\n", plugin.file.c_str(), plugin.description.c_str());
    for (const auto& refused : host.Plugins().Refused())
        std::printf("refused %s: %s\n", refused.file.c_str(), refused.reason.c_str());
    if (scenePath.empty()) {
        host.UseDefaultScene();
        std::printf("scene: the built-in default, %d node(s)\n", int(host.GetScene().Nodes().size()));
    } else {
        if (!host.LoadScene(scenePath, error)) {
            std::fprintf(stderr, "oculahost: %s\n", error.c_str());
            return simhost::SessionBroken;
        }
        std::printf("scene: %s, %d node(s)\n", scenePath.c_str(), int(host.GetScene().Nodes().size()));
    }
    std::fflush(stdout);
    simhost::Session session(host, stdout, stderr);
    return session.Play(scriptPath, lines);
}

}  // namespace

int main(int argc, char** argv) {
    // Plain line ends, whatever reads the report.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    std::string pluginFolder = ExeFolder() + "\\plugins";
    std::string scriptPath, scenePath;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help")) {
            Usage(stdout);
            return 0;
        } else if (!std::strcmp(argv[i], "--list")) {
            list = true;
        } else if (!std::strcmp(argv[i], "--plugins") && i + 1 < argc) {
            pluginFolder = argv[++i];
        } else if (!std::strcmp(argv[i], "--script") && i + 1 < argc) {
            scriptPath = argv[++i];
        } else if (!std::strcmp(argv[i], "--scene") && i + 1 < argc) {
            scenePath = argv[++i];
        } else {
            std::fprintf(stderr, "oculahost: unknown argument '%s'\n", argv[i]);
            Usage(stderr);
            return 2;
        }
    }
    if (list) {
        simhost::PluginLoader loader;
        loader.LoadFolder(pluginFolder);
        std::fputs(loader.Listing().c_str(), stdout);
        return 0;
    }
    if (scriptPath.empty()) {
        Usage(stderr);
        return 2;
    }
    return PlaySession(pluginFolder, scenePath, scriptPath);
}
