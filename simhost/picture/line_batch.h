#pragma once

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "owners.h"
#include "view_shapes.h"

namespace simhost {

// Lines of one pen, drawn in one call.
class LineBatch {
public:
    LineBatch(COLORREF colour, int width) : colour_(colour), width_(width) {}
    bool Takes(COLORREF colour, int width) const { return colour == colour_ && width == width_; }
    void Add(POINT origin, const ScreenSegment& s) {
        points_.push_back({origin.x + std::lround(s.ax), origin.y + std::lround(s.ay)});
        points_.push_back({origin.x + std::lround(s.bx), origin.y + std::lround(s.by)});
    }
    // A pixel: a line one pixel long draws its first pixel only.
    void AddDot(LONG x, LONG y) {
        points_.push_back({x, y});
        points_.push_back({x + 1, y});
    }
    void Draw(HDC dc) const {
        if (points_.empty()) return;
        winkit::unique_hpen pen(CreatePen(PS_SOLID, width_, colour_));
        auto inUse = winkit::SelectObjectScoped(dc, pen.get());
        const std::size_t lines = points_.size() / 2, chunk = 4096;
        const std::vector<DWORD> twos(std::min(lines, chunk), 2);
        for (std::size_t first = 0; first < lines; first += chunk)
            PolyPolyline(dc, &points_[first * 2], twos.data(), DWORD(std::min(chunk, lines - first)));
    }

private:
    COLORREF colour_;
    int width_;
    std::vector<POINT> points_;
};

}  // namespace simhost
