// Faults the host injects into its own services: the named service gives
// none for its next call only, and the counters see nothing handed out.

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <set>
#include <string>

#include "hostside.h"
#include "faults.h"
#include "host.h"

namespace {

using simhost::Host;

// Inherits its new and delete from MaxHeapOperators, which puts its blocks on the host heap, where
// the "alloc" fault and HeapBlocksLive can see them.
struct HeapThing : MaxHeapOperators {
    int value = 0;
};

// Sets the scene so that the services tried below have something to give: Box01 is selected for
// SelectedNode, and viewport 3 looks through Camera01 for CameraNode. Without that, a null result
// would not tell a fault from an empty scene.
class FaultInjectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.LoadPlugins("test_plugins");
        host.UseDefaultScene();
        host.Select({host.GetScene().Find("Box01")});
        host.ViewportAt(3).LookThrough(host.GetScene().Find("Camera01"));
    }
    // Faults are armed and cleared through free functions, not through the host object, so one
    // left over from a failed test could otherwise hit the next.
    void TearDown() override { simhost::ClearFaults(); }

public:
    // Public because the service cases reach these through a reference to the fixture, which gives
    // a derived test class no access to protected members. The host is passed to them separately
    // for the same reason.
    simhost::SimNode* Node(const char* name) { return host.GetScene().Find(name); }
    SceneObject* Object(const char* name) { return Node(name)->ObjectReference(); }

protected:
    Host host;
};

// Whether the service handed something out, called as a plug-in calls it.
struct ServiceCase {
    const char* service;
    // True when the service gave something. It runs three times per case, so it has to leave the
    // host fit for another call.
    std::function<bool(FaultInjectionTest&, Host&)> gives;
};

TEST_F(FaultInjectionTest, EachServiceGivesNoneForItsNextCallOnly) {
    const ServiceCase cases[] = {
        {"SelectedNode", [](auto&, Host& h) { return h.SelectedNode(0) != nullptr; }},
        {"AcquireActiveViewport",
         [](auto&, Host& h) {
             Viewport* vpt = h.AcquireActiveViewport();
             // Returned at once, so that the repeated runs leave no viewport out.
             if (vpt) h.ReturnViewport(vpt);
             return vpt != nullptr;
         }},
        {"MainWindow", [](auto&, Host& h) { return h.MainWindow() != nullptr; }},
        {"AddPanelPage",
         [](auto&, Host& h) {
             const bool opened = h.OpenUtility("Test Utility") && h.PanelPage();
             // Closed whether or not the page appeared, so the next run opens the utility from the
             // same state.
             h.CloseUtility();
             return opened;
         }},
        {"MakeObject", [](auto&, Host& h) { return h.MakeObject(GeometrySuperClass, SphereClassKey) != nullptr; }},
        {"MakeObjectNode",
         [](auto&, Host& h) {
             // The object comes straight from the scene and not from the host's MakeObject, so the
             // only host service called here is the one under test.
             return h.MakeObjectNode(h.GetScene().MakeObject(GeometrySuperClass, SphereClassKey)) != nullptr;
         }},
        {"FindNodeByName", [](auto&, Host& h) { return h.FindNodeByName("Sphere01") != nullptr; }},
        {"Parameters", [](auto& t, Host&) { return t.Object("Sphere01")->Parameters() != nullptr; }},
        {"ParameterBlock", [](auto& t, Host&) { return t.Object("Sphere01")->ParameterBlock(0) != nullptr; }},
        {"BaseObject",
         [](auto&, Host& h) {
             SceneObject* derived = h.GetScene().MakeDerived(h.GetScene().Find("Sphere01")->Object());
             return derived->BaseObject() != nullptr;
         }},
        {"EvaluateAtTime", [](auto& t, Host&) { return t.Node("Box01")->EvaluateAtTime(0, 0).Object() != nullptr; }},
        {"ObjectReference", [](auto& t, Host&) { return t.Node("Box01")->ObjectReference() != nullptr; }},
        {"CameraNode", [](auto&, Host& h) { return h.ViewportAt(3).CameraNode() != nullptr; }},
        {"ViewWindowOf", [](auto&, Host& h) { return h.ViewportAt(0).ViewWindowOf() != nullptr; }},
    };
    std::set<std::string> covered;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.service);
        covered.insert(c.service);
        // Three calls per service: one before the fault, one with it armed and one after. The
        // first is fatal because a service that gives nothing anyway would make the second
        // meaningless.
        ASSERT_TRUE(c.gives(*this, host)) << "gave none before any fault";
        ASSERT_TRUE(host.InjectFault(c.service));
        EXPECT_FALSE(c.gives(*this, host)) << "gave something with the fault armed";
        EXPECT_TRUE(c.gives(*this, host)) << "still gave none on the call after";
    }
    for (const auto& name : Host::InjectableFaults()) {
        // Heap allocation is not a call on the host and has its own test below. Any other name the
        // host lists must appear in the table, so adding an injectable service without a case
        // fails here.
        if (name == "alloc") continue;
        EXPECT_TRUE(covered.count(name)) << name << " is injectable but untried here";
    }
}

