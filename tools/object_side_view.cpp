// The construction grid turned to one side of the selected object.

#include "tools/object_side_view.h"

#include "plugin/oculaport.h"

namespace {

constexpr int EvaluateFlags = 1;
constexpr int WholeObject = 0;  // BoundsInFrame measures every point, not a selection
constexpr TimeTick GridTransformTime = 0;

void ApplyTurns(Matrix3& m, ObjectSide side) {
    const SideTurns turns = TurnsOf(side);
    for (int i = 0; i < turns.count; ++i) {
        const SideTurn& turn = turns.turns[i];
        if (turn.axis == TurnAxis::X)
            m.PreRotateX(turn.angle);
        else
            m.PreRotateY(turn.angle);
    }
}

// Length along y to parameter 0, width along x to parameter 1.
void SetGridSize(ParamArray* params, TimeTick t, const Box3& box) {
    const Point3 extent = box.pmax - box.pmin;
    params->SetFloat(0, t, extent.y);
    params->SetFloat(1, t, extent.x);
}

}  // namespace

void Oculaport::ShowObjectSide(ObjectSide side) {
    Interface* ip = coreInterface;
    if (ip->SelectedNodeCount() == 0) return;
    SceneNode* node = ip->SelectedNode(0);
    if (!node) return;

    const TimeTick t = ip->CurrentTime();
    Matrix3 gridTm = node->NodeTransform(t);
    gridTm.NoScale();
    ApplyTurns(gridTm, side);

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
