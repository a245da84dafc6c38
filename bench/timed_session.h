#pragma once

// What the benchmark's rows share: an operation's figures, and a session on
// the host that times operations as its lines.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "host.h"
#include "profiler.h"
#include "session.h"

namespace bench {

using Clock = std::chrono::steady_clock;

struct Measure {
    std::string operation;
    int nodes = 0;
    double seconds = 0;  // the fastest of the repetitions
    double median = 0;
    int samples = 0, pluginSamples = 0;  // -1: not an action the plug-in takes part in
};

class Bench {
public:
    Bench(simhost::Host& host, bench::Profiler& profiler, std::FILE* sink)
        : host_(host), profiler_(profiler), session_(host, sink, stderr) {}

    // Script lines, read and checked as a session does before anything runs.
    std::vector<simhost::ScriptLine> Lines(const std::string& text) {
        std::vector<simhost::ScriptLine> lines;
        std::string error;
        if (!simhost::ParseScript(text, "bench", lines, error)) {
            std::fprintf(stderr, "oculaport_bench: %s\n", error.c_str());
            ok_ = false;
        }
        return lines;
    }
    // Plays the lines, one session action each; false when the session stopped.
    bool Play(const std::vector<simhost::ScriptLine>& lines) {
        if (session_.Play("bench", lines) != simhost::SessionBroken) return true;
        std::fprintf(stderr, "oculaport_bench: the session stopped at: %s\n",
                     lines.empty() ? "" : lines.front().text.substr(0, 80).c_str());
        return false;
    }
    bool Play(const std::string& text) { return Play(Lines(text)); }

    // Times `run` `repeats` times after `prepare` (untimed) each time, and
    // `check` (untimed too) after each.
    Measure Time(const std::string& operation, int nodes, int repeats, bool plugin,
                 const std::function<bool()>& run, const std::function<bool()>& prepare = {},
                 const std::function<bool()>& check = {}) {
        Measure m;
        m.operation = operation;
        m.nodes = nodes;
        std::vector<double> times;
        profiler_.Reset();
        for (int i = 0; i < repeats; ++i) {
            // Each repetition starts from an empty call log, as if it were the
            // first: a log grown by earlier ones would charge them for its growth.
            host_.Log().Clear();
            if (prepare && !prepare()) ok_ = false;
            profiler_.Count(true);
            const auto start = Clock::now();
            if (!run()) ok_ = false;
            const auto end = Clock::now();
            profiler_.Count(false);
            times.push_back(std::chrono::duration<double>(end - start).count());
            if (check && !check()) ok_ = false;
        }
        std::sort(times.begin(), times.end());
        m.seconds = times.front();
        m.median = times[times.size() / 2];
        m.samples = plugin ? profiler_.Samples() : -1;
        m.pluginSamples = plugin ? profiler_.PluginSamples() : -1;
        return m;
    }

    bool Ok() const { return ok_; }

private:
    simhost::Host& host_;
    bench::Profiler& profiler_;
    simhost::Session session_;
    bool ok_ = true;
};

}  // namespace bench
