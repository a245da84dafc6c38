#include "drawn_text.h"

#include "owners.h"

namespace simhost {

void DrawText(HDC dc, int x, int y, const std::string& text, COLORREF colour) {
    SetTextColor(dc, colour);
    TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

// On a cell of the backing's colour: a name over a crowd of wireframes in its
// own colour would not be read.
void DrawText(HDC dc, int x, int y, const std::string& text, COLORREF colour, COLORREF backing) {
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, backing);
    DrawText(dc, x, y, text, colour);
    SetBkMode(dc, TRANSPARENT);
}

}  // namespace simhost
