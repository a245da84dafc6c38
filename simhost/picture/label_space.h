#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

namespace simhost {

// Where labels lie in a view, kept in cells of a grid so that a new one is
// checked only against those in the cells it covers.
class LabelSpace {
public:
    explicit LabelSpace(const RECT& area)
        : area_(area),
          columns_(std::max<LONG>(1, (area.right - area.left + CellWidth - 1) / CellWidth)),
          rows_(std::max<LONG>(1, (area.bottom - area.top + CellHeight - 1) / CellHeight)),
          cells_(std::size_t(columns_) * rows_) {}

    const RECT& Area() const { return area_; }
    bool Inside(const RECT& box) const {
        return box.left >= area_.left && box.top >= area_.top && box.right <= area_.right &&
               box.bottom <= area_.bottom;
    }
    bool Free(const RECT& box) const {
        bool free = true;
        ForCells(box, [&](std::size_t cell) {
            for (int i : cells_[cell]) {
                RECT overlap;
                if (IntersectRect(&overlap, &box, &boxes_[i])) free = false;
            }
        });
        return free;
    }
    void Take(const RECT& box) {
        const int index = static_cast<int>(boxes_.size());
        boxes_.push_back(box);
        ForCells(box, [&](std::size_t cell) { cells_[cell].push_back(index); });
    }
    // Taken for good: no name goes over it, not even a selected one's.
    void Keep(const RECT& box) {
        Take(box);
        kept_.push_back(box);
    }
    bool ClearOfKept(const RECT& box) const {
        RECT overlap;
        for (const RECT& k : kept_)
            if (IntersectRect(&overlap, &box, &k)) return false;
        return true;
    }

private:
    static constexpr LONG CellWidth = 64, CellHeight = 16;
    template <class Visit>
    void ForCells(const RECT& box, Visit visit) const {
        const auto column = [&](LONG x) { return std::clamp<LONG>((x - area_.left) / CellWidth, 0, columns_ - 1); };
        const auto row = [&](LONG y) { return std::clamp<LONG>((y - area_.top) / CellHeight, 0, rows_ - 1); };
        for (LONG r = row(box.top); r <= row(box.bottom - 1); ++r)
            for (LONG c = column(box.left); c <= column(box.right - 1); ++c)
                visit(std::size_t(r) * columns_ + c);
    }
    RECT area_;
    LONG columns_, rows_;
    std::vector<std::vector<int>> cells_;
    std::vector<RECT> boxes_;
    std::vector<RECT> kept_;  // the view's caption and its tripod's corner
};

}  // namespace simhost
