// The check of the plug-in files: each loaded and unloaded again and again.

#include "validation_checker.h"

#include <cstdio>

#include "validation_checks.h"

namespace simhost::checks {

// Every plug-in file loaded and unloaded again and again; each refused one
// fails with the loader's reason.
int RunLoadCheck(const ValidationOptions& options) {
    const std::string folder = options.pluginFolder.empty() ? DefaultPluginFolder() : options.pluginFolder;
    const int rounds = 2 + 2 * options.level;
    std::vector<LoadedPlugin> first;
    std::vector<RefusedPlugin> refused;
    std::size_t memoryAfterFirst = 0;
    for (int round = 0; round < rounds; ++round) {
        Doing("loading the plug-ins, round " + std::to_string(round + 1));
        PluginLoader loader;
        loader.LoadFolder(folder);
        pluginImages.clear();
        WatchPluginImages(loader);
        if (round == 0) {
            refused = loader.Refused();
            for (const auto& plugin : loader.Loaded()) first.push_back({plugin.file, nullptr, plugin.description,
                                                                         plugin.classes});
        }
        if (round == 1) memoryAfterFirst = ResidentBytes();
    }
    const double perRoundKb =
        rounds > 2 && memoryAfterFirst ? (double(ResidentBytes()) - double(memoryAfterFirst)) / 1024.0 / (rounds - 2) : 0;
    int failed = 0;
    for (const auto& r : refused) {
        std::printf("FAIL load %s: refused: %s\n", r.file.c_str(), r.reason.c_str());
        ++failed;
    }
    for (const auto& plugin : first) {
        HMODULE still = GetModuleHandleA((folder + "\\" + plugin.file).c_str());
        int utilities = 0;
        for (const auto& c : plugin.classes)
            if (c.superClass == UtilitySuperClass) ++utilities;
        if (plugin.file == faultingPlugin) {
            std::printf("FAIL load %s: %s, caught by the system as it loaded or unloaded the plug-in\n",
                        plugin.file.c_str(), firstPluginFault.c_str());
            ++failed;
        } else if (still) {
            std::printf("FAIL load %s: still loaded after the host let it go\n", plugin.file.c_str());
            ++failed;
        } else if (options.level >= PictureLevel && perRoundKb > MemoryPerRoundLimitKb) {
            std::printf("FAIL load %s: the resident set grew by %s kB a load\n", plugin.file.c_str(),
                        Figure(perRoundKb).c_str());
            ++failed;
        } else {
            std::printf("PASS load %s: loaded and unloaded %d times, %d utilit%s, resident set %s kB a load\n",
                        plugin.file.c_str(), rounds, utilities, utilities == 1 ? "y" : "ies", Figure(perRoundKb).c_str());
        }
    }
    if (first.empty() && refused.empty()) {
        std::printf("FAIL load: no plug-ins (*.dlu) in %s\n", folder.c_str());
        ++failed;
    }
    for (const auto& plugin : first)
        for (const auto& c : plugin.classes)
            if (c.superClass == UtilitySuperClass) std::printf("utility %s\n", c.displayName.c_str());
    return failed ? 1 : 0;
}

}  // namespace simhost::checks
