/*
 * Times bulk deletes through Bench::Time, which runs an untimed prepare before each timed run.
 * Since every run changes the scene, each prepare reloads it and replays what the row depends on:
 * the undo row needs a fresh delete, the redo row a delete and its undo. The timed lambdas also
 * check the resulting node count, so a wrong result marks the Bench as not ok.
 */
#include "delete_rows.h"

#include <cstdio>

#include "text.h"

namespace bench {

namespace {

// N0 at the root, each next node under the one before.
std::string ChainText(int nodes) {
    std::string text;
    // ChainText(2) gives "box N0 pos 1 0 0" and "box N1 pos 1 0 0 parent N0", so a parent's line
    // comes before its child's.
    for (int i = 0; i < nodes; ++i)
        text += "box N" + std::to_string(i) + " pos 1 0 0" + (i ? " parent N" + std::to_string(i - 1) : "") + "\n";
    return text;
}

}  // namespace

void MeasureDeletes(Bench& b, simhost::Host& host, int nodes, const std::string& scenePath,
                    const std::vector<std::string>& names, const std::string& outDir, std::vector<Measure>& measures) {
    const auto load = [&host](const std::string& path) {
        // The path is captured by value because the returned closure outlives this call's
        // argument.
        return [&host, path] {
            std::string error;
            const bool loaded = host.LoadScene(path, error);
            if (!loaded) std::fprintf(stderr, "oculaport_bench: %s\n", error.c_str());
            return loaded;
        };
    };
    const auto loadFlat = load(scenePath);
    const auto everyNode = [&host] {
        std::vector<simhost::SimNode*> all;
        for (const auto& node : host.GetScene().Nodes()) all.push_back(node.get());
        return all;
    };
    const auto deleteAll = [&] {
        const std::vector<simhost::SimNode*> all = everyNode();
        // One step holds the whole delete, so the undo row can expect a single Undo to restore
        // every node.
        host.BeginStep();
        host.DeleteNodes(all);
        host.EndStep();
        return host.GetScene().Nodes().empty();
    };
    measures.push_back(b.Time("delete every node", nodes, 3, false, deleteAll, loadFlat));
    const auto undo = [&] { return host.Undo() && host.GetScene().Nodes().size() == names.size(); };
    measures.push_back(b.Time("undo of that delete", nodes, 3, false, undo, [&] { return loadFlat() && deleteAll(); }));
    measures.push_back(b.Time("redo of that delete", nodes, 3, false,
                              [&] { return host.Redo() && host.GetScene().Nodes().empty(); },
                              [&] { return loadFlat() && deleteAll() && undo(); }));

    std::string line = "delete";
    for (const std::string& name : names) line += " " + name;
    // Parsed once, outside the timing; the row measures playing the line, not reading it.
    const auto deleteLine = b.Lines(line);
    measures.push_back(b.Time("delete line of every name", nodes, 3, false,
                              [&] { return b.Play(deleteLine) && host.GetScene().Nodes().empty(); }, loadFlat));

    const std::string chainPath = outDir + "\\chain_" + std::to_string(nodes) + ".scene";
    if (!simhost::WriteWholeFile(chainPath, ChainText(nodes))) {
        std::fprintf(stderr, "oculaport_bench: cannot write %s\n", chainPath.c_str());
        return;
    }
    measures.push_back(b.Time(
        "delete every other of a chain", nodes, 3, false,
        [&] {
            std::vector<simhost::SimNode*> odd;
            for (const auto& node : host.GetScene().Nodes())
                if (node->Serial() % 2) odd.push_back(node.get());
            host.BeginStep();
            host.DeleteNodes(odd);
            host.EndStep();
            // Children of deleted parents must survive: with serials 1 to 5, three nodes go and
            // two must remain.
            return host.GetScene().Nodes().size() == std::size_t(nodes) - odd.size();
        },
        load(chainPath)));
}

}  // namespace bench
