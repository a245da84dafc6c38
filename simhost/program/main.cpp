// oculahost.exe: the stand-in scene host.

#include <windows.h>
#include <shellapi.h>
#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "command_line.h"
#include "host.h"
#include "plugin_loader.h"
#include "session.h"
#include "session_output.h"
#include "text.h"
#include "validator.h"
#include "value_text.h"
#include "hostsdk/plugin.h"
#include "window.h"

#ifndef OCULAHOST_VERSION
#define OCULAHOST_VERSION "unknown"
#endif

namespace {

// What reports and FILE:LINE messages call a script read from standard input.
const char* const standardInputName = "<stdin>";

// The arguments as they were written, in UTF-8: main's are in the ANSI code
// page, which has no "中" and turns "è" into a byte that is no UTF-8.
std::vector<std::string> Arguments() {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 0; wide && i < count; ++i) arguments.push_back(simhost::Utf8Text(wide[i]));
    LocalFree(wide);
    return arguments;
}

// Under Wine's null graphics driver windows are made but never shown, and the
// screen still reports a size: only the driver setting tells.
bool CanShowWindows() {
    char driver[64] = {0};
    DWORD size = sizeof driver;
    if (RegGetValueA(HKEY_CURRENT_USER, "Software\\Wine\\Drivers", "Graphics", RRF_RT_REG_SZ, nullptr, driver,
                     &size) != ERROR_SUCCESS)
        return true;
    return lstrcmpiA(driver, "null") != 0;
}

// "file version 3.1.0.0, product version 3.1.0.0" from a module's version
// block, or "" when it has none.
std::string VersionBlockText(HMODULE module) {
    const std::wstring path = simhost::WidePath(simhost::ModulePath(module));
    if (path.empty()) return "";
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (!size) return "";
    std::string block(size, '\0');
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!GetFileVersionInfoW(path.c_str(), 0, size, &block[0]) ||
        !VerQueryValueW(&block[0], L"\\", reinterpret_cast<void**>(&info), &length) || length < sizeof *info)
        return "";
    const auto four = [](DWORD high, DWORD low) {
        return std::to_string(HIWORD(high)) + "." + std::to_string(LOWORD(high)) + "." + std::to_string(HIWORD(low)) +
               "." + std::to_string(LOWORD(low));
    };
    return "file version " + four(info->dwFileVersionMS, info->dwFileVersionLS) + ", product version " +
           four(info->dwProductVersionMS, info->dwProductVersionLS);
}

int PrintVersions(const std::string& pluginFolder) {
    std::printf("oculahost %s, taking plug-ins of version %s\n", OCULAHOST_VERSION,
                simhost::FormatHex(HostLibraryVersion).c_str());
    simhost::PluginLoader loader;
    loader.LoadFolder(pluginFolder);
    for (const auto& plugin : loader.Loaded()) {
        const auto libVersion = reinterpret_cast<LibVersionFn>(GetProcAddress(plugin.module, "LibVersion"));
        const std::string block = VersionBlockText(plugin.module);
        std::printf("plug-in %s: LibVersion %s%s\n", plugin.file.c_str(), simhost::FormatHex(libVersion()).c_str(),
                    block.empty() ? ", no version block" : (", " + block).c_str());
    }
    for (const auto& refused : loader.Refused())
        std::printf("refused %s: %s\n", refused.file.c_str(), refused.reason.c_str());
    if (loader.Loaded().empty() && loader.Refused().empty()) std::printf("no plug-ins found\n");
    return 0;
}

// A plug-in refused, or none at all, is a fault worth a script's notice.
int List(const std::string& pluginFolder) {
    simhost::PluginLoader loader;
    loader.LoadFolder(pluginFolder);
    std::fputs(loader.Listing().c_str(), stdout);
    return loader.Loaded().empty() || !loader.Refused().empty() ? 1 : 0;
}

bool ReadStandardInput(std::string& text) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;) text.append(buffer, n);
    return !std::ferror(stdin);
}

bool ReadSessionScript(const std::string& path, std::vector<simhost::ScriptLine>& lines, std::string& error) {
    if (path != "-") return simhost::ReadScript(path, lines, error);
    std::string text;
    if (!ReadStandardInput(text)) {
        error = std::string(standardInputName) + ": cannot read the script";
        return false;
    }
    return simhost::ParseScript(text, standardInputName, lines, error);
}

bool HasUtility(simhost::Host& host, const std::string& name) {
    for (const auto& plugin : host.Plugins().Loaded())
        for (const auto& c : plugin.classes)
            if (c.superClass == UtilitySuperClass && c.displayName == name) return true;
    return false;
}

