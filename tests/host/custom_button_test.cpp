// The host's custom buttons: how they paint, their check state and commands,
// their images and their tooltips.

#include <gtest/gtest.h>

#include <string>

#include "controls_fixture.h"

namespace {

// Buttons ------------------------------------------------------------------------

// The client area as the button paints it for a picture of the panel.
class Picture {
public:
    // Has the control draw into a bitmap in memory through WM_PRINTCLIENT, so the picture does not
    // depend on the window being visible or uncovered. The message is sent, not posted, so the
    // pixels are ready when the constructor returns.
    explicit Picture(HWND window) {
        GetClientRect(window, &client_);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = client_.right;
        // A negative height makes the rows run from the top down, in the order of client
        // coordinates.
        info.bmiHeader.biHeight = -client_.bottom;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        {
            // The screen DC is needed just to create the two objects, and the block gives it back
            // at once.
            winkit::unique_hdc_window screen = winkit::GetDCScoped(nullptr);
            dc_.reset(CreateCompatibleDC(screen.get()));
            bitmap_.reset(CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, nullptr, nullptr, 0));
        }
        selected_ = winkit::SelectObjectScoped(dc_.get(), bitmap_.get());
        winkit::unique_hbrush unpainted(CreateSolidBrush(Unpainted));
        // Fills the bitmap with a marker colour first, so that pixels the control leaves alone can
        // be told from those it paints. A control that paints in this very colour would count as
        // not painting there.
        FillRect(dc_.get(), &client_, unpainted.get());
        SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_.get()), PRF_CLIENT);
    }
    static constexpr COLORREF Unpainted = RGB(255, 0, 255);

    COLORREF At(int x, int y) const { return GetPixel(dc_.get(), x, y); }
    int PaintedPixels() const {
        int painted = 0;
        // Stays inside the client area: beyond the bitmap GetPixel gives CLR_INVALID, which would
        // count as painted.
        for (int y = 0; y < client_.bottom; ++y)
            for (int x = 0; x < client_.right; ++x) painted += At(x, y) != Unpainted;
        return painted;
    }
    int Width() const { return client_.right; }
    int Height() const { return client_.bottom; }

private:
    RECT client_{};
    winkit::unique_hdc dc_;
    winkit::unique_hbitmap bitmap_;
    winkit::unique_select_object selected_;  // put back before the bitmap and the DC go
};

TEST_F(ControlsTest, EveryControlPaintsItselfForAPicture) {
    unique_spinner spinner = SpinnerA(0.0f, 10.0f, 5.0f, 1.0f);
    for (int id : {IDC_EDIT_A, IDC_SPIN_A, IDC_CHECK, IDC_PUSH}) {
        SCOPED_TRACE(id);
        Picture picture(Item(id));
        // An empty client area would make the check below fail for the wrong reason.
        ASSERT_GT(picture.Width() * picture.Height(), 0);
        EXPECT_GT(picture.PaintedPixels(), 0);
    }
}

TEST_F(ControlsTest, CheckButtonStateIsWhatTheOwnerSets) {
    unique_button button(GetICustButton(Item(IDC_CHECK)));
    ASSERT_NE(button.get(), nullptr);
    // A button starts as a push button with colour 4 as its highlight, before the owner sets
    // anything.
    EXPECT_EQ(button->ButtonKind(), PushButtonKind);
    EXPECT_EQ(button->ButtonHighlight(), GetColorManager()->ColorByIndex(4));
    button->SetButtonKind(CheckButtonKind);
    EXPECT_EQ(button->ButtonKind(), CheckButtonKind);

    const int states[] = {1, 0, 1};
    for (int checked : states) {
        button->SetButtonChecked(checked);
        EXPECT_EQ(button->IsButtonChecked(), checked);
        // The click must not flip the state by itself; an owner that wants a toggle calls
        // SetButtonChecked when the command arrives. The states 1, 0, 1 show this from both sides.
        SendMessageA(Item(IDC_CHECK), BM_CLICK, 0, 0);
        EXPECT_EQ(button->IsButtonChecked(), checked) << "a click left the state to the owner";
    }
}

