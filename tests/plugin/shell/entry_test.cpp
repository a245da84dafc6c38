// The library entry and the exports, through the built oculaport.dlu loaded
// as a host loads it.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "hostside.h"
#include "hostsdk/plugin.h"

namespace {

// Loads the built plug-in once for the suite and checks it from outside: its PE headers, export
// and import tables, string and version resources, and how its exports and entry point behave. The
// fixture keeps the module handle the tests share, and reads the mapped image through it. An
// observer counts control initialisations during the load and a later test compares that count, so
// it must be set before the library is loaded. Calling the entry point by hand changes the handle
// the library keeps, so a test that passes null must put the real one back.
constexpr const char* kPluginPath = "plugins\\oculaport.dlu";

// Adds up over the whole suite and is not reset between tests, so a value of 1 in a later test
// still stands for the load itself.
int initCustomControlsCalls = 0;
// The call name is compared as text, because comparing the two char pointers would compare
// addresses.
void CountLibraryCalls(void*, const char* call, const char*, CallEffect) {
    if (std::string(call) == "InitCustomControls") ++initCustomControlsCalls;
}

class PluginEntry : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SetLibraryCallObserver(CountLibraryCalls, nullptr);
        module = LoadLibraryA(kPluginPath);
        ASSERT_NE(nullptr, module) << "LoadLibrary failed, error " << GetLastError();
        // The observer is on only around the load, so what the tests call in between does not
        // reach the counter.
        SetLibraryCallObserver(nullptr, nullptr);
    }
    static void TearDownTestSuite() { FreeLibrary(module); }

    // The cast is unchecked, so Fn has to be the export's exact signature.
    template <typename Fn>
    static Fn Export(const char* name) {
        return reinterpret_cast<Fn>(GetProcAddress(module, name));
    }

    // A module handle is the address the image is mapped at, and e_lfanew is the offset from there
    // to the NT headers. The 64-bit layout is assumed here and confirmed by the Magic check in the
    // first test.
    static const IMAGE_NT_HEADERS64* Headers() {
        auto base = reinterpret_cast<const BYTE*>(module);
        auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        return reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + dos->e_lfanew);
    }
    // The image is already mapped by the loader, so a relative address is simply added to the
    // base, with no translation through the section table.
    template <typename T>
    static const T* AtRva(DWORD rva) {
        return reinterpret_cast<const T*>(reinterpret_cast<const BYTE*>(module) + rva);
    }

    // The library's entry point as the loader calls it.
    static BOOL CallEntry(HINSTANCE handle, DWORD reason) {
        using Entry = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);
        // AtRva gives a pointer to const, which cannot be cast straight to a function pointer,
        // hence the const_cast.
        auto entry = reinterpret_cast<Entry>(const_cast<BYTE*>(AtRva<BYTE>(Headers()->OptionalHeader.AddressOfEntryPoint)));
        return entry(handle, reason, nullptr);
    }

    static HMODULE module;
};
HMODULE PluginEntry::module = nullptr;

TEST_F(PluginEntry, IsAPE32PlusDllWithItsModuleNameAndOrdinals) {
    const IMAGE_NT_HEADERS64* nt = Headers();
    EXPECT_EQ(IMAGE_NT_OPTIONAL_HDR64_MAGIC, nt->OptionalHeader.Magic);
    EXPECT_EQ(IMAGE_FILE_MACHINE_AMD64, nt->FileHeader.Machine);
    EXPECT_TRUE(nt->FileHeader.Characteristics & IMAGE_FILE_DLL);

    const auto& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    ASSERT_NE(0u, dir.VirtualAddress);
    auto exports = AtRva<IMAGE_EXPORT_DIRECTORY>(dir.VirtualAddress);
    // The export directory carries a module name of its own, which need not match the name of the
    // file that was loaded.
    EXPECT_STREQ("Rovaruv_erorerud.dll", AtRva<char>(exports->Name));

    std::map<std::string, DWORD> ordinals;
    auto names = AtRva<DWORD>(exports->AddressOfNames);
    auto nameOrdinals = AtRva<WORD>(exports->AddressOfNameOrdinals);
    // The two arrays run in parallel. A name's entry in nameOrdinals counts from zero, so Base is
    // added to get the public ordinal: with a Base of 1, entry 0 is ordinal 1.
    for (DWORD i = 0; i < exports->NumberOfNames; ++i)
        ordinals[AtRva<char>(names[i])] = exports->Base + nameOrdinals[i];
    const std::map<std::string, DWORD> expected = {
        {"LibDescription", 1}, {"LibNumberClasses", 2}, {"LibClassDesc", 3}, {"LibVersion", 4}};
    // The maps are compared whole, so an extra named export fails just as a missing one does.
    EXPECT_EQ(expected, ordinals);

    // A host may look an export up by name or by ordinal, and both must lead to the same address.
    for (const auto& [name, ordinal] : expected)
        EXPECT_EQ(GetProcAddress(module, name.c_str()), GetProcAddress(module, MAKEINTRESOURCEA(ordinal))) << name;
}