// Loads the plug-ins and the scene, saying what it found. False (the error
// written) when the scene file cannot be read.
bool Prepare(simhost::Host& host, const simhost::CommandLine& options, const std::string& scriptName,
             simhost::SessionOutput& output) {
    host.LoadPlugins(options.pluginFolder);
    output.Started(scriptName, host.Plugins());
    if (options.scenePath.empty()) {
        host.UseDefaultScene();
        output.SceneReady("the built-in default", int(host.GetScene().Nodes().size()));
        return true;
    }
    std::string error;
    if (!host.LoadScene(options.scenePath, error)) {
        output.CouldNotStart(error);
        return false;
    }
    output.SceneReady(options.scenePath, int(host.GetScene().Nodes().size()));
    return true;
}

int Play(const simhost::CommandLine& options) {
    const std::unique_ptr<simhost::SessionOutput> output =
        simhost::MakeSessionOutput(options.report, stdout, stderr);
    const std::string scriptName = options.scriptPath == "-" ? standardInputName : options.scriptPath;
    std::vector<simhost::ScriptLine> lines;
    std::string error;
    if (!options.scriptPath.empty() && !ReadSessionScript(options.scriptPath, lines, error)) {
        output->CouldNotStart(error);
        return simhost::SessionBroken;
    }
    simhost::Host host;
    // A person answers the boxes that the window shows.
    if (options.window) host.Modal().SetAnswering(false);
    if (!Prepare(host, options, scriptName, *output)) return simhost::SessionBroken;
    if (!options.window) {
        simhost::Session session(host, *output);
        return session.Play(scriptName, lines);
    }

    simhost::HostWindow window(host, simhost::SceneLineFor(options.scenePath, options.recordPath));
    if (!options.recordPath.empty() && !window.RecordTo(options.recordPath, error)) {
        output->CouldNotStart(error);
        return simhost::SessionBroken;
    }
    window.Show();
    int result = simhost::SessionPassed;
    if (!options.scriptPath.empty()) {
        // The script's lines are the session's first: recorded with the person's.
        simhost::SessionTee tee;
        tee.Add(output.get());
        tee.Add(&window.Recorder());
        simhost::Session session(host, tee);
        result = session.Play(scriptName, lines);
        if (result == simhost::SessionBroken) return result;
    }
    std::string utility = "Oculaport";
    if (!host.OpenedUtility() && !HasUtility(host, utility)) {
        std::printf("no utility \"Oculaport\" among the plug-ins: the panel stays empty\n");
        utility.clear();
    }
    window.TellTo(stdout);
    window.Start(utility);
    host.InvalidateViewports();
    std::printf("window open: close it to end\n");
    std::fflush(stdout);
    window.Run(stdout);
    return result;
}

// A plug-in that crashes the host must not take the report's last lines
// with it: they are written before the system ends the process.
LONG WINAPI FlushBeforeTheEnd(EXCEPTION_POINTERS*) {
    std::fflush(stdout);
    std::fflush(stderr);
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

int main() {
    // Plain line ends, whatever reads the report or writes the script.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
    simhost::CommandLine options;
    std::string error;
    const std::vector<std::string> arguments = Arguments();
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    if (!simhost::ParseCommandLine(int(argv.size()), argv.data(), options, error)) {
        std::fprintf(stderr, "oculahost: %s\n%s\n", error.c_str(), simhost::UsageHint());
        return simhost::SessionBroken;
    }
    if (options.help) {
        std::fputs((simhost::CommandLineHelp() + "\n").c_str(), stdout);
        std::fputs(simhost::SessionHelp(), stdout);
        std::fputs(simhost::ValidationHelp(), stdout);
        return 0;
    }
    if (options.validate) return simhost::RunValidation(options.validation);
    if (options.pluginFolder.empty()) options.pluginFolder = simhost::ModuleFolder() + "\\plugins";
    if (options.version) return PrintVersions(options.pluginFolder);
    if (options.list) return List(options.pluginFolder);
    if (options.window && !CanShowWindows()) {
        std::fputs("oculahost: --window needs a display; run it with OCULAPORT_WINE_GRAPHICS=x11 (see README)\n", stderr);
        return simhost::SessionBroken;
    }
    // The report is written a buffer at a time (a write a line costs seconds
    // under Wine for a long report to a character device); a person at the
    // window sees each line as it comes.
    static char reportBuffer[1 << 16];
    if (options.window)
        std::setvbuf(stdout, nullptr, _IONBF, 0);
    else
        std::setvbuf(stdout, reportBuffer, _IOFBF, sizeof reportBuffer);
    SetUnhandledExceptionFilter(FlushBeforeTheEnd);
    return Play(options);
}
