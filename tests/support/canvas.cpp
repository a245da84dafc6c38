/*
 * Sets up a bitmap whose pixels are read straight from memory, and reads a captured stream back
 * from its start.
 */
#include "canvas.h"

#include <algorithm>
#include <vector>

namespace support {

Canvas::Canvas(int width_, int height_) : width(width_), height(height_) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // The negative height puts row 0 at the top, so At can index by y * width + x.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    memory.reset(CreateCompatibleDC(nullptr));
    bitmap.reset(CreateDIBSection(memory.get(), &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0));
    if (bitmap) selected = winkit::SelectObjectScoped(memory.get(), bitmap.get());
}

COLORREF Canvas::At(int x, int y) const {
    GdiFlush();
    const std::uint32_t p = bits[std::size_t(y) * width + x];
    // The DIB keeps red in the high byte, a COLORREF in the low one: 0x00FF8000 gives RGB(255,
    // 128, 0).
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

int Canvas::Colours(RECT r, int most) const {
    std::vector<COLORREF> seen;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right && int(seen.size()) < most; ++x) {
            const COLORREF c = At(x, y);
            if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
        }
    return int(seen.size());
}

std::string Capture::Text() const {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    // An int, so that a 0xFF byte is not taken for EOF.
    for (int c; (c = std::fgetc(file)) != EOF;) text += char(c);
    return text;
}

}  // namespace support
