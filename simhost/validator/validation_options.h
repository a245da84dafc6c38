#pragma once

// What a validation run is asked to do: apart from validator.h, so that the
// checks the parent runs need not include the parent's own header.

#include <string>

namespace simhost {

// The options of oculahost --validate, in the parent and in each child.
struct ValidationOptions {
    int level = 5;             // 1 to 10
    std::string pluginFolder;  // empty: plugins\ beside oculahost.exe
    // Set in the child: the one check to run here, and on which utility.
    std::string check, utility;
};

constexpr int MinimumLevel = 1;
constexpr int MaximumLevel = 10;

}  // namespace simhost
