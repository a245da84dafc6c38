/*
 * Checks the sibling walk first over made-up chains, where loops can be laid out at will, and then
 * over real windows through ChildWindows.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <vector>

#include "child_windows.h"
#include "owners.h"

namespace {

// Numbers dressed as handles, which the walk only compares and passes on. W(0) is the null handle
// that ends a chain.
HWND W(int n) { return reinterpret_cast<HWND>(static_cast<INT_PTR>(n)); }

std::vector<int> Numbers(const std::vector<HWND>& windows) {
    std::vector<int> numbers;
    for (HWND w : windows) numbers.push_back(static_cast<int>(reinterpret_cast<INT_PTR>(w)));
    return numbers;
}

// Each case a chain of "next sibling" links as a system might give them.
TEST(ChildWindowsTest, AWalkEndsAtTheLastWindowOrAtOneItMetBefore) {
    const struct {
        const char* what;
        int first;
        std::map<int, int> next;
        std::vector<int> walked;
    } cases[] = {
        {"no first window", 0, {}, {}},
        {"one window", 1, {{1, 0}}, {1}},
        {"three, then the end", 1, {{1, 2}, {2, 3}, {3, 0}}, {1, 2, 3}},
        {"a window its own next", 1, {{1, 2}, {2, 2}}, {1, 2}},
        {"the first its own next", 1, {{1, 1}}, {1}},
        {"back to the first", 1, {{1, 2}, {2, 3}, {3, 1}}, {1, 2, 3}},
        {"back to one between", 1, {{1, 2}, {2, 3}, {3, 2}}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        int steps = 0;
        const auto walked = winkit::WalkWindows(W(c.first), [&](HWND w) {
            ++steps;
            const auto it = c.next.find(static_cast<int>(reinterpret_cast<INT_PTR>(w)));
            return W(it == c.next.end() ? 0 : it->second);
        });
        EXPECT_EQ(c.walked, Numbers(walked)) << c.what;
        // Each window may be asked for its next at most once. In the chain 1, 2, 3, back to 2, the
        // third step returns 2, which is already listed, so the walk stops at three steps for
        // three windows.
        EXPECT_LE(steps, static_cast<int>(c.walked.size())) << c.what << ": asked for more windows than it gave";
    }
}

TEST(ChildWindowsTest, TheChildrenOfAWindowAreEachGivenOnceAndNoGrandchild) {
    // Destroying the parent also destroys its child windows and theirs, so the handles in made
    // need no owners.
    winkit::unique_hwnd parent(CreateWindowExA(0, "STATIC", "parent", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr,
                                               GetModuleHandleA(nullptr), nullptr));
    ASSERT_TRUE(parent);
    std::vector<HWND> made;
    for (int i = 0; i < 3; ++i)
        made.push_back(CreateWindowExA(0, "STATIC", "child", WS_CHILD, 0, 20 * i, 50, 20, parent.get(), nullptr,
                                       GetModuleHandleA(nullptr), nullptr));
    ASSERT_TRUE(CreateWindowExA(0, "STATIC", "grandchild", WS_CHILD, 0, 0, 10, 10, made[0], nullptr,
                                GetModuleHandleA(nullptr), nullptr));

    std::vector<HWND> children = winkit::ChildWindows(parent.get());
    // ChildWindows gives the windows in their stacking order, not the order they were made in, so
    // both lists are sorted by handle. A repeated child or the grandchild would still make the
    // lists differ.
    std::sort(children.begin(), children.end());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, children);
    // With no parent the walk starts from null and gives an empty list.
    EXPECT_TRUE(winkit::ChildWindows(nullptr).empty());
}

}  // namespace
