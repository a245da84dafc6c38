/*
 * Walks a loaded module's import table in memory and overwrites each address slot that a redirect
 * matches, so later calls through that slot reach the replacement. A slot is matched by imported
 * name where the module has a name table, otherwise by the address it holds. The old address is
 * not handed back, so a replacement that needs the real function must find it itself, as
 * ModalRecorder does with GetProcAddress.
 */
#include "imports.h"

namespace simhost {

int RedirectImports(HMODULE module, const ImportRedirect* redirects, std::size_t count) {
    if (!module) return 0;
    auto* base = reinterpret_cast<BYTE*>(module);
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return 0;
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE) return 0;
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!imports.VirtualAddress) return 0;

    int redirected = 0;
    for (auto* entry = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); entry->Name; ++entry) {
        const char* library = reinterpret_cast<const char*>(base + entry->Name);
        auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
        // Without this table the names are gone: the loader has written addresses over the slots.
        auto* name = entry->OriginalFirstThunk ? reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk)
                                               : nullptr;
        HMODULE loaded = GetModuleHandleA(library);
        for (; slot->u1.Function; ++slot, name = name ? name + 1 : nullptr) {
            for (std::size_t i = 0; i < count; ++i) {
                const ImportRedirect& r = redirects[i];
                if (lstrcmpiA(library, r.library) != 0) continue;
                bool match = false;
                if (name && !IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal)) {
                    auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + name->u1.AddressOfData);
                    match = lstrcmpA(reinterpret_cast<const char*>(byName->Name), r.function) == 0;
                } else if (loaded) {
                    // A slot already redirected no longer holds the exported address, so a second
                    // pass skips it here, while by name it would match again.
                    match = slot->u1.Function == reinterpret_cast<ULONG_PTR>(GetProcAddress(loaded, r.function));
                }
                if (!match) continue;
                DWORD old;
                // The table may be read-only; a slot that cannot be unlocked stays as it was and
                // is not counted.
                if (VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE, &old)) {
                    slot->u1.Function = reinterpret_cast<ULONG_PTR>(r.replacement);
                    VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, old, &old);
                    ++redirected;
                }
            }
        }
    }
    return redirected;
}

}  // namespace simhost