TEST_F(PluginEntry, ImportsOnlyHostSdkAndSystemLibraries) {
    const auto& dir = Headers()->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    ASSERT_NE(0u, dir.VirtualAddress);
    std::vector<std::string> imports;
    // The import table has no count; a descriptor whose Name is 0 ends it.
    for (auto d = AtRva<IMAGE_IMPORT_DESCRIPTOR>(dir.VirtualAddress); d->Name; ++d) {
        std::string name = AtRva<char>(d->Name);
        // Library names are not case-sensitive, so they are lowered before the lookup. The
        // unsigned char cast keeps tolower's argument in its valid range.
        for (auto& c : name) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        imports.push_back(name);
    }
    const std::vector<std::string> allowed = {"hostsdk.dll", "kernel32.dll", "user32.dll", "gdi32.dll",
                                              "comctl32.dll", "shell32.dll", "msvcrt.dll", "advapi32.dll"};
    // The allowed list only limits what may be imported; this flag makes sure the host SDK really
    // is.
    bool hostsdk = false;
    for (const auto& name : imports) {
        hostsdk = hostsdk || name == "hostsdk.dll";
        const bool system = std::find(allowed.begin(), allowed.end(), name) != allowed.end() ||
                            name.rfind("api-ms-win-", 0) == 0;
        EXPECT_TRUE(system) << "unexpected import " << name;
    }
    EXPECT_TRUE(hostsdk);
}

TEST_F(PluginEntry, ReportsTheHostVersionAndOneClass) {
    EXPECT_EQ(786440448u, Export<LibVersionFn>("LibVersion")());
    EXPECT_EQ(1, Export<LibNumberClassesFn>("LibNumberClasses")());
    auto classDesc = Export<LibClassDescFn>("LibClassDesc");
    ClassDesc* cd = classDesc(0);
    ASSERT_NE(nullptr, cd);
    EXPECT_EQ(cd, classDesc(0)) << "the same descriptor every call";
    // The class count is 1, so 0 is the one valid index; the values on either side of it must give
    // null.
    EXPECT_EQ(nullptr, classDesc(1));
    EXPECT_EQ(nullptr, classDesc(-1));
    EXPECT_STREQ("Oculaport 1.0 Oculaport Developers (oculaport.example)", Export<LibDescriptionFn>("LibDescription")());
}

TEST_F(PluginEntry, TextsShareOneBuffer) {
    ClassDesc* cd = Export<LibClassDescFn>("LibClassDesc")(0);
    // The order matters: the category is loaded after the name, so reading through the name
    // pointer afterwards shows the category's text. A caller that needs both must copy the first
    // before asking for the second.
    const char* name = cd->DisplayName();
    const char* category = cd->CategoryName();
    EXPECT_EQ(name, category) << "both load into the one buffer";
    EXPECT_STREQ("Zoredevi Dezuror", name) << "the later load overwrote the earlier text";
    const char* description = Export<LibDescriptionFn>("LibDescription")();
    EXPECT_EQ(name, description);
}

TEST_F(PluginEntry, StringTableByIdentifier) {
    const std::map<int, std::string> strings = {
        {1, "Oculaport"},        {2, "Parameters"},          {5, "Zoredevi Dezuror"},
        {6, "Multiple Selected"}, {7, "None Selected"}, {3, ""}, {8, ""}};
    for (const auto& [id, text] : strings) {
        char buffer[256] = "unchanged";
        // LoadStringA returns the number of characters copied without the terminator, and 0 when
        // the identifier has no string.
        const int n = LoadStringA(module, id, buffer, sizeof buffer);
        if (text.empty()) {
            EXPECT_EQ(0, n) << "string " << id << " should not exist, got '" << buffer << "'";
        } else {
            EXPECT_EQ(text, std::string(buffer, n)) << "string " << id;
        }
    }
}

