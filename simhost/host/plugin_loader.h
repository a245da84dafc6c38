#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "owners.h"
#include "hostsdk/plugin.h"

namespace simhost {

// One class a plug-in registers, as its descriptor reports it.
struct RegisteredClass {
    ClassDesc* descriptor = nullptr;
    std::string displayName;
    std::string category;
    SuperClassCode superClass = 0;
    ClassKey key;
    bool listed = false;
};

struct LoadedPlugin {
    std::string file;  // file name within the plugins folder
    HMODULE module = nullptr;  // the loader's own, while the loader lives
    std::string description;
    std::vector<RegisteredClass> classes;
};

struct RefusedPlugin {
    std::string file;
    std::string reason;
};

// Loads every *.dlu of a folder, in name order. A plug-in that is not a DLL,
// lacks one of the four exports or reports another LibVersion is refused and
// unloaded; the others load all the same.
class PluginLoader {
public:
    PluginLoader() = default;
    PluginLoader(const PluginLoader&) = delete;
    PluginLoader& operator=(const PluginLoader&) = delete;
    ~PluginLoader();  // unloads what it loaded, last first

    void LoadFolder(const std::string& folder);

    const std::vector<LoadedPlugin>& Loaded() const { return loaded_; }
    const std::vector<RefusedPlugin>& Refused() const { return refused_; }

    // The class of that display name among the loaded plug-ins, or none.
    const RegisteredClass* FindClass(const std::string& displayName) const;

    // The listing a person reads: each plug-in, its description and classes.
    std::string Listing() const;

private:
    void LoadOne(const std::string& folder, const std::string& file);

    std::vector<LoadedPlugin> loaded_;
    std::vector<winkit::unique_hmodule> modules_;  // those of loaded_, in the same order
    std::vector<RefusedPlugin> refused_;
};

std::string FormatClassKey(ClassKey key);
std::string SuperClassName(SuperClassCode code);

}  // namespace simhost
