// The point tool's command: the marker where the two rays of a pair aim, or
// a message that they give no point.

#include "marker.h"
#include "oculaport.h"
#include "point_from_rays.h"

namespace {

constexpr const char* NoPointText =
    "These two views give no point. Pick again from two views further apart.";

}  // namespace

void Oculaport::CreatePointFromRays(Ray first, Ray second) {
    const RayEstimate estimate = EstimatePointFromRays(first, second);
    if (!estimate.GivesPoint()) {
        MessageBoxA(panelWindow, NoPointText, ErrorCaption, MB_OK);
        return;
    }
    CreateMarkerSphere(coreInterface, sizeSpinner->SpinnerValue(), estimate.R);
}
