/*
 * Turns the child windows of the open panel page into PanelControl records and into the words that
 * name them. PanelControls first copies the children into one flat list, then describes the ones
 * that have an id by window class and style. That list also carries the unnamed labels and group
 * boxes, because captions are found by comparing rectangles within it. Nothing is kept between
 * calls: the lookups by id read the whole page again.
 */
#include "panel_controls.h"

#include <algorithm>

#include "child_windows.h"
#include "hostsdk/controls.h"
#include "hostside.h"
#include "text.h"
#include "window_text.h"

namespace simhost {

namespace {

// A child window of the page, where it lies in the page's client pixels.
struct Child {
    HWND window;
    int id;  // -1 for the page's unnamed labels and group boxes
    std::string cls;
    LONG_PTR style;
    RECT rect;
    std::string text;
};

std::vector<Child> ChildrenOf(HWND page) {
    std::vector<Child> children;
    for (HWND window : winkit::ChildWindows(page)) {
        Child c{window, GetDlgCtrlID(window), WindowClassName(window), GetWindowLongPtrA(window, GWL_STYLE), {},
                WindowText(window)};
        // An id of -1 held in 16 bits comes back as 65535. Folding it into -1 leaves PanelControls
        // a single value to test.
        if (c.id == 0xFFFF) c.id = -1;
        GetWindowRect(window, &c.rect);
        // A null source window means screen coordinates, and the RECT is passed as its two corner
        // points. The caption searches compare these rectangles with each other, so all of them
        // must be in the page's coordinates.
        MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&c.rect), 2);
        children.push_back(c);
    }
    return children;
}

// Window class names ignore case, so the comparison does too.
bool IsClass(const Child& c, const char* cls) { return lstrcmpiA(c.cls.c_str(), cls) == 0; }

bool IsPicture(const Child& c) {
    // The static types are numbers within the mask, not separate flags. SS_BITMAP (0x0E) and
    // SS_ICON (0x03) share a bit, so a bit test would confuse them.
    const LONG_PTR type = c.style & SS_TYPEMASK;
    return IsClass(c, "Static") && (type == SS_BITMAP || type == SS_ICON || type == SS_ENHMETAFILE);
}

// An empty label is passed over, or it could be the nearest one and hide a label that has words.
bool IsTextLabel(const Child& c) { return IsClass(c, "Static") && !IsPicture(c) && !c.text.empty(); }

// A group box is itself a window of class Button, told apart only by its type bits.
bool IsGroupBox(const Child& c) { return IsClass(c, "Button") && (c.style & BS_TYPEMASK) == BS_GROUPBOX; }

// "distance : " calls its field "distance"; "&Close" shows as "Close".
std::string CaptionOf(std::string text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Drops the mark and takes the next character as it stands, so "&&" shows as "&". A lone
        // "&" at the very end is kept.
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    // For "distance : " the last kept character is at 7 and the first at 0, giving 8 characters.
    // Text of only blanks and colons has no such end and becomes "".
    const std::size_t end = shown.find_last_not_of(" \t:");
    const std::size_t begin = shown.find_first_not_of(" \t");
    return end == std::string::npos ? "" : shown.substr(begin, end - begin + 1);
}

// The text label just left of the control on its row, or just above it in
// its column, the nearer of the two; no farther off than the control is high.
std::string LabelBeside(const std::vector<Child>& children, const Child& c) {
    const LONG reach = c.rect.bottom - c.rect.top;
    const Child* best = nullptr;
    // Starting one past the reach lets the strict comparison below accept a gap equal to it: a
    // control 16 high takes a label 16 pixels off, but not 17.
    LONG bestGap = reach + 1;
    for (const Child& label : children) {
        if (!IsTextLabel(label)) continue;
        const bool sameRow = label.rect.top < c.rect.bottom && label.rect.bottom > c.rect.top;
        const bool sameColumn = label.rect.left < c.rect.right && label.rect.right > c.rect.left;
        // A label in neither position keeps this value and so fails the comparison below.
        LONG gap = bestGap;
        // Up to 2 pixels of overlap are allowed, so a gap may be negative: a label ending at 52
        // beside a control starting at 50 gives -2 and beats one that merely touches.
        if (sameRow && label.rect.right <= c.rect.left + 2) gap = c.rect.left - label.rect.right;
        else if (sameColumn && label.rect.bottom <= c.rect.top + 2) gap = c.rect.top - label.rect.bottom;
        if (gap < bestGap) {
            bestGap = gap;
            best = &label;
        }
    }
    return best ? CaptionOf(best->text) : "";
}

