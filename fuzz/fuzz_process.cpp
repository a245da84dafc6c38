/*
 * Runs child programs side by side, with their standard streams bound to files in each launch's
 * folder, and gathers how they ended. RunAll keeps up to `jobs` children going: Start writes the
 * input and creates the process, a polling loop notices an end or an overrun, and Finish collects
 * the output and deletes the files. A launch's index ties together its result and its file names.
 * Around this lie helpers for quoting arguments, for paths and for removing folders.
 */
#include "fuzz_process.h"


#include "owners.h"
#include "text.h"

namespace fuzz {

// UTF-8 as Windows' wide calls take it: every path and command line of a
// child goes through CreateProcessW, as a person's shell starts it.
std::wstring Wide(const std::string& text) {
    // The first call measures and the second converts. The length is passed explicitly, so no
    // terminating zero is counted; empty text makes the call return 0 and gives an empty string.
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(std::size_t(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), n);
    return wide;
}

namespace {

using winkit::unique_handle;

std::string ReadFileText(const std::string& path) {
    std::string text;
    simhost::ReadWholeFile(path, text);
    return text;
}

// A file the child gets as a standard handle; none when it cannot be opened.
unique_handle InheritedFile(const std::string& path, bool write) {
    // The TRUE makes the handle inheritable; without it the child could not use it as a standard
    // stream.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE file = CreateFileW(Wide(path).c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, write ? CREATE_ALWAYS : OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, which is not null, so it is turned
    // into null for the tests in Start.
    return unique_handle(file == INVALID_HANDLE_VALUE ? nullptr : file);
}

// One child on its way: its process and when it started.
struct Child {
    std::size_t index = 0;
    unique_handle process;
    ULONGLONG started = 0;
};

// Returns false as soon as a step fails and leaves `child` untouched then. This process's ends of
// the three files close on return; the child keeps its inherited copies, and the next child does
// not inherit them.
bool Start(const Launch& launch, std::size_t index, Child& child) {
    // The index keeps launches of one RunAll apart in a shared folder: launch 3 uses run3.in,
    // run3.out and run3.err.
    const std::string stem = launch.folder + "\\run" + std::to_string(index);
    if (!simhost::WriteWholeFile(stem + ".in", launch.input)) return false;
    const unique_handle in = InheritedFile(stem + ".in", false);
    const unique_handle out = InheritedFile(stem + ".out", true);
    const unique_handle err = InheritedFile(stem + ".err", true);
    if (!in || !out || !err) return false;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.get();
    startup.hStdOutput = out.get();
    startup.hStdError = err.get();
    PROCESS_INFORMATION info{};
    // CreateProcessW may write into the command line, so it gets a buffer of its own that can be
    // changed.
    std::wstring commandLine = Wide(launch.commandLine);
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, Wide(launch.folder).c_str(),
                        &startup, &info))
        return false;
    CloseHandle(info.hThread);
    child.index = index;
    child.process.reset(info.hProcess);
    child.started = GetTickCount64();
    return true;
}

void Finish(const Launch& launch, Child& child, Ran& ran, bool timedOut) {
    if (timedOut) {
        // Ending a process is asynchronous. The wait, itself limited to ten seconds, lets the
        // child go before its exit code and output are read.
        TerminateProcess(child.process.get(), 9999);
        WaitForSingleObject(child.process.get(), 10000);
    }
    // Set nowhere else in this process runner, so a launch that Start could not begin keeps
    // `started` false in its result.
    ran.started = true;
    ran.timedOut = timedOut;
    GetExitCodeProcess(child.process.get(), &ran.exitCode);
    ran.seconds = double(GetTickCount64() - child.started) / 1000.0;
    const std::string stem = launch.folder + "\\run" + std::to_string(child.index);
    ran.out = ReadFileText(stem + ".out");
    ran.err = ReadFileText(stem + ".err");
    for (const char* end : {".in", ".out", ".err"}) DeleteFileW(Wide(stem + end).c_str());
    child.process.reset();
}

}  // namespace

