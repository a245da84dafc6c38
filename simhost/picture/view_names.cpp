/*
 * Chooses boxes for names in one pass over a sorted list, then draws from the result. PlaceNames
 * filters and sorts the caller's vector in place and each PlacedName points into it, so that
 * vector must stay unchanged until the last DrawNames call. Each box given out is taken in the
 * LabelSpace, so that later names look for room elsewhere.
 */
#include "view_names.h"

#include <algorithm>
#include <cstdlib>

#include "drawn_text.h"
#include "render.h"
#include "text_widths.h"

namespace simhost {

namespace {

// With Auto the names' cells together take no more of a view than this, so
// that most of it is left to the wires.
constexpr LONG MostOfViewInNames = 10;  // percent of its area

}  // namespace

std::vector<PlacedName> PlaceNames(HDC dc, std::vector<Name>& names, LabelSpace& space, NameLabels shown,
                                   LONG viewArea) {
    // Measures with the font selected in `dc`, so the font the names are drawn in must be selected
    // before the call.
    const TextWidths widths(dc);
    const LONG height = widths.Height();
    if (shown == NameLabels::Auto)
        names.erase(std::remove_if(names.begin(), names.end(),
                                   [&](const Name& n) { return !n.always && n.across < float(height); }),
                    names.end());
    for (Name& name : names) name.width = widths.Width(name.node->Name());
    // At one depth, as across an orthographic view, the nearer the view's middle the sooner.
    const LONG mx = (space.Area().left + space.Area().right) / 2, my = (space.Area().top + space.Area().bottom) / 2;
    const auto offMiddle = [&](const Name& n) { return std::abs(n.x - mx) + std::abs(n.y - my); };
    std::stable_sort(names.begin(), names.end(), [&](const Name& a, const Name& b) {
        if (a.selected != b.selected) return a.selected;
        if (a.always != b.always) return a.always;
        if (a.depth != b.depth) return a.depth < b.depth;
        return offMiddle(a) < offMiddle(b);
    });
    // Dividing first keeps the product small. A view of 400 by 300 gives 12000, room for 15 names
    // of 60 by 13 pixels but not a 16th.
    const LONG most = viewArea / 100 * MostOfViewInNames;
    LONG taken = 0;
    std::vector<PlacedName> placed;
    for (const Name& name : names) {
        const LONG width = name.width;
        // Going on rather than stopping lets a narrower name further down still fit. Names always
        // shown skip the limit but count towards `taken`, leaving less for the rest.
        if (!name.always && taken + width * height > most) continue;
        const RECT places[4] = {{name.x + 5, name.y - 15, name.x + 5 + width, name.y - 15 + height},
                                {name.x + 5, name.y + 3, name.x + 5 + width, name.y + 3 + height},
                                {name.x - 5 - width, name.y - 15, name.x - 5, name.y - 15 + height},
                                {name.x - 5 - width, name.y + 3, name.x - 5, name.y + 3 + height}};
        const RECT* chosen = nullptr;
        for (const RECT& place : places)
            if (space.Inside(place) && space.Free(place)) {
                chosen = &place;
                break;
            }
        // Without a break, `!chosen` is what keeps the first place that passes.
        for (const RECT& place : places)
            if (!chosen && name.always && space.Inside(place) && space.ClearOfKept(place)) chosen = &place;
        if (!chosen && name.always) chosen = &places[0];
        if (!chosen) continue;
        space.Take(*chosen);
        taken += width * height;
        placed.push_back({&name, *chosen});
    }
    return placed;
}

void DrawNames(HDC dc, const std::vector<PlacedName>& placed, bool selection) {
    // Walked backwards because the names that matter most were placed first and must be drawn
    // last, on top.
    for (auto p = placed.rbegin(); p != placed.rend(); ++p)
        if (p->name->selected == selection)
            DrawText(dc, p->box.left, p->box.top, p->name->node->Name(), p->name->colour, NameCellColour);
}

}  // namespace simhost
