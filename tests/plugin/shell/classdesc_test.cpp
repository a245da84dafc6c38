// The class descriptor that LibClassDesc hands out, through the built
// oculaport.dlu.

#include <gtest/gtest.h>
#include <windows.h>

#include "hostsdk/plugin.h"

namespace {

// Loads the built plug-in library once for the whole suite and checks the descriptor it exports.
// SetUp looks the descriptor up again for each test and stops if the library or its export is
// absent. The path is relative, so the tests depend on the working directory, and the descriptor
// is valid only until the library is freed after the last test.
class ClassDescriptor : public ::testing::Test {
protected:
    static void SetUpTestSuite() { module = LoadLibraryA("plugins\\oculaport.dlu"); }
    static void TearDownTestSuite() {
        if (module) FreeLibrary(module);
        module = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(nullptr, module) << "error " << GetLastError();
        auto classDesc = reinterpret_cast<LibClassDescFn>(GetProcAddress(module, "LibClassDesc"));
        ASSERT_NE(nullptr, classDesc);
        cd = classDesc(0);
        ASSERT_NE(nullptr, cd);
    }

    static HMODULE module;
    ClassDesc* cd = nullptr;
};
HMODULE ClassDescriptor::module = nullptr;

TEST_F(ClassDescriptor, NamesItsUtilityClass) {
    EXPECT_EQ(1, cd->IsListed());
    EXPECT_STREQ("Oculaport", cd->DisplayName());
    EXPECT_STREQ("Zoredevi Dezuror", cd->CategoryName());
    EXPECT_EQ(0x1020u, cd->SuperClass());
    const ClassKey key = cd->ClassIdentity();
    EXPECT_EQ(0x266a5c84u, key.a);
    EXPECT_EQ(0x464b5ea4u, key.b);
    EXPECT_EQ(0, cd->PublishedInterfaceCount());

    void* utility = cd->Produce(0);
    ASSERT_NE(nullptr, utility);
    // The argument makes no difference to the address returned, and callers share the object, so
    // none may delete it.
    EXPECT_EQ(utility, cd->Produce(1)) << "Produce hands out the one static object";
    EXPECT_EQ(utility, cd->Produce(0));
}

}  // namespace
