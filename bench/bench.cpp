// The stand-in host's operations at two or more scene sizes, in one process
// with the built plug-in: how long each takes, how it grows for twice the
// nodes, and the plug-in's share of it. Tables on stdout, CSV files and the
// sessions' reports in the output folder; exit 1 when an operation grows more
// than the limit, judged on the median of several rounds, each of which
// measures every size.
//
//   oculaport_bench [--sizes 50000,100000] [--max-growth 2.3] [--rounds 5] [--out DIR]
//                   [--write-scene NODES FILE]

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "delete_rows.h"
#include "memory_rows.h"
#include "profiler.h"
#include "timed_session.h"
#include "scene_maker.h"
#include "resource.h"
#include "host.h"
#include "owners.h"
#include "render.h"
#include "session.h"
#include "text.h"

namespace {

using bench::Bench;
using bench::Measure;

// An operation's cost below this is too small to judge its growth by.
constexpr double kNoiseFloorSeconds = 0.0002;

// What each operation must stay under at 100,000 nodes: an action 50 ms,
// but for those that the table names with their own (a load, as fast as
// before the scene's code was split; an align that turns every node and
// keeps each for undo; deletes; the drawing). A row over its target fails
// the benchmark.
struct Target {
    const char* prefix;  // of the operation's name
    double seconds;
    const char* text;
};
constexpr int kTargetNodes = 100000;

const Target* TargetOf(const std::string& operation) {
    static const Target targets[] = {
        {"scene load", 0.119, "119 ms"},  {"align all", 0.150, "150 ms"},
        {"delete line", 0.5, "500 ms"},   {"delete", 0.150, "150 ms"},
        {"undo of", 0.150, "150 ms"},     {"redo of", 0.150, "150 ms"},
        {"picture", 1.0, "1 s"},          {"click and redraw", 0.1, "100 ms"},
        {"FindNodeByName", 0, nullptr},  // a thousand calls: no action's target
        {"", 0.050, "50 ms"},
    };
    for (const Target& t : targets)
        if (operation.rfind(t.prefix, 0) == 0) return t.text ? &t : nullptr;
    return nullptr;
}

std::vector<int> ParseSizes(const std::string& text) {
    std::vector<int> sizes;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        sizes.push_back(std::atoi(text.substr(start, comma - start).c_str()));
        start = comma + 1;
    }
    return sizes;
}

// Drawing as `save picture` and the window do it, Target selected: a picture
// of the four standard views, one with two views through the cameras, and a
// click in the top view with the four views drawn again as the window does.
void MeasureDrawing(Bench& b, simhost::Host& host, int nodes, const std::string& outDir,
                    std::vector<Measure>& measures) {
    simhost::Scene& scene = host.GetScene();
    simhost::SimNode* target = scene.Find("Target");
    host.Select({target});
    const simhost::ViewKind standard[] = {simhost::ViewKind::Top, simhost::ViewKind::Front, simhost::ViewKind::Left,
                                          simhost::ViewKind::Perspective};
    for (int i = 0; i < 4 && i < host.ViewportCount(); ++i) host.ViewportAt(i).ShowStandard(standard[i]);
    const std::string path = outDir + "\\drawing_" + std::to_string(nodes) + ".png";
    const auto picture = [&] {
        std::string error;
        const bool saved = simhost::SavePicture(host, path, "bench", error);
        if (!saved) std::fprintf(stderr, "oculaport_bench: %s\n", error.c_str());
        return saved;
    };
    measures.push_back(b.Time("picture, standard views", nodes, 3, false, picture));
    host.ViewportAt(1).LookThrough(scene.Find("Camera01"));
    host.ViewportAt(2).LookThrough(scene.Find("Camera02"));
    measures.push_back(b.Time("picture, two through cameras", nodes, 3, false, picture));

    // The window's views draw into bitmaps of their own size; the click lands on a corner of Target.
    const simhost::SimViewWindow& window = host.ViewportAt(0).Window();
    winkit::unique_hdc memory(CreateCompatibleDC(nullptr));
    winkit::unique_hbitmap bitmap(CreateBitmap(window.Width(), window.Height(), 1, 32, nullptr));
    auto into = winkit::SelectObjectScoped(memory.get(), bitmap.get());
    const Point3 corner = target->Object()->PointsAt(0).front() * target->TransformAt(0);
    ScreenPoint at{};
    float depth = 0;
    host.ViewportAt(0).Project(corner, 0, at, depth);
    measures.push_back(b.Time("click and redraw", nodes, 3, false, [&] {
        simhost::SimNode* hit = simhost::NodeAtPixel(host, 0, {LONG(at.x), LONG(at.y)}, 4.0f);
        host.Select(hit ? std::vector<simhost::SimNode*>{hit} : std::vector<simhost::SimNode*>{});
        for (int i = 0; i < host.ViewportCount(); ++i) simhost::DrawViewport(memory.get(), host, i, {0, 0});
        GdiFlush();
        return true;
    }));
}

