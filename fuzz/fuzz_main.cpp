// oculaport_fuzz: random scenes and session scripts over the whole session
// language, played in process (in child processes, in batches, so that a
// crash is caught and named by its seed) and through oculahost.exe itself.
//
//   oculaport_fuzz [--cases N] [--process-cases M] [--seed S] [--jobs J] [--batch B] [--out DIR]
//       run S plays the cases of seeds S*1000000 on: runs of other seeds share no case
//   oculaport_fuzz --seeds S,S,... [--process-seeds S,S,...] [--keep] [--out DIR]   those cases, here;
//       --keep keeps the folders of whole-process cases that found nothing too
//   oculaport_fuzz --replay S [--out DIR]     one case in process, its files kept in DIR\seed-S
//   oculaport_fuzz --play DIR                 the case.scene and case.session of DIR, as they are now, in process
//   oculaport_fuzz --self-test                the fuzzer's checks on cases whose answer is known
//   oculaport_fuzz --child FROM COUNT --out DIR   (what the run starts: a batch, one line a case)
//
// Exit code 0 when nothing was found, 1 when something was, 2 when it could not run.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_case.h"
#include "fuzz_json.h"
#include "fuzz_play.h"
#include "fuzz_process.h"
#include "fuzz_selftest.h"
#include "fuzz_whole.h"
#include "text.h"

namespace {

using fuzz::Finding;

struct Options {
    std::uint64_t cases = 5000, processCases = 300, seed = 1;
    int jobs = 4, batch = 100;
    std::string out = "..\\fuzz";
    std::string play;
    std::vector<std::uint64_t> seeds, processSeeds;
    bool child = false, replay = false, verbose = false, selfTest = false, keep = false;
    std::uint64_t from = 0, count = 0;
};

std::vector<std::uint64_t> SeedList(const std::string& text) {
    std::vector<std::uint64_t> seeds;
    std::istringstream in(text);
    for (std::string seed; std::getline(in, seed, ',');)
        if (!seed.empty()) seeds.push_back(std::strtoull(seed.c_str(), nullptr, 10));
    return seeds;
}

bool ReadOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--cases" && value(v)) o.cases = std::strtoull(v.c_str(), nullptr, 10);
        else if (a == "--process-cases" && value(v)) o.processCases = std::strtoull(v.c_str(), nullptr, 10);
        else if (a == "--seed" && value(v)) o.seed = std::strtoull(v.c_str(), nullptr, 10);
        else if (a == "--jobs" && value(v)) o.jobs = std::max(1, std::atoi(v.c_str()));
        else if (a == "--batch" && value(v)) o.batch = std::max(1, std::atoi(v.c_str()));
        else if (a == "--out" && value(o.out)) {}
        else if (a == "--play" && value(o.play)) {}
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--self-test") o.selfTest = true;
        else if (a == "--keep") o.keep = true;
        else if (a == "--seeds" && value(v)) o.seeds = SeedList(v);
        else if (a == "--process-seeds" && value(v)) o.processSeeds = SeedList(v);
        else if (a == "--replay" && value(v)) { o.replay = true; o.from = std::strtoull(v.c_str(), nullptr, 10); }
        else if (a == "--child" && i + 2 < argc) {
            o.child = true;
            o.from = std::strtoull(argv[++i], nullptr, 10);
            o.count = std::strtoull(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr, "oculaport_fuzz: unknown or incomplete argument '%s'\n", a.c_str());
            return false;
        }
    }
    return true;
}

// The first case of a run: each run's seed a million cases of its own.
constexpr std::uint64_t CasesARun = 1000000;
std::uint64_t FirstCase(const Options& o) { return o.seed * CasesARun; }

std::string Plugins() { return fuzz::ProgramFolder() + "\\plugins"; }
std::string SeedFolder(const std::string& out, const char* prefix, std::uint64_t seed) {
    return out + "\\" + prefix + std::to_string(seed);
}

// A finding of a run, with where its reproducer lies.
struct Found {
    std::string kind;  // "in-process" or a whole-process kind
    std::uint64_t seed;
    Finding finding;
    std::string reproducer;
};

// Findings and figures of a run; the findings told once each, the rest counted.
struct Tally {
    std::map<std::string, std::uint64_t> counts;  // "in-process cases", "deep scenes", ...
    std::vector<Found> found;
};

