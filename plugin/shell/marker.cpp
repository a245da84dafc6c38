/*
 * Puts a small sphere into the host's scene: the object is made and given its parameters first,
 * then wrapped in a node that receives the position.
 */
#include "marker.h"

namespace {

constexpr int MarkerSegments = 4;
constexpr TimeTick MarkerTime = 0;

}  // namespace

bool CreateMarkerSphere(Interface* ip, float size, const Point3& position) {
    SceneObject* sphere = ip->MakeObject(GeometrySuperClass, SphereClassKey);
    if (!sphere) return false;
    ParamArray* params = sphere->Parameters();
    if (!params) return false;
    params->SetFloat(0, MarkerTime, size);
    params->SetInt(1, MarkerTime, MarkerSegments);

    Matrix3 tm;
    tm.IdentityMatrix();
    tm.SetTranslation(position);  // clears the zero-translation flag

    SceneNode* node = ip->MakeObjectNode(sphere);
    if (!node) return false;
    // Written at time 0, like the parameters, whatever the current time is.
    node->SetNodeTransform(MarkerTime, tm);
    ip->RedrawEverything(RedrawEverythingInteractive);
    return true;
}
