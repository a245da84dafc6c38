#pragma once

#include <windows.h>

#include <string>

namespace simhost {

// The labels' widths from the font's character widths, read once.
class TextWidths {
public:
    explicit TextWidths(HDC dc) : dc_(dc) {
        known_ = GetCharWidth32A(dc, 0, 255, widths_) != 0;
        TEXTMETRICA metrics{};
        height_ = GetTextMetricsA(dc, &metrics) ? metrics.tmHeight : 13;
    }
    int Height() const { return height_; }
    int Width(const std::string& text) const {
        int width = 0;
        for (unsigned char c : text) {
            // A byte past ASCII may start a character of two: the font measures those.
            if (!known_ || c >= 0x80) return Measured(text);
            width += widths_[c];
        }
        return width;
    }

private:
    int Measured(const std::string& text) const {
        SIZE extent{};
        GetTextExtentPoint32A(dc_, text.c_str(), static_cast<int>(text.size()), &extent);
        return extent.cx;
    }
    HDC dc_;
    bool known_;
    INT widths_[256] = {};
    int height_;
};

}  // namespace simhost
