#pragma once

#include <windows.h>

#include <cstddef>

namespace simhost {

// One import a host redirects in a module it loaded: calls the module makes
// to library!function go to the replacement instead.
struct ImportRedirect {
    const char* library;  // "user32.dll", case ignored
    const char* function;
    void* replacement;
};

// Rewrites the module's import address table for each redirect it finds,
// by name or, where the module imports by ordinal, by address. Returns how
// many entries it rewrote.
int RedirectImports(HMODULE module, const ImportRedirect* redirects, std::size_t count);

template <std::size_t N>
int RedirectImports(HMODULE module, const ImportRedirect (&redirects)[N]) {
    return RedirectImports(module, redirects, N);
}

}  // namespace simhost
