#pragma once

// The turns that face a construction grid toward one side of a node, and the
// grid's size from the node's bounds seen in the grid's frame.

#include "hostsdk/geometry.h"

// The six sides a construction grid can be turned to.
enum class ObjectSide { Top = 0, Front = 1, Left = 2, Right = 3, Back = 4, Bottom = 5 };

// The nearest floats to pi/2 and pi, written exactly (0x3FC90FDB, 0x40490FDB).
constexpr float QuarterTurn = 0x1.921fb6p+0f;
constexpr float HalfTurn = 0x1.921fb6p+1f;

enum class TurnAxis { X, Y };

struct SideTurn {
    TurnAxis axis;
    float angle;  // radians, right-handed about the grid's own axis
};

// Pre-rotations of the grid's matrix, applied in this order.
struct SideTurns {
    int count;
    SideTurn turns[2];
};

constexpr SideTurns TurnsOf(ObjectSide side) {
    switch (side) {
    case ObjectSide::Top: return {0, {}};
    case ObjectSide::Front: return {1, {{TurnAxis::X, QuarterTurn}}};
    case ObjectSide::Left: return {2, {{TurnAxis::X, QuarterTurn}, {TurnAxis::Y, -QuarterTurn}}};
    case ObjectSide::Right: return {2, {{TurnAxis::X, QuarterTurn}, {TurnAxis::Y, QuarterTurn}}};
    case ObjectSide::Back: return {2, {{TurnAxis::X, QuarterTurn}, {TurnAxis::Y, HalfTurn}}};
    case ObjectSide::Bottom: return {1, {{TurnAxis::X, HalfTurn}}};
    }
    return {0, {}};
}

// The grid's frame for a node's world transform: the node's rotation and
// position without its scale, turned so that the grid's z leaves the side.
Matrix3 SideGridTransform(Matrix3 nodeTm, ObjectSide side);

// Parameter 0 of the grid helper runs along its y, parameter 1 along its x.
struct GridSize {
    float length;
    float width;
};

// The size of a grid that covers a box measured in the grid's frame.
GridSize GridSizeOf(const Box3& box);