TEST_F(PluginEntry, VersionBlock) {
    DWORD ignored = 0;
    // The version functions take a path, so this test reads the file on disk and not the loaded
    // module.
    const DWORD size = GetFileVersionInfoSizeA(kPluginPath, &ignored);
    ASSERT_NE(0u, size);
    std::vector<char> data(size);
    ASSERT_TRUE(GetFileVersionInfoA(kPluginPath, 0, size, data.data()));

    // VerQueryValueA hands back pointers into data, so nothing is freed here and data must outlive
    // them.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    // MAKELONG takes the low word first, so (1, 3) is 0x00030001: major 3 in the high word, minor
    // 1 in the low one.
    EXPECT_EQ(MAKELONG(1, 3), fixed->dwFileVersionMS);
    EXPECT_EQ(0u, fixed->dwFileVersionLS);
    EXPECT_EQ(MAKELONG(1, 3), fixed->dwProductVersionMS);
    EXPECT_EQ(0u, fixed->dwProductVersionLS);
    EXPECT_EQ(0x3Fu, fixed->dwFileFlagsMask);
    EXPECT_EQ(0u, fixed->dwFileFlags);
    EXPECT_EQ(0x40004u, fixed->dwFileOS);
    EXPECT_EQ(2u, fixed->dwFileType);
    EXPECT_EQ(0u, fixed->dwFileSubtype);

    struct Translation { WORD language, codePage; }* translation = nullptr;
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
    EXPECT_EQ(0x409, translation->language);
    // The same pair names the string block read below: 0409 is the language and 04b0 is 1200 in
    // hexadecimal.
    EXPECT_EQ(1200, translation->codePage);

    const std::map<std::string, std::string> fields = {
        {"FileDescription", "Oculaport"}, {"FileVersion", "1.0"},         {"InternalName", "Oculaport"},
        {"OriginalFilename", "oculaport.dlu"}, {"ProductName", "3D Studio MAX"}, {"ProductVersion", "3.1.0.0"}};
    for (const auto& [field, value] : fields) {
        char* text = nullptr;
        const std::string path = "\\StringFileInfo\\040904b0\\" + field;
        ASSERT_TRUE(VerQueryValueA(data.data(), path.c_str(), reinterpret_cast<void**>(&text), &length)) << field;
        EXPECT_EQ(value, std::string(text)) << field;
    }
    for (const char* field : {"CompanyName", "LegalCopyright", "Comments"}) {
        char* text = nullptr;
        const std::string path = std::string("\\StringFileInfo\\040904b0\\") + field;
        ASSERT_TRUE(VerQueryValueA(data.data(), path.c_str(), reinterpret_cast<void**>(&text), &length)) << field;
        EXPECT_GT(std::string(text).size(), 0u) << field;
    }
}

TEST_F(PluginEntry, ControlsAreInitialisedOnceAcrossEntryCalls) {
    EXPECT_EQ(1, initCustomControlsCalls) << "the load initialised the controls";
    SetLibraryCallObserver(CountLibraryCalls, nullptr);
    // A real thread goes through the loader; the two direct calls then cover both thread reasons
    // and also show what the entry returns.
    std::thread([] {}).join();  // thread attach and detach
    EXPECT_TRUE(CallEntry(reinterpret_cast<HINSTANCE>(module), DLL_THREAD_ATTACH));
    EXPECT_TRUE(CallEntry(reinterpret_cast<HINSTANCE>(module), DLL_THREAD_DETACH));
    SetLibraryCallObserver(nullptr, nullptr);
    EXPECT_EQ(1, initCustomControlsCalls) << "later entry calls initialise nothing again";
}

TEST_F(PluginEntry, EveryEntryCallStoresTheHandleItIsGiven) {
    auto description = Export<LibDescriptionFn>("LibDescription");
    ClassDesc* cd = Export<LibClassDescFn>("LibClassDesc")(0);
    // A thread reason is used with the null handle to show that storing it is not limited to
    // process attach.
    ASSERT_TRUE(CallEntry(nullptr, DLL_THREAD_DETACH));
    EXPECT_EQ(nullptr, description()) << "no module handle, no text";
    EXPECT_EQ(nullptr, cd->DisplayName());
    // Puts the real handle back. The module is shared by the suite, so later tests would otherwise
    // get no texts.
    ASSERT_TRUE(CallEntry(reinterpret_cast<HINSTANCE>(module), DLL_THREAD_ATTACH));
    EXPECT_STREQ("Oculaport", cd->DisplayName());
}

}  // namespace