TEST_F(FaultInjectionTest, FaultWaitsForTheCallAfterTheSkippedOnes) {
    // The number is how many calls pass before the fault strikes: with 2, calls one and two give
    // the node, the third gives none and the fourth gives it again, hence "yyny".
    ASSERT_TRUE(simhost::ArmFault("FindNodeByName", 2));
    std::string given;
    for (int i = 0; i < 4; ++i) given += host.FindNodeByName("Box01") ? 'y' : 'n';
    EXPECT_EQ(given, "yyny");
}

TEST_F(FaultInjectionTest, UnknownNamesAreRefusedAndArmNothing) {
    // Names must match exactly, so case and a trailing space matter. ReturnViewport is a service
    // of the host but hands nothing out, and it is refused like the made-up names.
    for (const char* name : {"", "selectednode", "SelectedNode ", "alloc next", "ReturnViewport", "Nothing"}) {
        EXPECT_FALSE(host.InjectFault(name)) << "'" << name << "'";
    }
    EXPECT_FALSE(simhost::ArmFault("MainWindow", -1));
    // These calls show that the refused names left no fault armed, the heap included.
    EXPECT_NE(host.SelectedNode(0), nullptr);
    EXPECT_NE(host.MainWindow(), nullptr);
    auto* thing = new HeapThing;
    EXPECT_NE(thing, nullptr);
    delete thing;
}

TEST_F(FaultInjectionTest, ViewportGivenAsNoneIsNeitherAcquiredNorOut) {
    ASSERT_TRUE(host.InjectFault("AcquireActiveViewport"));
    // Cleared after arming, so the dump compared below holds nothing but the one failed call.
    host.Log().Clear();
    EXPECT_EQ(host.AcquireActiveViewport(), nullptr);
    EXPECT_EQ(host.ViewportsOut(), 0);
    EXPECT_EQ(host.Log().Counters().viewportsAcquired, 0) << host.Log().Dump();
    EXPECT_EQ(host.Log().Dump(), "AcquireActiveViewport(fault -> none)\n");
}

TEST_F(FaultInjectionTest, AllocFailsTheNextHostHeapAllocationOnly) {
    // Blocks may already be live, so the checks are on the difference.
    const std::size_t before = HeapBlocksLive();
    ASSERT_TRUE(host.InjectFault("alloc"));
    // The new expression itself yields null here instead of throwing, so code that allocates this
    // way has to check the pointer.
    HeapThing* failed = new HeapThing;
    HeapThing* given = new HeapThing;
    EXPECT_EQ(failed, nullptr);
    EXPECT_NE(given, nullptr);
    // The failed allocation must not be counted; the one block is that of the second object.
    EXPECT_EQ(HeapBlocksLive(), before + 1);
    delete given;
    EXPECT_EQ(HeapBlocksLive(), before);
}

}  // namespace
