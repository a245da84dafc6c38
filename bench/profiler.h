#pragma once

#include <windows.h>

#include <atomic>

namespace bench {

// Samples where a thread is, about once a millisecond, while counting is on:
// each sample goes to the plug-in when the plug-in's code runs or called the
// code that runs (the first frame from the top of the stack that lies in the
// plug-in, the host program or hostsdk.dll decides).
class Profiler {
public:
    explicit Profiler(HMODULE plugin);  // samples the thread that makes it
    ~Profiler();
    Profiler(const Profiler&) = delete;
    Profiler& operator=(const Profiler&) = delete;

    void Count(bool on) { counting_ = on; }
    int Samples() const { return samples_; }
    int PluginSamples() const { return pluginSamples_; }
    void Reset() { samples_ = pluginSamples_ = 0; }

private:
    struct Range {
        DWORD64 begin = 0, end = 0;
        bool Holds(DWORD64 pc) const { return pc >= begin && pc < end; }
    };
    enum class Owner { Plugin, Host, Other };

    static DWORD WINAPI Run(void* self);
    void Sample();
    Owner OwnerOf(DWORD64 pc) const;

    HANDLE target_ = nullptr;
    HANDLE thread_ = nullptr;
    Range plugin_, program_, library_;
    std::atomic<bool> counting_{false}, stop_{false};
    std::atomic<int> samples_{0}, pluginSamples_{0};
};

}  // namespace bench
