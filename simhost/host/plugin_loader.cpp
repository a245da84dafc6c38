#include "plugin_loader.h"

#include <algorithm>

#include "text.h"
#include "value_text.h"

namespace simhost {

namespace {

// A std::string must not be built from a null pointer, so null becomes "".
std::string Text(const char* s) { return s ? s : ""; }

// The system's words for why a file did not load, with no placeholder left in.
std::string LoadFailureText(DWORD code, const std::string& file) {
    if (code == ERROR_BAD_EXE_FORMAT) return "not a Windows DLL";
    char buffer[256] = {0};
    // Without arguments to insert, the placeholders must be ignored here; %1 is filled in by hand
    // below.
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buffer,
                   sizeof buffer, nullptr);
    std::string text = buffer;
    // System messages end in a full stop and a line break, which would look wrong inside the
    // caller's brackets.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    // The search goes on behind the inserted name, so a file name that itself contains "%1" cannot
    // make it loop forever.
    for (auto at = text.find("%1"); at != std::string::npos; at = text.find("%1", at + file.size()))
        text.replace(at, 2, file);
    // Also covers a failed FormatMessageA, as the buffer starts out zeroed.
    if (text.empty()) text = "error " + std::to_string(code);
    return text;
}

}  // namespace

std::string FormatClassKey(ClassKey key) { return "(" + FormatHex(key.a) + ", " + FormatHex(key.b) + ")"; }

std::string SuperClassName(SuperClassCode code) {
    switch (code) {
    case UtilitySuperClass: return "utility";
    case GeometrySuperClass: return "geometry";
    case HelperSuperClass: return "helper";
    case CameraSuperClass: return "camera";
    default: return "other";
    }
}

// A vector does not promise the order in which it destroys its elements, so they are popped one by
// one.
PluginLoader::~PluginLoader() {
    // Last loaded, first unloaded: a later plug-in may use an earlier one.
    while (!modules_.empty()) modules_.pop_back();
}

void PluginLoader::LoadFolder(const std::string& folder) {
    std::vector<std::string> files;
    // Names in UTF-8, as the folder's is and as reports show them.
    WIN32_FIND_DATAW found;
    if (winkit::unique_hfind search = winkit::FindFirstFileScoped(WidePath(folder + "\\*.dlu").c_str(), found)) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.push_back(Utf8Text(found.cFileName));
        } while (FindNextFileW(search.get(), &found));
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) LoadOne(folder, file);
}

void PluginLoader::LoadOne(const std::string& folder, const std::string& file) {
    const std::string path = folder + "\\" + file;
    // No error boxes for a file that is not a DLL: the refusal is reported here.
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    winkit::unique_hmodule module(LoadLibraryExW(WidePath(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    const DWORD error = GetLastError();
    SetErrorMode(oldMode);
    if (!module) {
        refused_.push_back({file, "not a loadable DLL (" + LoadFailureText(error, file) + ")"});
        return;
    }

    auto description = reinterpret_cast<LibDescriptionFn>(GetProcAddress(module.get(), "LibDescription"));
    auto numberClasses = reinterpret_cast<LibNumberClassesFn>(GetProcAddress(module.get(), "LibNumberClasses"));
    auto classDesc = reinterpret_cast<LibClassDescFn>(GetProcAddress(module.get(), "LibClassDesc"));
    auto version = reinterpret_cast<LibVersionFn>(GetProcAddress(module.get(), "LibVersion"));

    std::string missing;
    if (!description) missing += " LibDescription";
    if (!numberClasses) missing += " LibNumberClasses";
    if (!classDesc) missing += " LibClassDesc";
    if (!version) missing += " LibVersion";
    if (!missing.empty()) {
        refused_.push_back({file, "lacks the export(s)" + missing});
        return;
    }
    const std::uint32_t reported = version();
    if (reported != HostLibraryVersion) {
        refused_.push_back(
            {file, "reports LibVersion " + FormatHex(reported) + ", this host needs " + FormatHex(HostLibraryVersion)});
        return;
    }

    LoadedPlugin plugin;
    plugin.file = file;
    plugin.module = module.get();
    plugin.description = Text(description());
    const int count = numberClasses();
    for (int i = 0; i < count; ++i) {
        ClassDesc* cd = classDesc(i);
        if (!cd) continue;
        RegisteredClass rc;
        rc.descriptor = cd;
        // Each text is copied at once: a plug-in may load them all into one buffer.
        rc.displayName = Text(cd->DisplayName());
        rc.category = Text(cd->CategoryName());
        rc.superClass = cd->SuperClass();
        rc.key = cd->ClassIdentity();
        rc.listed = cd->IsListed() != 0;
        plugin.classes.push_back(rc);
    }
    loaded_.push_back(std::move(plugin));
    modules_.push_back(std::move(module));
}

// The match is exact, case included, and the first plug-in loaded wins. The result points into the
// loader's own records, so it must not outlive the loader.
const RegisteredClass* PluginLoader::FindClass(const std::string& displayName) const {
    for (const auto& plugin : loaded_)
        for (const auto& rc : plugin.classes)
            if (rc.displayName == displayName) return &rc;
    return nullptr;
}

std::string PluginLoader::Listing() const {
    std::string out;
    for (const auto& plugin : loaded_) {
        out += "plug-in " + plugin.file + ": " + plugin.description + "\n";
        for (const auto& rc : plugin.classes) {
            out += "  class \"" + rc.displayName + "\" in category \"" + rc.category + "\", super class " +
                   FormatHex(rc.superClass) + " (" + SuperClassName(rc.superClass) + "), key " +
                   FormatClassKey(rc.key) + (rc.listed ? ", listed" : ", not listed") + "\n";
        }
    }
    for (const auto& refused : refused_) out += "refused " + refused.file + ": " + refused.reason + "\n";
    if (loaded_.empty() && refused_.empty()) out += "no plug-ins found\n";
    return out;
}

}  // namespace simhost
