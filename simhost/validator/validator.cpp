// The validator's parent: each check of the level run as a child oculahost,
// its lines read back and counted (validation_checks.cpp is the registry of checks; each family has a file of its own).

#include "validator.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "check_record.h"
#include "child_command_line.h"
#include "owners.h"
#include "text.h"
#include "validation_checks.h"

namespace simhost {

namespace {

// In UTF-8, as the arguments are held.

struct ChildRun {
    std::vector<std::string> lines;
    DWORD exitCode = 0;
    bool timedOut = false;
    bool started = false;
    DWORD startError = 0;  // GetLastError of a start that failed
};

// The child with its output and errors into writeEnd, and no other handle of
// ours: children started side by side would otherwise each inherit the
// others' pipes, and a pipe would not end until every child holding it had.
bool StartChild(std::wstring& commandLine, HANDLE writeEnd, PROCESS_INFORMATION& process) {
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<char> buffer(size);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(buffer.data());
    if (!InitializeProcThreadAttributeList(attributes, 1, 0, &size)) return false;
    HANDLE inherited[] = {writeEnd};
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdOutput = writeEnd;
    startup.StartupInfo.hStdError = writeEnd;  // the plug-in's own reports stay out of the validator's lines
    startup.lpAttributeList = attributes;
    const bool started = UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                                   sizeof inherited, nullptr, nullptr) &&
                         CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE, EXTENDED_STARTUPINFO_PRESENT,
                                        nullptr, nullptr, &startup.StartupInfo, &process);
    const DWORD error = GetLastError();
    DeleteProcThreadAttributeList(attributes);
    SetLastError(error);
    return started;
}

ChildRun RunChild(const std::vector<std::string>& arguments, DWORD timeoutMs) {
    ChildRun run;
    std::wstring commandLine = WidePath(ChildCommandLine(ModulePath(), arguments));

    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    if (!CreatePipe(&read, &write, &inherit, 0)) {
        run.startError = GetLastError();
        return run;
    }
    const winkit::unique_handle readEnd(read);
    winkit::unique_handle writeEnd(write);
    SetHandleInformation(readEnd.get(), HANDLE_FLAG_INHERIT, 0);
    PROCESS_INFORMATION started{};
    run.started = StartChild(commandLine, writeEnd.get(), started);
    if (!run.started) run.startError = GetLastError();
    writeEnd.reset();  // the child's alone now, so that the pipe ends with it
    if (!run.started) return run;
    const winkit::unique_handle process(started.hProcess), thread(started.hThread);

    std::string text;
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        DWORD available = 0;
        if (!PeekNamedPipe(readEnd.get(), nullptr, 0, nullptr, &available, nullptr)) break;  // the child has gone
        if (available) {
            std::string chunk(available, '\0');
            DWORD got = 0;
            if (!ReadFile(readEnd.get(), &chunk[0], available, &got, nullptr)) break;
            text.append(chunk, 0, got);
            continue;
        }
        if (GetTickCount64() > deadline) {
            run.timedOut = true;
            TerminateProcess(process.get(), 1);
            break;
        }
        Sleep(10);
    }
    WaitForSingleObject(process.get(), 5000);
    GetExitCodeProcess(process.get(), &run.exitCode);

    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        run.lines.push_back(line);
        start = end + 1;
    }
    return run;
}

struct Tally {
    int passed = 0, failed = 0;
};

// Echoes the child's results, and the details under them, and counts them. A child that did not end
// as a check ends (exit code 0 or 1) failed, whatever it told before:
// the line says how it ended and what it was doing. What is no record (a
// plug-in's own output) is left out.
void Report(const ChildRun& run, const std::string& checkName, Tally& tally) {
    const bool endedWell = run.started && !run.timedOut && run.exitCode <= 1;
    bool concluded = false;
    std::string doing, fault;
    for (const auto& line : run.lines) {
        CheckRecord record;
        if (!ReadRecord(line, record)) continue;
        switch (record.kind) {
        case CheckRecord::Kind::Pass:
        case CheckRecord::Kind::Fail: {
            const bool passed = record.kind == CheckRecord::Kind::Pass;
            concluded = true;
            if (passed && !endedWell) break;
            std::printf("%s %s: %s\n", passed ? "PASS" : "FAIL", record.subject.c_str(), record.text.c_str());
            (passed ? tally.passed : tally.failed)++;
            break;
        }
        case CheckRecord::Kind::Detail:
            if (endedWell) std::printf("  %s\n", record.text.c_str());
            break;
        case CheckRecord::Kind::Doing:
            doing = record.text;
            break;
        case CheckRecord::Kind::Fault:
            fault = record.text;
            break;
        case CheckRecord::Kind::Utility:
            break;  // the list of utilities, read by RunParent
        }
    }
    if (concluded && endedWell) return;
    std::string how;
    if (!run.started)
        how = "could not start a child oculahost (error " + std::to_string(run.startError) + ")";
    else if (run.timedOut)
        how = "did not finish in time (a modal box left waiting, or a loop)";
    else {
        char code[48];
        std::snprintf(code, sizeof code, run.exitCode >= 0xC0000000u ? "crashed (exception 0x%08lX)" : "ended with exit code %lu",
                      static_cast<unsigned long>(run.exitCode));
        how = run.exitCode >= 0xC0000000u && !fault.empty() ? "crashed (" + fault + ")" : code;
    }
    const std::string when = concluded ? ", after the check, while the host let the plug-in go"
                             : doing.empty() ? std::string() : ", while " + doing;
    std::printf("FAIL %s: %s%s\n", checkName.c_str(), how.c_str(), when.c_str());
    ++tally.failed;
}

