// The utility object and the life of its panel.

#include "plugin/oculaport.h"

#include "plugin/entry.h"

PickIPointMode* pickMode = nullptr;

Oculaport::Oculaport()
    : utilityHost(nullptr), coreInterface(nullptr), panelWindow(nullptr), markerSize(5.0f) {}

Oculaport::~Oculaport() = default;

void Oculaport::OpenPanel(Interface* ip, UtilityHost* host) {
    utilityHost = host;
    coreInterface = ip;
}

void Oculaport::ClosePanel(Interface* /*ip*/, UtilityHost* /*host*/) {
    utilityHost = nullptr;
    coreInterface = nullptr;
}

void Oculaport::SelectionChanged(Interface* /*ip*/, UtilityHost* /*host*/) {}

void Oculaport::Dispose() {}