// The innermost group box with a title that holds the control.
std::string GroupAround(const std::vector<Child>& children, const Child& c) {
    const Child* best = nullptr;
    LONG bestArea = 0;
    for (const Child& group : children) {
        if (!IsGroupBox(group) || group.text.empty()) continue;
        const RECT& g = group.rect;
        // The box must hold the control on all four sides; shared edges count as inside.
        if (g.left > c.rect.left || g.top > c.rect.top || g.right < c.rect.right || g.bottom < c.rect.bottom) continue;
        const LONG area = (g.right - g.left) * (g.bottom - g.top);
        // Of nested boxes the inner one has the smaller area. On equal areas the first in page
        // order stays.
        if (!best || area < bestArea) {
            best = &group;
            bestArea = area;
        }
    }
    return best ? CaptionOf(best->text) : "";
}

// A label made only of blanks and colons also yields an empty caption, and so gives way to the
// group box.
std::string FieldCaption(const std::vector<Child>& children, const Child& c) {
    std::string caption = LabelBeside(children, c);
    return caption.empty() ? GroupAround(children, c) : caption;
}

// Empty for an enabled window, so callers can append it unconditionally; `before` is the
// separator, as in "not checked, disabled".
std::string Disabled(HWND window, const char* before) {
    return IsWindowEnabled(window) ? "" : std::string(before) + "disabled";
}

// The order of the tests matters: pictures are Statics too, so IsPicture must come before the
// plain Static case. The whole list is passed in because the caption may come from any other
// child.
PanelControl Describe(const std::vector<Child>& children, const Child& c) {
    PanelControl control;
    control.window = c.window;
    control.id = c.id;
    control.text = c.text;
    if (IsClass(c, CustButtonClass)) {
        ICustButton* button = GetICustButton(c.window);
        // Without an interface both flags are false, and the control is described as a plain
        // button.
        const bool check = button && button->ButtonKind() == CheckButtonKind;
        const bool checked = button && button->IsButtonChecked() != 0;
        // A button that shows a picture is known by its tooltip.
        const char* tooltip = button && button->ButtonImages() ? button->ButtonTooltip() : nullptr;
        if (button) ReleaseICustButton(button);
        control.kind = check ? ControlKind::CheckButton : ControlKind::Button;
        control.caption = tooltip && *tooltip ? std::string(tooltip) : CaptionOf(c.text);
        control.checked = check && checked;
        control.state = check ? (checked ? "checked" : "not checked") + Disabled(c.window, ", ")
                              : IsWindowEnabled(c.window) ? "enabled" : "disabled";
    } else if (IsClass(c, SpinnerControlClass)) {
        control.kind = ControlKind::Spinner;
        // The label stands beside the edit field, not the arrows. With a label ending at 60, a
        // field from 62 to 110 and arrows from 111, all 16 high, the arrows are 51 pixels from the
        // label, out of reach, while the field is 2 away.
        const auto edit = reinterpret_cast<HWND>(SendMessageA(c.window, SpinnerEditMessage, 0, 0));
        for (const Child& field : children)
            if (field.window == edit) control.caption = FieldCaption(children, field);
        // Reached when no child is the spinner's field, or when that field has no caption.
        if (control.caption.empty()) control.caption = FieldCaption(children, c);
        ISpinnerControl* spinner = GetISpinner(c.window);
        if (spinner) {
            // The number comes from the spinner's interface, not from the field's text. Without an
            // interface the state stays empty.
            control.state = FormatFloat(spinner->SpinnerValue()) + (spinner->IsSpinnerEnabled() ? "" : " (disabled)");
            ReleaseISpinner(spinner);
        }
    } else if (IsClass(c, CustEditClass) || IsClass(c, "Edit")) {
        control.kind = ControlKind::EditField;
        control.caption = FieldCaption(children, c);
        control.state = QuotedText(c.text) + (IsWindowEnabled(c.window) ? "" : " (disabled)");
    } else if (IsPicture(c)) {
        control.kind = ControlKind::Picture;
        control.caption = GroupAround(children, c);
        control.state = IsWindowEnabled(c.window) ? "enabled" : "disabled";
    } else if (IsClass(c, "Static")) {
        // A label's text is what it shows, and its group box what it is about.
        control.kind = ControlKind::Label;
        control.caption = GroupAround(children, c);
        control.state = QuotedText(c.text);
    } else if (IsClass(c, "Button")) {
        const LONG_PTR type = c.style & BS_TYPEMASK;
        const bool check = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
        const bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
        control.kind = check ? ControlKind::CheckBox : radio ? ControlKind::RadioButton : ControlKind::Button;
        control.caption = CaptionOf(c.text);
        // Only BST_CHECKED counts, so a three-state box in its indeterminate state reads "not
        // checked".
        control.checked = (check || radio) && SendMessageA(c.window, BM_GETCHECK, 0, 0) == BST_CHECKED;
        if (check || radio) control.state = (control.checked ? "checked" : "not checked") + Disabled(c.window, ", ");
        else
            control.state = IsWindowEnabled(c.window) ? "enabled" : "disabled";
    } else {
        // The kind stays Other, and KindWords then uses this name, so it must be filled in here.
        control.className = c.cls;
        CharLowerBuffA(&control.className[0], static_cast<DWORD>(control.className.size()));
        control.caption = c.text.empty() ? FieldCaption(children, c) : CaptionOf(c.text);
        control.state = IsWindowEnabled(c.window) ? "enabled" : "disabled";
    }
    return control;
}

}  // namespace

