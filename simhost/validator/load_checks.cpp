// The check of the plug-in files: each loaded and unloaded again and again,
// then loaded, its utilities opened and closed, and unloaded again and again.

#include "validation_checker.h"

#include <algorithm>

#include "check_record.h"
#include "validation_checks.h"
#include "value_text.h"

namespace simhost::checks {

namespace {

// Loads with the pages opened, from level 1 on: what a plug-in makes for its
// panel and keeps past its unload stays in the process, which the checks of a
// utility, with the plug-in loaded all along, never see. The first half
// lets Wine's heaps and caches settle (the first host, windows and pages of
// a process). Over the second half the private memory is judged by the median
// of its growth from one reload to the next: Wine's heap now and then takes
// or gives back a block of some megabytes at once (2.3 MB up at one reload,
// down at a later one, up again, as the process's timing goes), which a mean,
// or a median over runs of several reloads, can count as a leak, while what
// a plug-in keeps at every reload shows at every reload. The memory grows a
// page (4 kB) at a time, so the median is whole pages: a plug-in that keeps
// 36 kB a reload shows 36 kB, one that keeps 11 kB 8 or 12 kB, and the
// plug-in and the fixtures that keep nothing 0 (the odd step of a page, Wine's
// own, never the median). The limit lies between one page and two.
constexpr int ReloadsAtLevel1 = 36;
constexpr int ReloadsPerLevel = 4;
constexpr double MemoryPerReloadLimitKb = 6.0;

struct Reloads {
    int count = 0, judged = 0, openings = 0;
    double perReloadKb = 0;
    std::vector<std::size_t> memory;  // after each load
    GuiCounts left;  // what it made in the last reload and had not freed when it went
};

// The folder loaded by a host, each utility of `file` opened and closed, the
// host and its plug-ins let go, `count` times.
Reloads ReloadWithPages(const std::string& folder, const std::string& file, int count) {
    Reloads r;
    r.count = count;
    std::vector<std::size_t> memory;
    for (int reload = 0; reload < count; ++reload) {
        Doing("loading the plug-ins, opening and closing the utilities of " + file + ", unloading, round " +
              std::to_string(reload + 1));
        GuiResourceCounter counter;  // before the host: it watches the host's windows go
        {
            Host host;
            host.LoadPlugins(folder);
            pluginImages.clear();
            WatchPluginImages(host.Plugins());
            for (const auto& plugin : host.Plugins().Loaded()) {
                if (plugin.file != file) continue;
                counter.Watch(plugin.module);
                for (const auto& c : plugin.classes) {
                    if (c.superClass != UtilitySuperClass || !host.OpenUtility(c.displayName)) continue;
                    host.CloseUtility();
                    ++r.openings;
                }
            }
        }
        r.left = counter.Live();
        memory.push_back(PrivateBytes());
    }
    const std::size_t from = memory.size() / 2;
    r.judged = static_cast<int>(memory.size() - 1 - from);
    r.perReloadKb = MedianGrowthKb(memory, from);
    r.memory = std::move(memory);
    return r;
}

// What the plug-in had not freed by the time it went, in words, or "".
std::string LeftBehind(const GuiCounts& left) {
    std::string words;
    const struct {
        int count;
        const char* what;
    } kinds[] = {{left.gdiObjects, " GDI object(s)"}, {left.imageLists, " image list(s)"}, {left.windows, " window(s)"}};
    for (const auto& k : kinds)
        if (k.count) words += (words.empty() ? "" : ", ") + std::to_string(k.count) + k.what;
    return words;
}

// The plug-ins as the first of `rounds` loads found them, and the growth of
// the private memory a load over the rounds after the second.
struct LoadRounds {
    std::vector<LoadedPlugin> first;
    std::vector<RefusedPlugin> refused;
    double perRoundKb = 0;
};

LoadRounds LoadAgainAndAgain(const std::string& folder, int rounds) {
    LoadRounds loaded;
    std::size_t memoryAfterFirst = 0;
    for (int round = 0; round < rounds; ++round) {
        Doing("loading the plug-ins, round " + std::to_string(round + 1));
        PluginLoader loader;
        loader.LoadFolder(folder);
        pluginImages.clear();
        WatchPluginImages(loader);
        if (round == 0) {
            loaded.refused = loader.Refused();
            for (const auto& plugin : loader.Loaded()) loaded.first.push_back({plugin.file, nullptr, plugin.description,
                                                                                plugin.classes});
        }
        if (round == 1) memoryAfterFirst = PrivateBytes();
    }
    loaded.perRoundKb =
        rounds > 2 && memoryAfterFirst ? (double(PrivateBytes()) - double(memoryAfterFirst)) / 1024.0 / (rounds - 2) : 0;
    return loaded;
}

// The record of one plug-in file; 1 when it failed, else 0.
int JudgeLoads(const std::string& folder, const LoadedPlugin& plugin, const Reloads& r, int rounds, double perRoundKb,
               int level) {
    const std::string subject = std::string(LoadCheckName) + " " + plugin.file;
    HMODULE still = GetModuleHandleA((folder + "\\" + plugin.file).c_str());
    int utilities = 0;
    for (const auto& c : plugin.classes)
        if (c.superClass == UtilitySuperClass) ++utilities;
    if (plugin.file == faultingPlugin) {
        PrintRecord({CheckRecord::Kind::Fail, subject,
                     firstPluginFault + ", caught by the system as it loaded or unloaded the plug-in"});
        return 1;
    }
    if (still) {
        PrintRecord({CheckRecord::Kind::Fail, subject, "still loaded after the host let it go"});
        return 1;
    }
    if (level >= PictureLevel && perRoundKb > MemoryPerRoundLimitKb) {
        PrintRecord({CheckRecord::Kind::Fail, subject,
                     "the private memory grew by " + FormatFixed(perRoundKb, 1) + " kB a load"});
        return 1;
    }
    if (r.perReloadKb > MemoryPerReloadLimitKb) {
        const std::string left = LeftBehind(r.left);
        PrintRecord({CheckRecord::Kind::Fail, subject,
                     "the private memory grew by " + FormatFixed(r.perReloadKb, 1) +
                         " kB a reload (the median over the last " + std::to_string(r.judged) + " of " +
                         std::to_string(r.count) +
                         " loads with the utilities opened and closed)" +
                         (left.empty() ? "" : " (not freed as it went: " + left + ")")});
        // Where it grew, for whoever looks for the cause.
        std::string series;
        for (std::size_t kb : r.memory) series += (series.empty() ? "" : " ") + std::to_string(kb / 1024);
        PrintRecord({CheckRecord::Kind::Detail, subject, "private memory after each load, kB: " + series});
        return 1;
    }
    std::string reloadFigures;
    if (r.count)
        reloadFigures = "; " + std::to_string(r.count) + " loads with " + std::to_string(r.openings) +
                        " opening(s) and closing(s), private memory " + FormatFixed(r.perReloadKb, 1) +
                        " kB a reload (the median over the last " + std::to_string(r.judged) + ")";
    PrintRecord({CheckRecord::Kind::Pass, subject,
                 "loaded and unloaded " + std::to_string(rounds) + " times, " + std::to_string(utilities) +
                     (utilities == 1 ? " utility" : " utilities") + ", private memory " +
                     FormatFixed(perRoundKb, 1) + " kB a load" + reloadFigures});
    return 0;
}

}  // namespace

int ListUtilities(const ValidationOptions& options) {
    PluginLoader loader;
    loader.LoadFolder(options.pluginFolder.empty() ? DefaultPluginFolder() : options.pluginFolder);
    for (const auto& plugin : loader.Loaded())
        for (const auto& c : plugin.classes)
            if (c.superClass == UtilitySuperClass) PrintRecord({CheckRecord::Kind::Utility, "", c.displayName});
    // Told before the plug-ins go, should one of them crash as it goes.
    std::fflush(stdout);
    return 0;
}

// Every plug-in file loaded and unloaded again and again; each refused one
// fails with the loader's reason.
int RunLoadCheck(const ValidationOptions& options) {
    const std::string folder = options.pluginFolder.empty() ? DefaultPluginFolder() : options.pluginFolder;
    const int rounds = 2 + 2 * options.level;
    const LoadRounds loaded = LoadAgainAndAgain(folder, rounds);
    const std::vector<LoadedPlugin>& first = loaded.first;
    const int reloads = ReloadsAtLevel1 + ReloadsPerLevel * (options.level - 1);
    std::vector<Reloads> reloaded;
    for (const auto& plugin : first) {
        const bool hasUtility = std::any_of(plugin.classes.begin(), plugin.classes.end(),
                                            [](const RegisteredClass& c) { return c.superClass == UtilitySuperClass; });
        reloaded.push_back(hasUtility && plugin.file != faultingPlugin ? ReloadWithPages(folder, plugin.file, reloads)
                                                                       : Reloads{});
    }
    int failed = 0;
    for (const auto& r : loaded.refused) {
        PrintRecord({CheckRecord::Kind::Fail, "load " + r.file, "refused: " + r.reason});
        ++failed;
    }
    for (std::size_t i = 0; i < first.size(); ++i)
        failed += JudgeLoads(folder, first[i], reloaded[i], rounds, loaded.perRoundKb, options.level);
    if (first.empty() && loaded.refused.empty()) {
        PrintRecord({CheckRecord::Kind::Fail, LoadCheckName, "no plug-ins (*.dlu) in " + folder});
        ++failed;
    }
    for (const auto& plugin : first)
        for (const auto& c : plugin.classes)
            if (c.superClass == UtilitySuperClass) PrintRecord({CheckRecord::Kind::Utility, "", c.displayName});
    return failed ? 1 : 0;
}

}  // namespace simhost::checks