TEST_F(ControlsTest, ButtonClickSendsItsCommand) {
    enum class Way { DownUpInside, BmClick, UpOutside, UpWithoutDown, Disabled };
    struct Case {
        const char* name;
        Way way;
        size_t commands;
    };
    const Case cases[] = {
        {"down and up inside", Way::DownUpInside, 1}, {"BM_CLICK", Way::BmClick, 1},
        {"let go outside", Way::UpOutside, 0},         {"up without down", Way::UpWithoutDown, 0},
        {"disabled", Way::Disabled, 0},
    };
    for (int id : {IDC_CHECK, IDC_PUSH}) {
        HWND button = Item(id);
        RECT client;
        GetClientRect(button, &client);
        LPARAM inside = MAKELPARAM(client.right / 2, client.bottom / 2);
        // Five pixels past the right edge at the same height, so letting go there cancels the
        // click.
        LPARAM outside = MAKELPARAM(client.right + 5, client.bottom / 2);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(id) + ", " + c.name);
            received.clear();
            // Set anew for each case, so a case does not depend on the one before it.
            EnableWindow(button, c.way != Way::Disabled);
            switch (c.way) {
            case Way::BmClick:
                SendMessageA(button, BM_CLICK, 0, 0);
                break;
            case Way::UpWithoutDown:
                SendMessageA(button, WM_LBUTTONUP, 0, inside);
                break;
            // Covers the inside, outside and disabled cases. SendMessageA reaches the window
            // procedure even when the window is disabled, which real mouse input would not, so the
            // button itself has to refuse the click.
            default:
                SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, inside);
                SendMessageA(button, WM_LBUTTONUP, 0, c.way == Way::UpOutside ? outside : inside);
            }
            ASSERT_EQ(received.size(), c.commands) << Describe(received);
            for (const Received& r : received) {
                EXPECT_EQ(r.message, static_cast<UINT>(WM_COMMAND));
                EXPECT_EQ(LOWORD(r.wParam), id);
                EXPECT_EQ(HIWORD(r.wParam), BN_CLICKED);
                EXPECT_EQ(r.lParam, reinterpret_cast<LPARAM>(button));
            }
        }
        // The disabled case comes last in the table and would otherwise leave the button disabled.
        EnableWindow(button, TRUE);
    }
}

TEST_F(ControlsTest, HighlightIsPaintedOnlyOnACheckedCheckButton) {
    const COLORREF highlight = RGB(10, 200, 30);
    struct Case {
        int kind, checked;
        bool highlighted;
    };
    // The last row matters as much as the others: a push button may hold a checked state, but must
    // not show it by its highlight.
    const Case cases[] = {{CheckButtonKind, 1, true}, {CheckButtonKind, 0, false}, {PushButtonKind, 1, false}};
    unique_button button(GetICustButton(Item(IDC_CHECK)));
    button->SetButtonHighlight(highlight);
    EXPECT_EQ(button->ButtonHighlight(), highlight);
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + ", checked " + std::to_string(c.checked));
        button->SetButtonKind(c.kind);
        button->SetButtonChecked(c.checked);
        Picture picture(Item(IDC_CHECK));
        // Makes sure x = 4 is in the left half of the button, clear of both side edges.
        ASSERT_GT(picture.Width(), 8);
        EXPECT_EQ(picture.At(4, 4) == highlight, c.highlighted);
    }
}

TEST_F(ControlsTest, ImageIsDrawnCentred) {
    constexpr int ImageSize = 16;
    HIMAGELIST images = ImageList_Create(ImageSize, ImageSize, ILC_COLOR24, 1, 0);
    ASSERT_NE(images, nullptr);
    {
        winkit::unique_hdc_window screen = winkit::GetDCScoped(nullptr);
        winkit::unique_hbitmap red(CreateCompatibleBitmap(screen.get(), ImageSize, ImageSize));
        {
            // The inner block ends before ImageList_Add, because a bitmap must not be selected
            // into a DC when it is added to an image list.
            winkit::unique_hdc dc(CreateCompatibleDC(screen.get()));
            winkit::unique_select_object selected = winkit::SelectObjectScoped(dc.get(), red.get());
            RECT all{0, 0, ImageSize, ImageSize};
            winkit::unique_hbrush brush(CreateSolidBrush(RGB(255, 0, 0)));
            FillRect(dc.get(), &all, brush.get());
        }
        // The first image added gets index 0, the one index this list has.
        ASSERT_EQ(ImageList_Add(images, red.get(), nullptr), 0);
    }
    unique_button button(GetICustButton(Item(IDC_PUSH)));
    {
        // Shows that the middle is not red beforehand, so the red found later comes from the
        // image.
        Picture before(Item(IDC_PUSH));
        EXPECT_NE(before.At(before.Width() / 2, before.Height() / 2), RGB(255, 0, 0));
    }
    button->SetButtonImages(images, 0, 0, 0, 0, ImageSize, ImageSize);
    EXPECT_EQ(button->ButtonImages(), images);
    Picture after(Item(IDC_PUSH));
    // With a client area 40 wide, left is (40 - 16) / 2 = 12 and the image covers x from 12 to 27.
    // Both opposite corners must be red, and the pixels just left of it and just below it must not
    // be, which catches an image that is shifted or stretched.
    int left = (after.Width() - ImageSize) / 2;
    int top = (after.Height() - ImageSize) / 2;
    EXPECT_EQ(after.At(left, top), RGB(255, 0, 0));
    EXPECT_EQ(after.At(left + ImageSize - 1, top + ImageSize - 1), RGB(255, 0, 0));
    EXPECT_NE(after.At(left - 1, top), RGB(255, 0, 0));
    EXPECT_NE(after.At(left, top + ImageSize), RGB(255, 0, 0));
    // The button gave back the very handle it was given, so the list stays this test's to destroy,
    // after the last picture is taken.
    button.reset();
    ImageList_Destroy(images);
}