// Milliseconds for each child, not for the whole run: level 5 gives 60000 + 5 * 30000 = 210000,
// three and a half minutes.
DWORD TimeoutFor(int level) { return 60000u + 30000u * static_cast<DWORD>(level); }

// The children side by side, as many at once as there are processors; each
// still a process of its own, so that a crash fails its check alone.
std::vector<ChildRun> RunChildren(const std::vector<std::vector<std::string>>& argumentLists, DWORD timeoutMs) {
    // Sized before the threads start, so each result is written to its own element without a lock
    // and has the index of its argument list.
    std::vector<ChildRun> runs(argumentLists.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The atomic increment hands each index to one worker; a worker stops when it draws one
        // past the end.
        for (std::size_t i; (i = next++) < argumentLists.size();) runs[i] = RunChild(argumentLists[i], timeoutMs);
    };
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of one. An
    // empty list starts no threads.
    const std::size_t count =
        std::min<std::size_t>(argumentLists.size(), std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < count; ++i) workers.emplace_back(work);
    for (auto& worker : workers) worker.join();
    return runs;
}

int RunParent(const ValidationOptions& options) {
    std::printf("oculahost validate: level %d, plug-ins %s\n", options.level, options.pluginFolder.c_str());
    std::fflush(stdout);
    Tally tally;
    const std::string level = std::to_string(options.level);
    // The utilities, from one load in a child of their own; then the load
    // check and every check of every utility side by side.
    std::vector<std::string> utilities;
    const ChildRun listed =
        RunChild({"--validate-check", UtilitiesListName, "--level", level, "--plugins", options.pluginFolder},
                 TimeoutFor(options.level));
    for (const auto& line : listed.lines) {
        CheckRecord record;
        if (ReadRecord(line, record) && record.kind == CheckRecord::Kind::Utility) utilities.push_back(record.text);
    }
    std::vector<std::vector<std::string>> arguments = {
        {"--validate-check", LoadCheckName, "--level", level, "--plugins", options.pluginFolder}};
    std::vector<std::string> names = {LoadCheckName};
    for (const auto& utility : utilities) {
        for (const UtilityCheck& kind : UtilityChecks()) {
            if (options.level < kind.fromLevel) continue;
            arguments.push_back({"--validate-check", kind.name, "--utility", utility, "--level", level, "--plugins",
                                 options.pluginFolder});
            names.push_back(std::string(kind.name) + " " + utility);
        }
    }
    // Told in the checks' order, whichever ended first.
    const std::vector<ChildRun> runs = RunChildren(arguments, TimeoutFor(options.level));
    for (std::size_t i = 0; i < runs.size(); ++i) Report(runs[i], names[i], tally);
    std::printf("%d checks passed, %d failed\n", tally.passed, tally.failed);
    return tally.failed == 0 && tally.passed > 0 ? 0 : 1;
}

}  // namespace

int RunValidation(const ValidationOptions& given) {
    ValidationOptions options = given;
    if (options.pluginFolder.empty()) options.pluginFolder = DefaultPluginFolder();
    const DWORD attributes = GetFileAttributesW(WidePath(options.pluginFolder).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        std::fprintf(stderr, "oculahost: no plug-ins folder %s\n", options.pluginFolder.c_str());
        return 2;
    }
    if (!options.check.empty()) {
        const int result = RunCheckHere(options);
        std::fflush(stdout);
        return result;
    }
    return RunParent(options);
}

const char* ValidationHelp() {
    return "\noculahost [--plugins DIR] --validate [--level N]\n"
           "  puts every plug-in of the folder and every utility it registers through the checks of\n"
           "  the level, each in a child process: one line a check (PASS or FAIL, its name, the\n"
           "  utility, its figures or what went wrong), then \"N checks passed, M failed\".\n"
           "  Exit code 0 only when every check passed, 1 otherwise, 2 for a bad argument.\n"
           "Validation levels (--validate --level N, default 5; rounds grow with the level):\n"
           "  1  load and unload each plug-in, and reload it with each utility opened and closed, judging\n"
           "     the memory a reload keeps; open and close each utility; every control pressed\n"
           "     with every notification code, spinners typed to their limits, beyond, nan and inf\n"
           "  2  selection storms: none, one, several, a node twice, nodes removed between changes\n"
           "  3  random pick sequences in random viewports and cameras of extreme fields of view\n"
           "  4  each host-heap allocation failed in turn\n"
           "  5  each host service that may give none gives none, one call at a time\n"
           "     (the least a host should ask of a plug-in)\n"
           "  6  the page and its dialogs opened again and again: images their picture controls\n"
           "     leave behind, and the growth of the private memory per opening, judged\n"
           "  7  nodes far beyond float range of the camera, huge scales, two eyes equal up to rounding,\n"
           "     spinners set by the host to nan and infinity\n"
           "  8  none also from services no host leaves empty (a selected node, a viewport's window)\n"
           "  9, 10  more rounds\n"
           "After every round: viewports acquired = returned, control interfaces got = released,\n"
           "host-heap blocks and object states back, no node or parameter that is not finite, no\n"
           "node made on a camera's eye, and the GDI objects and windows the plug-in made freed.\n";
}

}  // namespace simhost