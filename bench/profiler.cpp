/*
 * Finds where a thread spends its time by stopping it from a second thread and walking its stack.
 * The constructor opens the calling thread, records three image ranges and starts Run, which calls
 * Sample after each sleep while counting is on. Sample raises the atomic counters that other
 * threads can read meanwhile.
 */
#include "profiler.h"

#include <mmsystem.h>
#include <psapi.h>

namespace bench {

namespace {

// Where a module's image lies.
template <typename R>
R ImageOf(HMODULE module) {
    R range;
    MODULEINFO info{};
    // A null module or a failed query leaves the range at 0 to 0, which holds no address.
    if (module && GetModuleInformation(GetCurrentProcess(), module, &info, sizeof info)) {
        range.begin = reinterpret_cast<DWORD64>(info.lpBaseOfDll);
        range.end = range.begin + info.SizeOfImage;
    }
    return range;
}

}  // namespace

Profiler::Profiler(HMODULE plugin) {
    // GetCurrentThread gives a pseudo handle that means whichever thread uses it, so the sampling
    // thread needs a real one or it would suspend itself.
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &target_,
                    THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT | THREAD_QUERY_INFORMATION, FALSE, 0);
    plugin_ = ImageOf<Range>(plugin);
    program_ = ImageOf<Range>(GetModuleHandleA(nullptr));
    library_ = ImageOf<Range>(GetModuleHandleA("hostsdk.dll"));
    timeBeginPeriod(1);
    thread_ = CreateThread(nullptr, 0, &Profiler::Run, this, 0, nullptr);
}

Profiler::~Profiler() {
    stop_ = true;
    if (thread_) {
        // Run reads target_ and the other members until it returns, so the wait comes before they
        // go.
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
    }
    timeEndPeriod(1);
    if (target_) CloseHandle(target_);
}

DWORD WINAPI Profiler::Run(void* self) {
    auto* profiler = static_cast<Profiler*>(self);
    while (!profiler->stop_) {
        Sleep(1);
        if (profiler->counting_) profiler->Sample();
    }
    return 0;
}

Profiler::Owner Profiler::OwnerOf(DWORD64 pc) const {
    if (plugin_.Holds(pc)) return Owner::Plugin;
    if (program_.Holds(pc) || library_.Holds(pc)) return Owner::Host;
    return Owner::Other;
}

void Profiler::Sample() {
    if (SuspendThread(target_) == DWORD(-1)) return;
    CONTEXT context{};
    context.ContextFlags = CONTEXT_FULL;
    Owner owner = Owner::Other;
    if (GetThreadContext(target_, &context)) {
        // Up the stack through system code until a frame of ours. Nothing
        // here allocates: the stopped thread may hold the heap's lock.
        for (int depth = 0; depth < 64 && context.Rip; ++depth) {
            owner = OwnerOf(context.Rip);
            if (owner != Owner::Other) break;
            DWORD64 imageBase = 0;
            PRUNTIME_FUNCTION function = RtlLookupFunctionEntry(context.Rip, &imageBase, nullptr);
            if (!function) {  // a leaf: its return address is on top
                context.Rip = *reinterpret_cast<DWORD64*>(context.Rsp);
                context.Rsp += 8;
                continue;
            }
            void* handlerData = nullptr;
            DWORD64 frame = 0;
            // Rewrites context to the caller's registers, so the next pass tests the caller's Rip.
            RtlVirtualUnwind(UNW_FLAG_NHANDLER, imageBase, context.Rip, function, &context, &handlerData, &frame,
                             nullptr);
        }
    }
    ResumeThread(target_);
    // Such a sample enters neither count, so Samples can be lower than the number of stops.
    if (owner == Owner::Other) return;  // not in anything we ran
    ++samples_;
    if (owner == Owner::Plugin) ++pluginSamples_;
}

}  // namespace bench
