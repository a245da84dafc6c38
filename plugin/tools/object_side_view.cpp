/*
 * Builds a construction grid's frame by stripping a node's scale and pre-rotating it through the
 * side's turns, and sizes the grid.
 */
#include "object_side_view.h"

Matrix3 SideGridTransform(Matrix3 nodeTm, ObjectSide side) {
    nodeTm.NoScale();
    const SideTurns turns = TurnsOf(side);
    for (int i = 0; i < turns.count; ++i) {
        const SideTurn& turn = turns.turns[i];
        if (turn.axis == TurnAxis::X)
            nodeTm.PreRotateX(turn.angle);
        else
            nodeTm.PreRotateY(turn.angle);
    }
    return nodeTm;
}

GridSize GridSizeOf(const Box3& box) {
    const Point3 extent = box.pmax - box.pmin;
    // A box spanning 4 in x and 2 in y gives length 2 and width 4.
    return {extent.y, extent.x};
}
