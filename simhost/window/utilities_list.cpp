/*
 * Builds a panel with a caption and a list box, and plays an `open` line when the user picks an
 * entry. The constructor makes the windows, Fill loads the names and ShowOpened sets the mark. The
 * mark follows the host's open utility and not the click, with shown_ remembering the name last
 * marked so that repeated calls do nothing.
 */
#include "utilities_list.h"

#include "hostsdk/plugin.h"
#include "host.h"
#include "window_actions.h"

namespace simhost {

namespace {

constexpr const char* UtilitiesClass = "OculahostUtilities";
constexpr int UtilitiesListId = 100;

// The rectangle holds edges, not a size: {6, 22, 194, 294} makes a control 188 wide and 272 high.
// For a child window the menu argument carries the control's id, which comes back in WM_COMMAND.
HWND MakeChild(const char* cls, const char* text, DWORD style, RECT r, HWND parent, int id) {
    HWND w = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                             r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             GetModuleHandleA(nullptr), nullptr);
    if (w) SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return w;
}

}  // namespace

UtilitiesList::UtilitiesList(Host& host, WindowActions& actions, HWND parent, RECT place)
    : host_(host), actions_(actions) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    RegisterWindowClassOnce(UtilitiesClass, &UtilitiesList::WindowProc, IDC_ARROW,
                            reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    // The result is not kept: window_ is used as the parent just below, so it must be set while
    // the window is being created, by way of the `this` passed last.
    CreateWindowExA(0, UtilitiesClass, "Utilities", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, place.left, place.top,
                    place.right - place.left, place.bottom - place.top, parent, nullptr, instance, this);
    const int width = place.right - place.left, height = place.bottom - place.top;
    MakeChild("Static", "Utilities", SS_LEFT, {6, 4, width - 6, 20}, window_, -1);
    list_ = MakeChild("ListBox", "", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_BORDER | WS_VSCROLL | WS_TABSTOP,
                      {6, 22, width - 6, height - 6}, window_, UtilitiesListId);
    Fill();
}

UtilitiesList::~UtilitiesList() {
    if (window_) DestroyWindow(window_);
}

LRESULT UtilitiesList::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The list box sends this for the user's choice but not for LB_SETCURSEL, so ShowOpened can
    // move the mark without opening anything.
    if (message == WM_COMMAND && LOWORD(wParam) == UtilitiesListId && HIWORD(wParam) == LBN_SELCHANGE) {
        const LRESULT item = SendMessageA(list_, LB_GETCURSEL, 0, 0);
        char name[256] = {0};
        // The length leaves out the closing zero, so up to 255 characters fit. LB_GETTEXT takes no
        // buffer size, which makes this test the only bound; a longer name is not opened.
        if (item != LB_ERR && SendMessageA(list_, LB_GETTEXTLEN, item, 0) < LRESULT(sizeof name)) {
            SendMessageA(list_, LB_GETTEXT, item, reinterpret_cast<LPARAM>(name));
            actions_.Play("open " + std::string(name));
        }
        // Say A is open and a click on B fails to open it: the list box has B selected, while the
        // name is still A. Without the reset ShowOpened would find nothing changed and leave the
        // mark on B.
        shown_ = "\n";  // the mark follows what opened, or comes off when nothing did
        ShowOpened();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void UtilitiesList::Fill() {
    SendMessageA(list_, LB_RESETCONTENT, 0, 0);
    // An empty string would not do here, as it stands for "no utility open".
    shown_ = "\n";  // none shown yet
    for (const auto& plugin : host_.Plugins().Loaded())
        for (const auto& c : plugin.classes)
            if (c.superClass == UtilitySuperClass && c.listed)
                SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.displayName.c_str()));
    ShowOpened();
}

void UtilitiesList::ShowOpened() {
    // A click on the list selects its item before the list tells of it: only
    // a change of the open utility moves the mark.
    const std::string& name = host_.OpenedUtilityName();
    if (name == shown_) return;
    shown_ = name;
    // Starting at -1 searches the whole list. An open utility that is not listed gives LB_ERR, as
    // does an empty name, and selecting -1 then takes the mark off.
    const LRESULT item = name.empty() ? LB_ERR
                                      : SendMessageA(list_, LB_FINDSTRINGEXACT, WPARAM(-1),
                                                     reinterpret_cast<LPARAM>(name.c_str()));
    const WPARAM shown = item == LB_ERR ? WPARAM(-1) : WPARAM(item);
    if (SendMessageA(list_, LB_GETCURSEL, 0, 0) != LRESULT(shown)) SendMessageA(list_, LB_SETCURSEL, shown, 0);
}

}  // namespace simhost