// The scene's own operations: its load, a no-op's report, a selection of
// every node and lookups by name. Gives the line that selects every node.
std::vector<simhost::ScriptLine> MeasureSceneOperations(Bench& b, simhost::Host& host, int nodes,
                                                        const std::string& scenePath,
                                                        const std::vector<std::string>& names,
                                                        std::vector<Measure>& measures) {
    std::string selectAll = "select";
    for (const std::string& name : names) selectAll += " " + name;
    measures.push_back(b.Time("scene load", nodes, 3, false, [&] {
        std::string error;
        const bool loaded = host.LoadScene(scenePath, error);
        if (!loaded) std::fprintf(stderr, "oculaport_bench: %s\n", error.c_str());
        return loaded;
    }));
    const auto noOp = b.Lines("time 0");
    measures.push_back(b.Time("no-op action's report", nodes, 5, false, [&] { return b.Play(noOp); }));
    const auto selectAllLine = b.Lines(selectAll);
    measures.push_back(b.Time("select all", nodes, 3, false, [&] { return b.Play(selectAllLine); }));

    // Lookups spread over the scene, a thousand at a time.
    std::vector<std::string> probes;
    for (int i = 0; i < 1000; ++i) probes.push_back(names[(std::size_t(i) * 7919) % names.size()]);
    probes.push_back("NoSuchNode");
    measures.push_back(b.Time("FindNodeByName (1000 calls)", nodes, 5, false, [&] {
        for (const std::string& name : probes)
            if (!host.FindNodeByName(name.c_str()) && name != "NoSuchNode") return false;
        return true;
    }));
    return selectAllLine;
}

// The plug-in's tools: a point from two views, a side view, and every node
// aligned to a view.
void MeasureTools(Bench& b, simhost::Host& host, int nodes, const std::vector<std::string>& names,
                  const std::vector<simhost::ScriptLine>& selectAllLine, std::vector<Measure>& measures) {
    // The two cameras keep their aim for the picks: align comes last.
    b.Play("open Oculaport\nlook 1 through Camera01\nlook 2 through Camera02\nviewport 3");
    const auto clicks = b.Lines("click Camera01 at Target\nclick Camera02 at Target");
    measures.push_back(b.Time(
        "point from two views", nodes, 3, true, [&] { return b.Play(clicks); },
        [&] { return b.Play("press " + std::to_string(IDC_PICK_POINT)); }));
    b.Play("select Target");
    const auto sideTop = b.Lines("press " + std::to_string(IDC_SIDE_TOP));
    measures.push_back(b.Time("side view", nodes, 5, true, [&] { return b.Play(sideTop); }));
    b.Play(selectAllLine);
    // Aligned once to the top view, untimed; then each repetition aligns to
    // the other of the top and perspective views (neither through a camera
    // that the align turns), so that each turns every node, as the check
    // after it makes sure.
    const auto align = b.Lines("press " + std::to_string(IDC_ALIGN_TO_VIEW));
    const std::vector<std::vector<simhost::ScriptLine>> views = {b.Lines("viewport 3"), b.Lines("viewport 0")};
    b.Play(views[1]);
    b.Play(align);
    int repetition = 0;
    std::vector<Matrix3> before;
    auto transforms = [&] {
        std::vector<Matrix3> now;
        for (const auto* node : host.GetScene().Selection()) now.push_back(node->TransformAt(host.GetScene().Time()));
        return now;
    };
    measures.push_back(b.Time(
        "align all", nodes, 3, true, [&] { return b.Play(align); },
        [&] {
            before = transforms();
            return b.Play(views[repetition++ % 2]);
        },
        [&] {
            const std::vector<Matrix3> after = transforms();
            std::size_t unturned = 0;
            for (std::size_t i = 0; i < after.size(); ++i) unturned += after[i] == before[i];
            if (after.size() != names.size() || unturned) {
                std::fprintf(stderr, "oculaport_bench: align all turned %zu of %zu selected nodes, of %zu\n",
                             after.size() - unturned, after.size(), names.size());
                return false;
            }
            return true;
        }));
}