// The lines a child prints: "case SEED ACTIONS UNDONE FLAGS" and "finding SEED KIND DETAIL".
void PrintCase(std::uint64_t seed, const fuzz::Case& c, const fuzz::PlayResult& r) {
    std::printf("case %llu %d %d %s%s%s%s%s%d\n", static_cast<unsigned long long>(seed), r.actions, r.undone,
                c.defaultScene ? "d" : "f", c.deep ? "D" : "", c.broken ? "B" : "", r.sceneRefused ? "S" : "",
                r.scriptRefused ? "R" : "", int(c.flavour));
    for (const Finding& f : r.findings)
        std::printf("finding %llu %s %s\n", static_cast<unsigned long long>(seed), f.kind.c_str(), f.detail.c_str());
    std::fflush(stdout);
}

int RunChild(const Options& o) {
    const fuzz::PanelNames panel = fuzz::ReadPanelNames(Plugins());
    const std::string folder = fuzz::FullPath(o.out);
    CreateDirectoryA(folder.c_str(), nullptr);
    for (std::uint64_t seed = o.from; seed < o.from + o.count; ++seed) {
        const fuzz::Case c = fuzz::MakeCase(seed, panel);
        if (!fuzz::WriteCase(c, folder)) return 2;
        PrintCase(seed, c, fuzz::PlayInProcess(c, folder, Plugins()));
    }
    std::printf("batch done\n");
    return 0;
}

// Reads a child's lines into the tally; the seeds it finished.
std::vector<std::uint64_t> TakeChildLines(const std::string& out, Tally& tally, std::vector<Found>& findings) {
    std::vector<std::uint64_t> done;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string what;
        unsigned long long seed = 0;
        words >> what >> seed;
        if (what == "case") {
            int actions = 0, undone = 0;
            std::string flags;
            words >> actions >> undone >> flags;
            done.push_back(seed);
            ++tally.counts["in-process cases"];
            tally.counts["in-process actions played"] += std::uint64_t(actions);
            tally.counts["in-process steps undone and redone"] += std::uint64_t(undone);
            if (flags.find('d') != std::string::npos) ++tally.counts["  on the built-in scene"];
            if (flags.find('D') != std::string::npos) ++tally.counts["  with a chain of parents 500 to 3000 deep"];
            if (flags.find('S') != std::string::npos) ++tally.counts["  whose scene file was refused"];
            if (flags.find('R') != std::string::npos) ++tally.counts["  whose script was refused before it ran"];
            const std::size_t digit = flags.find_first_of("0123456789");
            if (digit != std::string::npos)
                ++tally.counts[std::string("  ") + fuzz::FlavourName(fuzz::Flavour(flags[digit] - '0'))];
        } else if (what == "finding") {
            std::string kind, detail;
            words >> kind;
            std::getline(words, detail);
            findings.push_back({"in-process", seed, {kind, detail.empty() ? "" : detail.substr(1)}, ""});
        }
    }
    return done;
}

std::string ChildCommand(std::uint64_t from, std::uint64_t count, const std::string& folder) {
    return fuzz::Argument(fuzz::ProgramFolder() + "\\oculaport_fuzz.exe") + " --child " + std::to_string(from) + " " +
           std::to_string(count) + " --out " + fuzz::Argument(folder);
}

std::string ExitText(const fuzz::Ran& ran) {
    if (!ran.started) return "could not start";
    if (ran.timedOut) return "still running after its time limit";
    char code[32];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(ran.exitCode));
    return std::string("exit code ") + code;
}

