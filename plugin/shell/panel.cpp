// The command panel: set-up of its controls, its button images and its
// dialog procedure.

#include "panel.h"

#include <commctrl.h>

#include "about.h"
#include "host_owners.h"
#include "links.h"
#include "oculaport.h"
#include "pick_point_mode.h"
#include "resource.h"
#include "template_picture.h"

// Held from InitPanel until WM_DESTROY, because the pick mode checks and unchecks this button as
// it is entered and left.
ICustButton* pickButton = nullptr;
HIMAGELIST aboutImages = nullptr;
HIMAGELIST helpImages = nullptr;
HIMAGELIST pickImages = nullptr;

namespace {

// Masked lists of 8-bit colour.
constexpr UINT ButtonImageListFlags = ILC_MASK | ILC_COLOR8;
// ILC_MASK is 1 and ILC_COLOR8 is 8, which together give 9.
static_assert(ButtonImageListFlags == 9, "flags of the button image lists");

constexpr int HighlightColourIndex = 4;

// Holds the address of a global list, so one loop can test it, fill it and later clear it.
struct ButtonImageSource {
    HIMAGELIST* list;
    int width, height;
    int picture, mask;
};

constexpr ButtonImageSource buttonImageSources[] = {
    {&aboutImages, 16, 16, IDB_ABOUT, IDB_ABOUT_MASK},
    {&helpImages, 16, 16, IDB_HELP, IDB_HELP_MASK},
    {&pickImages, 35, 18, IDB_PICK, IDB_PICK_MASK},
};

// The images are reached through the address of the global, since the table is constant while the
// lists are made only at run time.
struct ButtonLook {
    int control;
    HIMAGELIST* images;
    int width, height;
    const char* tooltip;
};

constexpr ButtonLook buttonLooks[] = {
    {IDC_ABOUT_BUTTON, &aboutImages, 16, 16, "About Oculaport"},
    {IDC_HELP_BUTTON, &helpImages, 16, 16, "Help"},
    {IDC_PICK_POINT, &pickImages, 35, 18, "Create Point from 2 Camera Views"},
};

void ArmPickMode() {
    // Without its object (allocation failed at opening) there is nothing to arm.
    if (!pickMode) return;
    // With both records open again the next perspective click fills the first one; after a
    // finished pair AcceptPick would otherwise take neither branch.
    pickMode->first.done = 0;
    pickMode->second.done = 0;
    theUtility.coreInterface->EnterPickMode(pickMode);
}

// Gets only the control id; an id not listed here does nothing.
void RunCommand(int control) {
    switch (control) {
    case IDC_CLOSE:
        // The host closes the page inside this call; nothing may be touched after it.
        theUtility.utilityHost->CloseTool();
        return;
    case IDC_SIDE_TOP: theUtility.ShowObjectSide(ObjectSide::Top); return;
    case IDC_SIDE_FRONT: theUtility.ShowObjectSide(ObjectSide::Front); return;
    case IDC_SIDE_LEFT: theUtility.ShowObjectSide(ObjectSide::Left); return;
    case IDC_SIDE_RIGHT: theUtility.ShowObjectSide(ObjectSide::Right); return;
    case IDC_SIDE_BACK: theUtility.ShowObjectSide(ObjectSide::Back); return;
    case IDC_SIDE_BOTTOM: theUtility.ShowObjectSide(ObjectSide::Bottom); return;
    case IDC_ALIGN_TO_VIEW: theUtility.AlignSelectionToView(); return;
    case IDC_BANNER: OpenWebPage(BannerPageUrl); return;
    case IDC_ABOUT_BUTTON: ShowAboutBox(); return;
    case IDC_HELP_BUTTON: OpenWebPage(HelpPageUrl); return;
    case IDC_PICK_POINT: ArmPickMode(); return;
    }
}

// A new distance moves the selected node at once, while a new size is only remembered: the point
// tool reads the size spinner itself when it makes a marker.
void SpinnerChanged(int spinner) {
    switch (spinner) {
    case IDC_DISTANCE_SPINNER: theUtility.ApplyDistance(); return;
    case IDC_SIZE_SPINNER: theUtility.markerSize = theUtility.sizeSpinner->SpinnerValue(); return;
    }
}

// Runs while the page is being destroyed. The two spinner fields are not cleared here; ClosePanel
// does that after removing the page.
void ReleasePanelControls() {
    ReleaseISpinner(theUtility.distanceSpinner);
    ReleaseISpinner(theUtility.sizeSpinner);
    if (pickButton) {
        ReleaseICustButton(pickButton);
        pickButton = nullptr;
    }
    theUtility.panelWindow = nullptr;
}

// Makes the three image lists unless they exist already.
void LoadButtonImages() {
    for (const ButtonImageSource& source : buttonImageSources) {
        // A list from an earlier opening is kept, so its bitmaps are not added twice.
        if (*source.list) continue;
        *source.list = ImageList_Create(source.width, source.height, ButtonImageListFlags, 1, 0);
        if (!*source.list) continue;  // tried again at the next page creation
        // The list copies both bitmaps; they go when the pass ends.
        const winkit::unique_hbitmap picture(LoadBitmapA(moduleHandle, MAKEINTRESOURCEA(source.picture)));
        const winkit::unique_hbitmap mask(LoadBitmapA(moduleHandle, MAKEINTRESOURCEA(source.mask)));
        ImageList_Add(*source.list, picture.get(), mask.get());
    }
}

}  // namespace

