// oculahost.exe: the stand-in scene host.

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "simhost/plugin_loader.h"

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
        "  --list          list every plug-in found and the classes it registers\n"
        "  --plugins DIR   where to look for *.dlu plug-ins (default: plugins\\ beside oculahost.exe)\n"
        "  --help          show this text\n",
        out);
}

}  // namespace

int main(int argc, char** argv) {
    std::string pluginFolder = ExeFolder() + "\\plugins";
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help")) {
            Usage(stdout);
            return 0;
        } else if (!std::strcmp(argv[i], "--list")) {
            list = true;
        } else if (!std::strcmp(argv[i], "--plugins") && i + 1 < argc) {
            pluginFolder = argv[++i];
        } else {
            std::fprintf(stderr, "oculahost: unknown argument '%s'\n", argv[i]);
            Usage(stderr);
            return 2;
        }
    }
    if (!list) {
        Usage(stderr);
        return 2;
    }
    simhost::PluginLoader loader;
    loader.LoadFolder(pluginFolder);
    std::fputs(loader.Listing().c_str(), stdout);
    return 0;
}