void RunInProcessCases(const Options& o, const std::string& out, const fuzz::PanelNames& panel, Tally& tally) {
    std::vector<fuzz::Launch> launches;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> batches;
    const std::uint64_t first = FirstCase(o);
    for (std::uint64_t from = first; from < first + o.cases; from += std::uint64_t(o.batch)) {
        const std::uint64_t count = std::min<std::uint64_t>(std::uint64_t(o.batch), first + o.cases - from);
        const std::string folder = out + "\\batch" + std::to_string(from);
        CreateDirectoryA(folder.c_str(), nullptr);
        // A case takes well under a second; a batch past this has hung.
        launches.push_back({ChildCommand(from, count, folder), "", folder, DWORD(60000 + 3000 * count)});
        batches.push_back({from, count});
    }
    // Batches run `jobs` at a time, each in a folder of its own.
    const std::vector<fuzz::Ran> ran = fuzz::RunAll(launches, o.jobs);
    std::vector<Found> findings;
    for (std::size_t b = 0; b < batches.size(); ++b) {
        const std::vector<std::uint64_t> done = TakeChildLines(ran[b].out, tally, findings);
        const bool whole = ran[b].started && !ran[b].timedOut && ran[b].exitCode == 0;
        if (whole) continue;
        // A batch that crashed or hung: each seed it did not finish again, alone, to name the one.
        ++tally.counts["batches that crashed or hung, re-run seed by seed"];
        for (std::uint64_t seed = batches[b].first; seed < batches[b].first + batches[b].second; ++seed) {
            bool finished = false;
            for (std::uint64_t d : done) finished = finished || d == seed;
            if (finished) continue;
            const std::string folder = launches[b].folder;
            const fuzz::Ran alone = fuzz::RunAll({{ChildCommand(seed, 1, folder), "", folder, 60000}}, 1)[0];
            TakeChildLines(alone.out, tally, findings);
            if (alone.started && !alone.timedOut && alone.exitCode == 0) continue;
            findings.push_back({"in-process", seed,
                                {alone.timedOut ? "hang" : "crash",
                                 ExitText(alone) + "; standard error: " +
                                     simhost::EscapeControls(alone.err.substr(0, 300))},
                                ""});
        }
    }
    // The batches' folders held only the case being played.
    for (const fuzz::Launch& launch : launches) fuzz::RemoveFolder(launch.folder);
    for (Found& f : findings) {
        f.reproducer = SeedFolder(out, "seed-", f.seed);
        fuzz::WriteCase(fuzz::MakeCase(f.seed, panel), f.reproducer);
        tally.found.push_back(f);
    }
}

void RunWholeCases(const std::vector<std::uint64_t>& seeds, int jobs, bool keep, const std::string& out,
                   const fuzz::PanelNames& panel, Tally& tally) {
    const std::string host = fuzz::ProgramFolder() + "\\oculahost.exe";
    std::vector<fuzz::WholeCase> cases;
    std::vector<fuzz::Launch> launches;
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        cases.push_back(fuzz::MakeWholeCase(seeds[i], panel, Plugins()));
        const std::string folder = SeedFolder(out, "process-", seeds[i]);
        fuzz::WriteWholeCase(cases.back(), folder);
        launches.push_back(fuzz::LaunchOf(cases.back(), host, folder));
    }
    const std::vector<fuzz::Ran> ran = fuzz::RunAll(launches, jobs);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ++tally.counts[std::string("whole-process cases: ") + fuzz::WholeKindName(cases[i].kind)];
        const std::vector<Finding> findings = fuzz::CheckWhole(cases[i], ran[i]);
        if (findings.empty()) {
            if (!keep) fuzz::RemoveFolder(launches[i].folder);  // nothing to keep
            continue;
        }
        for (const Finding& f : findings)
            tally.found.push_back({fuzz::WholeKindName(cases[i].kind), cases[i].seed, f,
                                   launches[i].folder + ": " + fuzz::CommandText(cases[i])});
    }
}

// Every finding, one a line, into the run's folder: the report tells only the first few of a kind.
void WriteFindings(const Tally& tally, const std::string& out) {
    std::FILE* file = std::fopen((out + "\\findings.txt").c_str(), "wb");
    if (!file) return;
    for (const Found& f : tally.found)
        std::fprintf(file, "%s (%s), seed %llu: %s\n  reproducer: %s\n", f.finding.kind.c_str(), f.kind.c_str(),
                     (unsigned long long)f.seed, fuzz::Printable(f.finding.detail).c_str(),
                     fuzz::Printable(f.reproducer).c_str());
    std::fclose(file);
}