// `jobs` must be at least 1, or nothing would start and the loop would not end. Windows waits on
// at most 64 handles in one call; with more, the wait below returns at once instead of pausing.
std::vector<Ran> RunAll(const std::vector<Launch>& launches, int jobs) {
    std::vector<Ran> results(launches.size());
    std::vector<Child> running;
    std::size_t next = 0;
    while (next < launches.size() || !running.empty()) {
        while (next < launches.size() && int(running.size()) < jobs) {
            Child child;
            if (Start(launches[next], next, child)) running.push_back(std::move(child));
            ++next;
        }
        // Reached with nothing running when the last launches failed to start; there is no handle
        // to wait for.
        if (running.empty()) continue;
        std::vector<HANDLE> handles;
        for (const Child& child : running) handles.push_back(child.process.get());
        // Wakes when a child ends, or after 200 ms to look at the time limits. The result is not
        // needed, since each child is tested below.
        WaitForMultipleObjects(DWORD(handles.size()), handles.data(), FALSE, 200);
        const ULONGLONG now = GetTickCount64();
        for (std::size_t i = 0; i < running.size();) {
            Child& child = running[i];
            // An end is tested before the limit, so a child that finished late but by itself is
            // not marked as timed out. With a limit of 10000, a child still running after 10100 ms
            // is late.
            const bool ended = WaitForSingleObject(child.process.get(), 0) == WAIT_OBJECT_0;
            const bool late = !ended && now - child.started > launches[child.index].limitMs;
            if (ended || late) {
                Finish(launches[child.index], child, results[child.index], late);
                // The next child moves into place i, so i stays; `child` must not be used after
                // this.
                running.erase(running.begin() + std::ptrdiff_t(i));
            } else {
                ++i;
            }
        }
    }
    return results;
}

std::string Argument(const std::string& word) {
    // Backslashes alone need no quoting, as they are special only before a quote. An empty word
    // must be quoted or it would vanish from the command line.
    if (!word.empty() && word.find_first_of(" \t\"") == std::string::npos) return word;
    std::string quoted = "\"";
    std::size_t slashes = 0;
    for (char c : word) {
        if (c == '\\') {
            ++slashes;
        } else {
            // The backslashes just before this quote are already copied; as many again double
            // them, and one more escapes the quote. One backslash and a quote thus become three
            // backslashes and a quote.
            if (c == '"') quoted.append(slashes + 1, '\\');
            slashes = 0;
        }
        quoted += c;
    }
    quoted.append(slashes, '\\');
    return quoted + "\"";
}

// Empties the folder depth first, because RemoveDirectoryW takes only an empty one. Failures are
// not reported.
void RemoveFolder(const std::string& folder) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(Wide(folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            // The name goes back to UTF-8 because paths are joined here as UTF-8 and widened again
            // for each call.
            const int n = WideCharToMultiByte(CP_UTF8, 0, name.c_str(), int(name.size()), nullptr, 0, nullptr, nullptr);
            std::string narrow(std::size_t(n > 0 ? n : 0), '\0');
            WideCharToMultiByte(CP_UTF8, 0, name.c_str(), int(name.size()), narrow.data(), n, nullptr, nullptr);
            const std::string path = folder + "\\" + narrow;
            // A link to a folder goes, not what it links to.
            const DWORD attributes = found.dwFileAttributes;
            if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) RemoveFolder(path);
            else if (attributes & FILE_ATTRIBUTE_DIRECTORY) RemoveDirectoryW(Wide(path).c_str());
            else DeleteFileW(Wide(path).c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(Wide(folder).c_str());
}

std::string ProgramFolder() {
    char path[MAX_PATH * 4] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of("\\/"));
}

std::string FullPath(const std::string& path) {
    char full[MAX_PATH * 4] = {};
    const DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    // When the buffer is too small, the call returns the size it needs, which is not below `sizeof
    // full`; then, and on failure with 0, the path comes back as given.
    return n > 0 && n < sizeof full ? std::string(full) : path;
}

}  // namespace fuzz
