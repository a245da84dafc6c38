// The utility object and the life of its panel.

#include "oculaport.h"

#include "panel.h"
#include "pick_point_mode.h"
#include "resource.h"

PickIPointMode* pickMode = nullptr;

namespace {
constexpr int UtilityPanelCategory = 4000;
}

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
        // A host may count a node it then gives none for: that is nothing selected.
        if (SceneNode* node = ip->SelectedNode(0)) {
            SetDlgItemTextA(panelWindow, IDC_SELECTION_LABEL, node->NodeName());
            if ((node = ip->SelectedNode(0)) != nullptr) {
                UpdateDistance(node);
                return;
            }
        }
    }
    const char* text = LoadResText(ip->SelectedNodeCount() > 1 ? IDS_MULTIPLE_SELECTED : IDS_NONE_SELECTED);
    SetDlgItemTextA(panelWindow, IDC_SELECTION_LABEL, text ? text : "");
    // Without a page there is no spinner; the host still reports selection changes.
    if (distanceSpinner) distanceSpinner->EnableSpinner(FALSE);
}

void Oculaport::Dispose() {}