// Clearing each handle means a second call finds nothing to destroy, and LoadButtonImages would
// make the lists anew.
void FreeButtonImages() {
    for (const ButtonImageSource& source : buttonImageSources) {
        if (*source.list) ImageList_Destroy(*source.list);
        *source.list = nullptr;
    }
}

void Oculaport::InitPanel(HWND window) {
    // Stored here because AddPanelPage has not returned yet, and the calls below already look up
    // controls through this field.
    panelWindow = window;
    // The distance starts below its minimum; SelectionChanged sets or disables it below.
    distanceSpinner = SetupFloatSpinner(window, IDC_DISTANCE_SPINNER, IDC_DISTANCE_EDIT, 0.001f,
                                        999999.0f, 0.0f, 0.001f);
    // Starts from the remembered size: 5 at the first opening, and if the user then sets 8, the
    // next opening starts at 8.
    sizeSpinner = SetupFloatSpinner(window, IDC_SIZE_SPINNER, IDC_SIZE_EDIT, 0.0f, 999999.0f,
                                    markerSize, 0.1f);

    pickButton = GetICustButton(GetDlgItem(panelWindow, IDC_PICK_POINT));
    pickButton->SetButtonKind(CheckButtonKind);
    pickButton->SetButtonHighlight(GetColorManager()->ColorByIndex(HighlightColourIndex));

    // Must come before the loop, which reads the list handles through the table.
    LoadButtonImages();
    for (const ButtonLook& look : buttonLooks) {
        // A short-lived hold, released at the end of each pass; the pick button is fetched a
        // second time here, apart from the hold kept in pickButton.
        const unique_button button = GetICustButtonScoped(GetDlgItem(panelWindow, look.control));
        // The four image indices are all 0, so every one of them uses the first image of the list.
        button->SetButtonImages(*look.images, 0, 0, 0, 0, look.width, look.height);
        button->SetButtonTooltip(true, look.tooltip);
    }

    // Comes last because it writes the selection label and sets or disables the distance spinner,
    // which must exist by then.
    SelectionChanged(coreInterface, utilityHost);
}

INT_PTR CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    switch (message) {
    case WM_INITDIALOG:
        theUtility.InitPanel(window);
        return TRUE;
    case WM_DESTROY:
        // Windows sends WM_DESTROY to a dialog before its child windows are destroyed, so the
        // controls can still be released and the banner's bitmap taken back.
        ReleasePanelControls();
        FreeTemplatePicture(window, IDC_BANNER);
        return TRUE;
    case WM_COMMAND:
        RunCommand(LOWORD(wParam));
        return TRUE;
    case SpinnerChangeMessage:
        SpinnerChanged(LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}
