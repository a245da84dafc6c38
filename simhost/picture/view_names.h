#pragma once

// The nodes' names in a view: which show, where, and their drawing.

#include <windows.h>

#include <vector>

#include "host.h"
#include "label_space.h"

namespace simhost {

// A node's name, to be placed beside the pixel of its position.
struct Name {
    LONG x, y;
    const SimNode* node;
    COLORREF colour;
    bool selected;  // placed first and drawn over the other names
    bool always;    // shown even where it finds no free place
    float depth;
    float across;   // how wide its node is drawn, in pixels
    LONG width = 0;
};

// Which names show and where. With Auto a name that is not always shown
// needs a node drawn at least as wide as the name is tall, a free place,
// and room within the view's share of names: a cloud of nodes drawn as dots
// keeps its wires, and a view of a few nodes names them all. The
// selection's names come first, then the others always shown, then the
// rest; in each the nearest to the eye first, and at one depth the nearest
// the view's middle. Each takes the first free place of four round its
// pixel. One always shown that finds none takes the first place clear of
// the view's caption and tripod (over other names, when it must), else
// where the first would be.
struct PlacedName {
    const Name* name;
    RECT box;
};

std::vector<PlacedName> PlaceNames(HDC dc, std::vector<Name>& names, LabelSpace& space, NameLabels shown,
                                   LONG viewArea);

// The selection's names, or the others', each on its cell. The others go
// farthest first, so that where they cover each other the nearer shows.

void DrawNames(HDC dc, const std::vector<PlacedName>& placed, bool selection);

}  // namespace simhost