// Every operation at one size, in a host of its own.
std::vector<Measure> MeasureSize(int nodes, const std::string& outDir, bool& ok) {
    std::vector<Measure> measures;
    const std::string scenePath = outDir + "\\scene_" + std::to_string(nodes) + ".scene";
    if (!simhost::WriteWholeFile(scenePath, bench::MakeSceneText(nodes))) {
        std::fprintf(stderr, "oculaport_bench: cannot write %s\n", scenePath.c_str());
        ok = false;
        return measures;
    }
    const std::vector<std::string> names = bench::SceneNames(nodes);

    simhost::Host host;
    host.LoadPlugins("plugins");
    if (host.Plugins().Loaded().empty()) {
        std::fprintf(stderr, "oculaport_bench: no plug-in in bin\\plugins\n");
        ok = false;
        return measures;
    }
    bench::Profiler profiler(host.Plugins().Loaded().front().module);
    // The reports go to a file, as a session's would: the null device costs
    // seconds under Wine for a report of 100,000 lines.
    const std::string reportPath = outDir + "\\report_" + std::to_string(nodes) + ".txt";
    std::FILE* sink = std::fopen(reportPath.c_str(), "w");
    if (!sink) {
        std::fprintf(stderr, "oculaport_bench: cannot write %s\n", reportPath.c_str());
        ok = false;
        return measures;
    }
    Bench b(host, profiler, sink);

    const auto selectAllLine = MeasureSceneOperations(b, host, nodes, scenePath, names, measures);
    MeasureTools(b, host, nodes, names, selectAllLine, measures);
    MeasureDrawing(b, host, nodes, outDir, measures);
    bench::MeasureDeletes(b, host, nodes, scenePath, names, outDir, measures);
    if (!b.Ok()) ok = false;
    std::fclose(sink);
    return measures;
}

// Costs too small to time well pass when they stay small.
bool GrowthWithin(double a, double b, double doublings, double maxGrowth) {
    return b <= std::pow(maxGrowth, doublings) * a + kNoiseFloorSeconds;
}