std::vector<PanelControl> PanelControls(Host& host) {
    std::vector<PanelControl> controls;
    HWND page = host.PanelPage();
    if (!page) return controls;
    // Made before the first read and alive until the return, so it also covers the messages and
    // interface calls that Describe makes.
    Host::QuietLibrary quiet(host);
    // The full list, unnamed children included, goes to Describe; the id test below only decides
    // what is reported.
    const std::vector<Child> children = ChildrenOf(page);
    for (const Child& c : children)
        if (c.id != -1) controls.push_back(Describe(children, c));
    return controls;
}

// There is no default case: a new kind without a case here would return className, which Describe
// fills only for Other.
std::string KindWords(const PanelControl& control) {
    switch (control.kind) {
    case ControlKind::Button: return "button";
    case ControlKind::CheckButton: return "check button";
    case ControlKind::CheckBox: return "check box";
    case ControlKind::RadioButton: return "radio button";
    case ControlKind::Spinner: return "spinner";
    case ControlKind::EditField: return "edit field";
    case ControlKind::Label: return "label";
    case ControlKind::Picture: return "picture";
    case ControlKind::Other: break;
    }
    return control.className;
}

std::string ControlName(const PanelControl& control) {
    return (control.caption.empty() ? "" : control.caption + " ") + KindWords(control) + " (" +
           std::to_string(control.id) + ")";
}

std::string ControlCaption(const PanelControl& control) {
    return control.caption.empty() ? ControlName(control) : control.caption + " " + KindWords(control);
}

// If several controls share the id, the first in page order answers. With no page open the list is
// empty and the result is, say, "control 1036".
std::string ControlCaption(Host& host, int id) {
    for (const PanelControl& control : PanelControls(host))
        if (control.id == id) return ControlCaption(control);
    return "control " + std::to_string(id);
}

std::string ControlName(Host& host, int id) {
    for (const PanelControl& control : PanelControls(host))
        if (control.id == id) return ControlName(control);
    return "control " + std::to_string(id);
}

}  // namespace simhost
