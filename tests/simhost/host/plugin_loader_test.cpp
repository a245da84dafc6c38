// The host's plug-in loader: a folder with a good plug-in beside broken ones.

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>

#include "plugin_loader.h"

namespace {

// Builds a scratch plug-in folder under the working directory, lets the loader scan it, and checks
// what it accepts, what it refuses and how it words both. Source files are named by relative path,
// so the tests need a working directory that holds the plugins and fixtures folders and
// hostsdk.dll. The fixture fills the folder before its test and empties it afterwards.
std::string Cwd() {
    char buffer[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, buffer);
    return buffer;
}

// A plugins folder of its own: the real plug-in, one of the wrong version,
// a text file and a DLL without the exports.
class LoaderFolder : public ::testing::Test {
protected:
    // A folder left by an interrupted run does no harm: the result of CreateDirectoryA is ignored,
    // and FALSE lets CopyFileA overwrite.
    void SetUp() override {
        folder = Cwd() + "\\loader_test_plugins";
        CreateDirectoryA(folder.c_str(), nullptr);
        ASSERT_TRUE(CopyFileA("plugins\\oculaport.dlu", (folder + "\\oculaport.dlu").c_str(), FALSE));
        ASSERT_TRUE(CopyFileA("fixtures\\wrong_version_plugin.dlu", (folder + "\\old.dlu").c_str(), FALSE));
        ASSERT_TRUE(CopyFileA("hostsdk.dll", (folder + "\\noexports.dlu").c_str(), FALSE));
        // The .dlu ending makes the loader try this file and refuse it, while readme.txt below
        // must show up in neither list.
        std::ofstream(folder + "\\notes.dlu") << "this is not a library\n";
        std::ofstream(folder + "\\readme.txt") << "not a plug-in name at all\n";
    }
    void TearDown() override {
        // Has to name each file SetUp writes, since RemoveDirectoryA removes only an empty
        // directory.
        for (const char* f : {"oculaport.dlu", "old.dlu", "noexports.dlu", "notes.dlu", "readme.txt"})
            DeleteFileA((folder + "\\" + f).c_str());
        RemoveDirectoryA(folder.c_str());
    }
    std::string folder;
};

TEST_F(LoaderFolder, ListsTheGoodPluginAndRefusesTheOthers) {
    // Declared outside the block so that the text can be checked after the loader is destroyed.
    std::string listing;
    {
        simhost::PluginLoader loader;
        loader.LoadFolder(folder);

        ASSERT_EQ(1u, loader.Loaded().size()) << loader.Listing();
        const auto& good = loader.Loaded()[0];
        EXPECT_EQ("oculaport.dlu", good.file);
        EXPECT_EQ("Oculaport 1.0 Oculaport Developers (oculaport.example)", good.description);
        ASSERT_EQ(1u, good.classes.size());
        const auto& rc = good.classes[0];
        EXPECT_EQ("Oculaport", rc.displayName);
        EXPECT_EQ("Zoredevi Dezuror", rc.category) << "copied before the next text overwrote it";
        EXPECT_EQ(0x1020u, rc.superClass);
        EXPECT_EQ(0x266a5c84u, rc.key.a);
        EXPECT_EQ(0x464b5ea4u, rc.key.b);
        EXPECT_TRUE(rc.listed);
        // Compares addresses: FindClass must return the very entry held in Loaded(), not a copy.
        EXPECT_EQ(&rc, loader.FindClass("Oculaport"));
        EXPECT_EQ(nullptr, loader.FindClass("Nothing"));

        struct Refusal { std::string file, reason; };
        // Matched by index, so the refusals must come in name order, not in the order SetUp made
        // the files.
        const Refusal expected[] = {
            {"noexports.dlu", "lacks the export(s) LibDescription LibNumberClasses LibClassDesc LibVersion"},
            {"notes.dlu", "not a loadable DLL (not a Windows DLL)"},
            {"old.dlu", "reports LibVersion 0x2BD21100, this host needs 0x2EE02100"},
        };
        ASSERT_EQ(3u, loader.Refused().size()) << loader.Listing();
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(expected[i].file, loader.Refused()[i].file);
            // rfind from position 0 can match only at the start, so this is a prefix test: further
            // text may follow the expected reason.
            EXPECT_EQ(0u, loader.Refused()[i].reason.rfind(expected[i].reason, 0))
                << "refusal of " << expected[i].file << ": " << loader.Refused()[i].reason;
            EXPECT_EQ(std::string::npos, loader.Refused()[i].reason.find('%'))
                << "a placeholder of the system's message left in: " << loader.Refused()[i].reason;
        }
        listing = loader.Listing();
    }
    EXPECT_NE(std::string::npos,
              listing.find("plug-in oculaport.dlu: Oculaport 1.0 Oculaport Developers (oculaport.example)\n"
                           "  class \"Oculaport\" in category \"Zoredevi Dezuror\", super class 0x1020 (utility), "
                           "key (0x266A5C84, 0x464B5EA4), listed\n"))
        << listing;
    EXPECT_NE(std::string::npos, listing.find("refused old.dlu: reports LibVersion 0x2BD21100")) << listing;
}

// Does without the fixture, so no files are copied. A missing folder must count as nothing found,
// not as a refusal.
TEST(Loader, AnEmptyOrMissingFolderLoadsNothing) {
    simhost::PluginLoader loader;
    loader.LoadFolder(Cwd() + "\\no_such_folder");
    EXPECT_TRUE(loader.Loaded().empty());
    EXPECT_TRUE(loader.Refused().empty());
    EXPECT_EQ("no plug-ins found\n", loader.Listing());
}

}  // namespace