// An operation's growth per doubling from one size to the next, and whether it
// stays within the limit: both judged on the median over the rounds, each of
// which measured the two sizes one after the other (a pair), so that a busy
// spell slows both sides of a pair rather than one size alone.
struct Growth {
    double perDoubling = 1;  // the median of the pairs'
    double low = 1, high = 1;  // the pairs' spread
    bool within = true;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

Growth GrowthOf(const std::vector<std::vector<std::vector<Measure>>>& rounds, std::size_t op, std::size_t s,
                const std::vector<int>& sizes, double maxGrowth) {
    const double doublings = std::log2(double(sizes[s]) / sizes[s - 1]);
    std::vector<double> perDoubling, from, to;
    for (const auto& round : rounds) {
        const double a = round[s - 1][op].seconds, b = round[s][op].seconds;
        perDoubling.push_back(doublings > 0 && a > 0 ? std::pow(b / a, 1.0 / doublings) : 1.0);
        from.push_back(a);
        to.push_back(b);
    }
    Growth g;
    g.perDoubling = Median(perDoubling);
    g.low = *std::min_element(perDoubling.begin(), perDoubling.end());
    g.high = *std::max_element(perDoubling.begin(), perDoubling.end());
    // Within when the median pair is: its growth under the limit, or both sides too small to judge.
    g.within = g.perDoubling <= maxGrowth || GrowthWithin(Median(from), Median(to), doublings, maxGrowth);
    return g;
}

// An operation at one size over the rounds: the median round's fastest repetition.
Measure MedianMeasure(const std::vector<std::vector<std::vector<Measure>>>& rounds, std::size_t op, std::size_t s) {
    std::vector<Measure> all;
    for (const auto& round : rounds) all.push_back(round[s][op]);
    std::sort(all.begin(), all.end(), [](const Measure& a, const Measure& b) { return a.seconds < b.seconds; });
    return all[all.size() / 2];
}

std::string Share(const Measure& m) {
    if (m.samples < 0) return "-";
    if (m.samples == 0) return "no samples";
    char text[48];
    std::snprintf(text, sizeof text, "%.1f%% of %d", 100.0 * m.pluginSamples / m.samples, m.samples);
    return text;
}

using Rounds = std::vector<std::vector<std::vector<Measure>>>;  // [round][size][operation]

// One operation's row: its times at each size, its growth from each size to
// the next and its target, printed and written to the two CSV files (when
// open); what grew too much or went over its target is added to `failed`
// and `overTarget`.
void ReportOperation(const Rounds& rounds, std::size_t op, const std::vector<int>& sizes, double maxGrowth,
                     std::FILE* times, std::FILE* growth, std::vector<std::string>& failed,
                     std::vector<std::string>& overTarget) {
    const Measure last = MedianMeasure(rounds, op, sizes.size() - 1);
    std::printf("%-28s", last.operation.c_str());
    for (std::size_t s = 0; s < sizes.size(); ++s) {
        const Measure m = MedianMeasure(rounds, op, s);
        std::printf(" %10.2f", m.seconds * 1000);
        if (times)
            std::fprintf(times, "\"%s\",%d,%.6f,%.6f,%d,%d\n", m.operation.c_str(), m.nodes, m.seconds, m.median,
                         m.pluginSamples, m.samples);
    }
    std::string growthText;
    for (std::size_t s = 1; s < sizes.size(); ++s) {
        const Growth g = GrowthOf(rounds, op, s, sizes, maxGrowth);
        char text[64];
        std::snprintf(text, sizeof text, "%sx%.2f%s (%.2f-%.2f)", growthText.empty() ? "" : " ", g.perDoubling,
                      g.within ? "" : "!", g.low, g.high);
        growthText += text;
        if (growth)
            std::fprintf(growth, "\"%s\",%d,%d,%.3f,%.3f,%.3f,%.2f,%s\n", last.operation.c_str(), sizes[s - 1],
                         sizes[s], g.perDoubling, g.low, g.high, maxGrowth, g.within ? "yes" : "no");
        if (!g.within) {
            std::snprintf(text, sizeof text, " grew x%.2f from %d to %d nodes", g.perDoubling, sizes[s - 1],
                          sizes[s]);
            failed.push_back(last.operation + text);
        }
    }
    std::string target = "-";
    const Target* t = TargetOf(last.operation);
    if (t && last.nodes >= kTargetNodes) {
        const bool within = last.seconds <= t->seconds;
        target = (within ? "under " : "OVER ") + std::string(t->text);
        if (!within) {
            char text[96];
            std::snprintf(text, sizeof text, " took %.1f ms at %d nodes, over its target of %s", last.seconds * 1e3,
                          last.nodes, t->text);
            overTarget.push_back(last.operation + text);
        }
    }
    std::printf("  %-26s %-18s %s\n", growthText.c_str(), Share(last).c_str(), target.c_str());
}

struct Options {
    std::vector<int> sizes = {50000, 100000};
    double maxGrowth = 2.3;
    int roundCount = 5;
    std::string outDir = "..\\bench";
    bool memory = false;  // the memory rows alone, in a process of their own
};

// The command line read into `options`, the sizes in order; the program's
// exit code when it ends here (--write-scene, or a wrong command line), else -1.
int ReadOptions(int argc, char** argv, Options& options) {
    std::vector<int>& sizes = options.sizes;
    double& maxGrowth = options.maxGrowth;
    int& roundCount = options.roundCount;
    std::string& outDir = options.outDir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--sizes" && i + 1 < argc) {
            sizes = ParseSizes(argv[++i]);
        } else if (arg == "--max-growth" && i + 1 < argc) {
            maxGrowth = std::atof(argv[++i]);
        } else if (arg == "--rounds" && i + 1 < argc) {
            roundCount = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (arg == "--memory") {
            options.memory = true;
        } else if (arg == "--write-scene" && i + 2 < argc) {
            const int nodes = std::atoi(argv[i + 1]);
            return simhost::WriteWholeFile(argv[i + 2], bench::MakeSceneText(nodes)) ? 0 : 2;
        } else {
            std::fprintf(stderr,
                         "usage: oculaport_bench [--sizes N,N...] [--max-growth G] [--rounds R] [--out DIR]\n"
                         "       oculaport_bench --memory [--out DIR]\n"
                         "       oculaport_bench --write-scene NODES FILE\n");
            return 2;
        }
    }
    if (sizes.size() < 2 || std::any_of(sizes.begin(), sizes.end(), [](int n) { return n < 3; })) {
        std::fprintf(stderr, "oculaport_bench: give two or more sizes of 3 nodes or more\n");
        return 2;
    }
    std::sort(sizes.begin(), sizes.end());
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    const int exitCode = ReadOptions(argc, argv, options);
    if (exitCode >= 0) return exitCode;
    const std::vector<int>& sizes = options.sizes;
    const double maxGrowth = options.maxGrowth;
    const int roundCount = options.roundCount;
    const std::string& outDir = options.outDir;
    CreateDirectoryA(outDir.c_str(), nullptr);
    if (options.memory) {
        std::vector<std::string> failed;
        if (!bench::MeasureMemory(outDir, failed)) return 2;
        for (const auto& line : failed) std::printf("FAILED: %s\n", line.c_str());
        return failed.empty() ? 0 : 1;
    }

