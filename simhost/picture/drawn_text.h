#pragma once

#include <windows.h>

#include <string>

namespace simhost {

void DrawText(HDC dc, int x, int y, const std::string& text, COLORREF colour);

// On a cell of the backing's colour: a name over a crowd of wireframes in its
// own colour would not be read.

void DrawText(HDC dc, int x, int y, const std::string& text, COLORREF colour, COLORREF backing);

}  // namespace simhost
