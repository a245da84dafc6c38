#pragma once

#include <windows.h>

#include "owners.h"

namespace simhost {

// A DIB section selected into a memory DC, owned together.
struct DibCanvas {
    DibCanvas(int width, int height, int bitCount) : width(width), height(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = static_cast<WORD>(bitCount);
        info.bmiHeader.biCompression = BI_RGB;
        stride = ((width * bitCount + 31) / 32) * 4;
        dc.reset(CreateCompatibleDC(nullptr));
        bitmap.reset(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (dc && bitmap) selected = winkit::SelectObjectScoped(dc.get(), bitmap.get());
    }
    bool Ready() const { return dc && bitmap && bits; }

    int width, height, stride;
    void* bits = nullptr;
    winkit::unique_hdc dc;
    winkit::unique_hbitmap bitmap;
    winkit::unique_select_object selected;  // destroyed first: the bitmap leaves the DC before either goes
};

}  // namespace simhost
