// The side views: the construction grid turned to one side of the selected
// object, sized from its bounds, made active and viewed.

#include "object_side_view.h"
#include "oculaport.h"

namespace {

// The grid node the side views share, found again by this name.
constexpr const char* SideGridNodeName = "OculaportGrid";
constexpr int EvaluateFlags = 1;
constexpr int WholeObject = 0;  // BoundsInFrame measures every point, not a selection
constexpr TimeTick GridTransformTime = 0;

void SetGridSize(ParamArray* params, TimeTick t, const Box3& box) {
    const GridSize size = GridSizeOf(box);
    params->SetFloat(0, t, size.length);
    params->SetFloat(1, t, size.width);
}

}  // namespace

void Oculaport::ShowObjectSide(ObjectSide side) {
    Interface* ip = coreInterface;
    if (ip->SelectedNodeCount() == 0) return;
    SceneNode* node = ip->SelectedNode(0);
    if (!node) return;

    const TimeTick t = ip->CurrentTime();
    Matrix3 gridTm = SideGridTransform(node->NodeTransform(t), side);

    Box3 box;
    const ObjectState state = node->EvaluateAtTime(t, EvaluateFlags);
    if (SceneObject* evaluated = state.Object()) evaluated->BoundsInFrame(t, box, &gridTm, WholeObject);
    // An object with no points leaves the box empty; its inverted corners are no size.
    const bool measured = !box.IsEmpty();

    SceneNode* grid = ip->FindNodeByName(SideGridNodeName);
    if (!grid) {
        SceneObject* object = ip->MakeObject(HelperSuperClass, GridHelperClassKey);
        if (!object) return;
        ParamArray* params = object->ParameterBlock(0);
        if (params && measured) SetGridSize(params, t, box);
        grid = ip->MakeObjectNode(object);
        if (!grid) return;
        grid->SetNodeName(SideGridNodeName);
    } else {
        SceneObject* object = grid->ObjectReference();
        // The sizes of a wrapped grid live on its base; deeper stacks are not searched.
        if (object && object->SuperClassOf() == DerivedObjectSuperClass) object = object->BaseObject();
        if (object && object->ClassOf() == GridHelperClassKey) {
            ParamArray* params = object->ParameterBlock(0);
            if (params && measured) SetGridSize(params, t, box);
        }
    }

    grid->SetNodeTransform(GridTransformTime, gridTm);
    ip->SetActiveGridNode(grid);
    ip->RunHostCommand(ViewActiveGridCommand);
}