// The thread's tooltip windows, and the text one of them has for the button.
struct Tooltips {
    int windows = 0;
    std::string text;
};

// Carries the question into the enumeration and the answer out of it. With a null button the
// windows are counted and no text is looked up.
struct TooltipSearch {
    HWND button;
    Tooltips found;
};

BOOL CALLBACK CountTooltip(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<TooltipSearch*>(lParam);
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    // TRUE means go on to the next window, so other windows are passed over without ending the
    // search.
    if (lstrcmpiA(className, TOOLTIPS_CLASSA) != 0) return TRUE;
    ++search->found.windows;
    if (!search->button) return TRUE;
    char text[80] = {};
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    // A tooltip control finds a tool by the pair of hwnd and uId. These must match what the
    // library registered, the button's parent and the button's own handle, or the text stays
    // empty.
    tool.hwnd = GetParent(search->button);
    tool.uId = reinterpret_cast<UINT_PTR>(search->button);
    tool.lpszText = text;
    SendMessageA(window, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    // A tooltip that does not know this button leaves the buffer empty and must not wipe out text
    // found in another one.
    if (text[0]) search->found.text = text;
    return TRUE;
}

Tooltips FindTooltips(HWND button) {
    TooltipSearch search{button, {}};
    // Lists the top-level windows of the calling thread, so the tooltips must belong to the thread
    // that runs the test.
    EnumThreadWindows(GetCurrentThreadId(), CountTooltip, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST_F(ControlsTest, TooltipIsARealTooltipWithItsOwnCopyOfTheText) {
    unique_button button(GetICustButton(Item(IDC_CHECK)));
    char text[64] = "Create Point from 2 Camera Views";
    button->SetButtonTooltip(true, text);
    // Overwrites the caller's buffer; a button that had kept the pointer would now show "reused".
    std::snprintf(text, sizeof text, "reused");

    ASSERT_NE(button->ButtonTooltip(), nullptr);
    EXPECT_STREQ(button->ButtonTooltip(), "Create Point from 2 Camera Views");
    EXPECT_EQ(FindTooltips(Item(IDC_CHECK)).text, "Create Point from 2 Camera Views");

    button->SetButtonTooltip(true, "Help");
    Tooltips shown = FindTooltips(Item(IDC_CHECK));
    EXPECT_EQ(shown.text, "Help");

    button->SetButtonTooltip(false, "Help");
    EXPECT_EQ(button->ButtonTooltip(), nullptr);
    Tooltips hidden = FindTooltips(Item(IDC_CHECK));
    EXPECT_EQ(hidden.text, "");
    // Switching the tooltip off has to destroy its window, not just empty its text, so one fewer
    // is left than while "Help" was set.
    EXPECT_EQ(hidden.windows, shown.windows - 1);
}

TEST_F(ControlsTest, TooltipGoesWithItsButton) {
    // Asks with null because the button's handle is no longer valid once the window is destroyed;
    // the count alone is enough here.
    const int before = FindTooltips(nullptr).windows;
    unique_button button(GetICustButton(Item(IDC_CHECK)));
    button->SetButtonTooltip(true, "About Oculaport");
    EXPECT_EQ(FindTooltips(nullptr).windows, before + 1);
    // `button` still holds its interface at this point, so the tooltip has to go with the window
    // and not wait for the release at the end of the test.
    DestroyWindow(Item(IDC_CHECK));  // the dialog stays, and would own a tooltip left behind
    EXPECT_EQ(FindTooltips(nullptr).windows, before);
}

}  // namespace
