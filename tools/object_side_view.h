#pragma once

// The turns that face a construction grid toward one side of a node.

#include "tools/ray.h"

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

// The grid node the side views share, found again by this name.
constexpr const char* SideGridNodeName = "OculaportGrid";