int Report(const Tally& tally, double seconds) {
    std::printf("oculaport_fuzz: %.1f s\n", seconds);
    for (const auto& [what, count] : tally.counts) std::printf("  %-60s %llu\n", what.c_str(), (unsigned long long)count);
    if (tally.found.empty()) {
        std::printf("no faults found\n");
        return 0;
    }
    // Each kind of finding told in full the first few times, then counted.
    std::map<std::string, int> told;
    for (const Found& f : tally.found) {
        const std::string key = f.kind + " " + f.finding.kind;
        if (++told[key] > 5) continue;
        std::printf("FAULT %s (%s), seed %llu: %s\n  reproducer: %s\n", f.finding.kind.c_str(), f.kind.c_str(),
                    (unsigned long long)f.seed, fuzz::Printable(f.finding.detail).c_str(),
                    fuzz::Printable(f.reproducer).c_str());
    }
    for (const auto& [key, count] : told)
        if (count > 5) std::printf("  ... %s: %d in all\n", key.c_str(), count);
    std::printf("%zu fault(s) found (every one in findings.txt of the output folder)\n", tally.found.size());
    return 1;
}

// A case played in this process, into the tally.
void PlayHere(const fuzz::Case& c, const std::string& folder, bool verbose, Tally& tally) {
    const fuzz::PlayResult r = fuzz::PlayInProcess(c, folder, Plugins());
    ++tally.counts["in-process cases"];
    tally.counts["in-process actions played"] += std::uint64_t(r.actions);
    tally.counts["in-process steps undone and redone"] += std::uint64_t(r.undone);
    for (const Finding& f : r.findings) tally.found.push_back({"in-process", c.seed, f, folder});
    if (verbose)
        std::printf("seed %llu, a case %s: %d action(s), %d undone; %s\n", (unsigned long long)c.seed,
                    fuzz::FlavourName(c.flavour), r.actions, r.undone,
                    r.stopped.empty() ? "ran to its end" : r.stopped.substr(0, 300).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ReadOptions(argc, argv, o)) return 2;
    if (o.cases + o.processCases > CasesARun) {
        std::fprintf(stderr, "oculaport_fuzz: a run plays at most %llu cases\n", (unsigned long long)CasesARun);
        return 2;
    }
    if (o.child) return RunChild(o);
    const ULONGLONG start = GetTickCount64();
    const std::string out = fuzz::FullPath(o.out);
    CreateDirectoryA(out.c_str(), nullptr);
    const fuzz::PanelNames panel = fuzz::ReadPanelNames(Plugins());
    if (panel.controls.empty()) {
        std::fprintf(stderr, "oculaport_fuzz: the Oculaport utility did not open from %s\n", Plugins().c_str());
        return 2;
    }
    if (o.selfTest) return fuzz::RunSelfTest(panel);
    Tally tally;
    if (!o.play.empty()) {
        // A reproducer, edited or not: what it holds now, checked as a case is (its seed's marks aside).
        fuzz::Case c;
        const std::string folder = fuzz::FullPath(o.play);
        c.defaultScene = !simhost::ReadWholeFile(folder + "\\" + fuzz::SceneFileName, c.scene);
        if (!simhost::ReadWholeFile(folder + "\\" + fuzz::ScriptFileName, c.script)) {
            std::fprintf(stderr, "oculaport_fuzz: %s\\%s cannot be read\n", folder.c_str(), fuzz::ScriptFileName);
            return 2;
        }
        PlayHere(c, folder, o.verbose, tally);
        WriteFindings(tally, out);
        return Report(tally, double(GetTickCount64() - start) / 1000.0);
    }
    if (o.replay || !o.seeds.empty() || !o.processSeeds.empty()) {
        // These seeds here, one after another: the fixed set of the tests, or one case to look at.
        std::vector<std::uint64_t> seeds = o.seeds;
        if (o.replay) seeds = {o.from};
        for (std::uint64_t seed : seeds) {
            const fuzz::Case c = fuzz::MakeCase(seed, panel);
            const std::string folder = SeedFolder(out, "seed-", seed);
            if (!fuzz::WriteCase(c, folder)) return 2;
            PlayHere(c, folder, o.verbose, tally);
        }
        RunWholeCases(o.processSeeds, o.jobs, o.keep, out, panel, tally);
        WriteFindings(tally, out);
        return Report(tally, double(GetTickCount64() - start) / 1000.0);
    }
    RunInProcessCases(o, out, panel, tally);
    std::vector<std::uint64_t> seeds;
    for (std::uint64_t i = 0; i < o.processCases; ++i) seeds.push_back(FirstCase(o) + o.cases + i);
    RunWholeCases(seeds, o.jobs, false, out, panel, tally);
    WriteFindings(tally, out);
    return Report(tally, double(GetTickCount64() - start) / 1000.0);
}
