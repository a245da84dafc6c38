/*
 * Measures the process's memory in two workloads, collects the figures as rows and then compares
 * each with its limit. The aligns run through a Bench session and give undo bytes and peak memory;
 * the large scenes are loaded directly and give bytes per node. The order matters, because the
 * peak covers the whole life of the process and the million-node scenes would raise it.
 */
#include "memory_rows.h"

#include <windows.h>
#include <psapi.h>

#include <cstdio>

#include "resource.h"
#include "scene_file.h"
#include "scene_maker.h"
#include "timed_session.h"
#include "undo.h"

namespace bench {

namespace {

// The unit is a borrowed pointer and must outlive the row; the rows here use string literals.
struct Row {
    std::string what;
    double value;
    double limit;
    const char* unit;
};

// Returns 0 when Windows gives no figures. The peak never falls during the process's life, while
// the current figure follows what is committed now.
std::size_t PrivateBytes(bool peak) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return peak ? counters.PeakPagefileUsage : counters.PagefileUsage;
}

constexpr int kAlignNodes = 20000, kAligns = 300;
constexpr int kManyNodes = 1000000;

// Every node of the bench scene selected and aligned kAligns times, each
// to the other of two views, as a session does it, reports and all. First,
// so that the process's peak is its own.
bool MeasureAligns(const std::string& outDir, std::vector<Row>& rows) {
    simhost::Host host;
    host.LoadPlugins("plugins");
    if (host.Plugins().Loaded().empty()) {
        std::fprintf(stderr, "oculaport_bench: no plug-in in bin\\plugins\n");
        return false;
    }
    std::string error;
    if (!simhost::LoadSceneText(MakeSceneText(kAlignNodes), "aligns.scene", host.GetScene(), error)) {
        std::fprintf(stderr, "oculaport_bench: %s\n", error.c_str());
        return false;
    }
    const std::string reportPath = outDir + "\\report_aligns.txt";
    std::FILE* sink = std::fopen(reportPath.c_str(), "w");
    if (!sink) return false;
    // Bench requires a profiler, but only Play is used here, not Time, so its counting stays off.
    Profiler profiler(host.Plugins().Loaded().front().module);
    Bench b(host, profiler, sink);
    std::string select = "select";
    for (const std::string& name : SceneNames(kAlignNodes)) select += " " + name;
    const std::string align = "press " + std::to_string(IDC_ALIGN_TO_VIEW);
    bool played = b.Play("open Oculaport\n" + select);
    // Each turn holds two aligns, hence kAligns / 2 turns below. Switching between views 3 and 0
    // gives each align a different view from the one before.
    const auto turns = b.Lines("viewport 3\n" + align + "\nviewport 0\n" + align);
    for (int i = 0; played && i < kAligns / 2; ++i) played = b.Play(turns);
    std::fclose(sink);
    if (!played) return false;
    const simhost::UndoHistory& history = host.GetScene().History();
    const double steps = double(history.UndoCount());
    // Divides by the steps the history holds, not by the aligns played: 250 steps kept would mean
    // dividing by 250 * 20000 = 5,000,000.
    rows.push_back({"undo, a node a step (" + std::to_string(kAlignNodes) + " nodes aligned " +
                        std::to_string(kAligns) + " times, " + std::to_string(history.UndoCount()) + " steps kept)",
                    double(history.KeptBytes()) / (steps * kAlignNodes), 100, "bytes"});
    rows.push_back({"peak memory of those aligns", double(PrivateBytes(true)) / (1 << 20), 300, "MB"});
    return true;
}

// A node's share of a scene of a great many boxes, and of the bench's mix
// of boxes, spheres and point meshes.
void MeasureNodes(std::vector<Row>& rows) {
    std::string boxes;
    // Places the boxes on a grid 1000 wide, so box 12345 stands at 345, 12.
    for (int i = 0; i < kManyNodes; ++i)
        boxes += "box B" + std::to_string(i) + " pos " + std::to_string(i % 1000) + " " + std::to_string(i / 1000) +
                 " 0\n";
    struct Kind {
        const char* what;
        std::string text;
    };
    Kind kinds[] = {{"boxes", std::move(boxes)}, {"boxes, spheres and meshes", MakeSceneText(kManyNodes)}};
    for (Kind& kind : kinds) {
        // Read while the scene's text is already in memory, so the text counts in both readings
        // and drops out of the difference.
        const std::size_t before = PrivateBytes(false);
        simhost::Scene scene;
        std::string error;
        if (!simhost::LoadSceneText(kind.text, "many.scene", scene, error)) {
            std::fprintf(stderr, "oculaport_bench: %s\n", error.c_str());
            continue;
        }
        const std::size_t after = PrivateBytes(false);
        rows.push_back({"a node, " + std::to_string(kManyNodes) + " " + kind.what,
                        double(after - before) / kManyNodes, 400, "bytes"});
        // Swapping with an empty string releases the text's buffer, which clear() need not do,
        // before the next scene is measured.
        std::string().swap(kind.text);
    }
}

}  // namespace

bool MeasureMemory(const std::string& outDir, std::vector<std::string>& failed) {
    std::vector<Row> rows;
    std::printf("measuring memory...\n");
    std::fflush(stdout);
    if (!MeasureAligns(outDir, rows)) return false;
    MeasureNodes(rows);
    // If the csv cannot be opened, the table is still printed and the limits still checked.
    std::FILE* csv = std::fopen((outDir + "\\memory.csv").c_str(), "w");
    if (csv) std::fprintf(csv, "row,value,unit,limit,within\n");
    std::printf("\nMemory (private bytes of the process, as Windows counts them):\n\n");
    for (const Row& row : rows) {
        // A value equal to its limit passes. The unrounded value is compared, so 100.04 against
        // 100 is printed as 100.0 but marked OVER.
        const bool within = row.value <= row.limit;
        std::printf("  %-72s %8.1f %-5s %s %.0f %s\n", row.what.c_str(), row.value, row.unit,
                    within ? "under" : "OVER", row.limit, row.unit);
        // The row's name is quoted because names contain commas, which would otherwise split the
        // column.
        if (csv)
            std::fprintf(csv, "\"%s\",%.1f,%s,%.0f,%s\n", row.what.c_str(), row.value, row.unit, row.limit,
                         within ? "yes" : "no");
        if (!within) {
            char text[64];
            std::snprintf(text, sizeof text, " came to %.1f %s, over its limit of %.0f", row.value, row.unit, row.limit);
            failed.push_back(row.what + text);
        }
    }
    if (csv) std::fclose(csv);
    return true;
}

}  // namespace bench
