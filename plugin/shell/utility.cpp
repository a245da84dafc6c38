// The utility object and the life of its panel.

#include "oculaport.h"

#include "panel.h"
#include "pick_point_mode.h"
#include "resource.h"

PickIPointMode* pickMode = nullptr;

namespace {

constexpr int UtilityPanelCategory = 4000;

// One of the labels for no node or several, with the distance spinner disabled.
void ShowSelectionLabel(Oculaport& utility, int text) {
    const char* loaded = LoadResText(text);
    SetDlgItemTextA(utility.panelWindow, IDC_SELECTION_LABEL, loaded ? loaded : "");
    // Without a page there is no spinner; the host still reports selection changes.
    if (utility.distanceSpinner) utility.distanceSpinner->EnableSpinner(FALSE);
}

}  // namespace

Oculaport::Oculaport()
    : utilityHost(nullptr), coreInterface(nullptr), panelWindow(nullptr), markerSize(5.0f) {}

Oculaport::~Oculaport() = default;

void Oculaport::OpenPanel(Interface* ip, UtilityHost* host) {
    // Set before the page exists: InitPanel runs inside AddPanelPage and needs both.
    utilityHost = host;
    coreInterface = ip;
    const char* title = LoadResText(IDS_PANEL_TITLE);
    panelWindow = ip->AddPanelPage(moduleHandle, IDD_PANEL, PanelProc, title, 0, 0,
                                   UtilityPanelCategory);
    // The host heap gives none rather than throwing; the panel works without it.
    pickMode = new PickIPointMode(this);
}

void Oculaport::ClosePanel(Interface* ip, UtilityHost* /*host*/) {
    // Ends an active mode while its object and the pick button still exist.
    ip->LeavePickMode();
    delete pickMode;
    pickMode = nullptr;
    utilityHost = nullptr;
    coreInterface = nullptr;
    ip->RemovePanelPage(panelWindow);
    panelWindow = nullptr;
    distanceSpinner = nullptr;
    sizeSpinner = nullptr;
}

void Oculaport::SelectionChanged(Interface* ip, UtilityHost* /*host*/) {
    if (ip->SelectedNodeCount() == 1) {
        SceneNode* node = ip->SelectedNode(0);
        if (node) {
            SetDlgItemTextA(panelWindow, IDC_SELECTION_LABEL, node->NodeName());
            // Asked again: UpdateDistance takes a none itself.
            UpdateDistance(ip->SelectedNode(0));
            return;
        }
        // A host may count a node it then gives none for: nothing to name.
        ShowSelectionLabel(*this, IDS_NONE_SELECTED);
        return;
    }
    ShowSelectionLabel(*this, ip->SelectedNodeCount() != 0 ? IDS_MULTIPLE_SELECTED : IDS_NONE_SELECTED);
}

void Oculaport::Dispose() {}