    bool ok = true;
    // rounds[r][s][op]: round r, size s, operation op.
    std::vector<std::vector<std::vector<Measure>>> rounds;
    for (int round = 1; round <= roundCount; ++round) {
        rounds.emplace_back();
        for (std::size_t s = 0; s < sizes.size(); ++s) {
            std::fprintf(stdout, "round %d of %d: measuring %d nodes...\n", round, roundCount, sizes[s]);
            std::fflush(stdout);
            rounds.back().push_back(MeasureSize(sizes[s], outDir, ok));
            if (!ok) return 2;
        }
    }

    std::FILE* times = std::fopen((outDir + "\\host_operations.csv").c_str(), "w");
    std::FILE* growth = std::fopen((outDir + "\\growth.csv").c_str(), "w");
    if (times) std::fprintf(times, "operation,nodes,fastest_s,median_s,plugin_samples,samples\n");
    if (growth)
        std::fprintf(growth, "operation,from_nodes,to_nodes,growth_per_doubling,lowest,highest,limit,within\n");

    std::printf("\nHost operations (the median of %d rounds of each operation's fastest repetition, ms; growth for\n"
                "twice the nodes: the median of the rounds' pairs, with their lowest and highest):\n\n%-28s",
                roundCount, "operation");
    for (int nodes : sizes) std::printf(" %10d", nodes);
    std::printf("  %-26s %-18s %s\n", "growth for 2x", "plug-in share", "target");
    std::vector<std::string> failed, overTarget;
    const std::size_t operations = rounds[0][0].size();
    for (std::size_t op = 0; op < operations; ++op)
        ReportOperation(rounds, op, sizes, maxGrowth, times, growth, failed, overTarget);
    if (times) std::fclose(times);
    if (growth) std::fclose(growth);
    std::printf("\nplug-in share: samples of the host's thread in the plug-in's code, or in code it called,\n"
                "of all samples in the program's own code, at %d nodes. CSV in %s\n",
                sizes.back(), outDir.c_str());
    if (!failed.empty()) {
        std::printf("FAILED: grew more than x%.2f for twice the nodes (marked !):\n", maxGrowth);
        for (const auto& line : failed) std::printf("FAILED: %s\n", line.c_str());
    }
    for (const auto& line : overTarget) std::printf("FAILED: %s\n", line.c_str());
    return failed.empty() && overTarget.empty() ? 0 : 1;
}
