/*
 * Tests the scoped handle owners and the window base class. The owner tests first use plain
 * integers as handles, with release functions that append to shared lists, so the number and order
 * of releases can be compared exactly. Later tests use real windows, device contexts and brushes
 * and ask the system what became of them. Inner scopes end the owners' lives before the final
 * checks.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "base_window.h"
#include "owners.h"

namespace {

// A release call that writes down what it was given, in order.
std::vector<int> released;
// The release function is a template argument and cannot carry state, so it records into a
// namespace-level list. Handle 0 equals int() and means none, so the tests use nonzero handles.
void Release(int handle) { released.push_back(handle); }
using unique_int = winkit::unique_any<int, decltype(&Release), Release>;

std::vector<std::pair<int, int>> releasedWith;
void ReleaseWith(int context, int handle) { releasedWith.push_back({context, handle}); }
using unique_int_with = winkit::unique_any_with<int, int, decltype(&ReleaseWith), ReleaseWith>;

class OwnersTest : public ::testing::Test {
protected:
    // The lists outlive a single test, so they are emptied before each one.
    void SetUp() override {
        released.clear();
        releasedWith.clear();
    }
};

TEST_F(OwnersTest, EachHandleIsReleasedOnceByItsLastOwner) {
    {
        unique_int a(1);
        unique_int b(std::move(a));
        EXPECT_FALSE(a);
        EXPECT_EQ(b.get(), 1);
        unique_int c;
        c = std::move(b);
        EXPECT_TRUE(released.empty());
    }
    // Three owners have been destroyed, but a and b were emptied by the moves, so only c released
    // 1.
    EXPECT_EQ(released, std::vector<int>{1});
}

TEST_F(OwnersTest, ResetReleasesTheOldHandleFirstAndReleaseGivesItUp) {
    unique_int owner(1);
    owner.reset(2);
    EXPECT_EQ(released, std::vector<int>{1});
    EXPECT_EQ(owner.release(), 2);
    EXPECT_FALSE(owner);
    // release() left the owner with none, so this reset has nothing to pass to the release
    // function and the list stays as it was.
    owner.reset();
    EXPECT_EQ(released, std::vector<int>{1}) << "a none handle is never released";
}

TEST_F(OwnersTest, AnOwnerMovedOntoAnotherReleasesWhatThatHeld) {
    unique_int first(1), second(2);
    second = std::move(first);
    // The move empties first, then resets second to 1, which releases 2. Handle 1 is still held
    // here, so it is not in the list yet.
    EXPECT_EQ(released, std::vector<int>{2});
    EXPECT_EQ(second.get(), 1);
}

TEST_F(OwnersTest, AReleaseWithItsContextKeepsTheContextThroughAMove) {
    {
        unique_int_with a(7, 1);
        unique_int_with b;
        // b holds none, so the assignment releases nothing before it takes over context 7 and
        // handle 1.
        b = std::move(a);
        EXPECT_EQ(b.context(), 7);
    }
    EXPECT_EQ(releasedWith, (std::vector<std::pair<int, int>>{{7, 1}}));
}

TEST(WindowOwnersTest, RealHandlesGoBackToTheSystem) {
    HWND window = nullptr;
    {
        winkit::unique_hwnd owner(CreateWindowExA(0, "STATIC", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
        window = owner.get();
        ASSERT_TRUE(IsWindow(window));
        winkit::unique_hdc_window dc = winkit::GetDCScoped(window);
        ASSERT_TRUE(dc);
        winkit::unique_hbrush brush(CreateSolidBrush(RGB(1, 2, 3)));
        HGDIOBJ old = nullptr;
        {
            // This scope must end before brush is destroyed, since a brush should not be deleted
            // while selected into a DC.
            winkit::unique_select_object selected = winkit::SelectObjectScoped(dc.get(), brush.get());
            old = selected.get();
            EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_BRUSH), brush.get());
        }
        EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_BRUSH), old) << "the brush it replaced is selected again";
    }
    // Leaving the block destroyed the owners in reverse order: the brush, then the DC, then the
    // window it came from.
    EXPECT_FALSE(IsWindow(window));
    WIN32_FIND_DATAA data;
    EXPECT_FALSE(winkit::FindFirstFileScoped("Z:\\no such folder\\*", data)) << "none, not INVALID_HANDLE_VALUE";
}

// A window whose object counts the messages the base hands it.
class Counted : public BaseWindow<Counted> {
public:
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // The base clears its window before passing on WM_NCDESTROY, so Window() is already null
        // here while the window parameter still serves DefWindowProcA.
        if (message == WM_NCDESTROY) sawDestroyWithoutWindow = Window() == nullptr;
        if (message == WM_USER) ++users;
        return DefWindowProcA(window, message, wParam, lParam);
    }
    int users = 0;
    bool sawDestroyWithoutWindow = false;
};

TEST(BaseWindowTest, TheObjectGetsItsWindowsMessagesUntilTheWindowGoes) {
    WNDCLASSA cls{};
    cls.lpfnWndProc = Counted::WindowProc;
    cls.lpszClassName = "WinkitCounted";
    cls.hInstance = GetModuleHandleA(nullptr);
    ASSERT_TRUE(RegisterClassA(&cls));
    // The window stores a bare pointer to this object, so the object has to outlive the window.
    Counted counted;
    HWND window = CreateWindowExA(0, cls.lpszClassName, "", 0, 0, 0, 1, 1, nullptr, nullptr, cls.hInstance, &counted);
    ASSERT_TRUE(window);
    EXPECT_EQ(counted.Window(), window);
    // A window of the same thread is called directly by SendMessageA, so the count is up to date
    // when it returns.
    SendMessageA(window, WM_USER, 0, 0);
    SendMessageA(window, WM_USER, 0, 0);
    EXPECT_EQ(counted.users, 2);
    DestroyWindow(window);
    EXPECT_TRUE(counted.sawDestroyWithoutWindow);
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), 0);
    // A class can be unregistered only once its windows are gone; doing so lets the test register
    // the name again when repeated in one process.
    UnregisterClassA(cls.lpszClassName, cls.hInstance);
}

}  // namespace
