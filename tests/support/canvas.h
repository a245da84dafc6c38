#pragma once

// What tests draw into and read back: a 32-bit top-down DIB section selected
// into a memory DC, and a capture of what a host writes to a stream.

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "owners.h"

namespace support {

struct Canvas {
    Canvas(int width, int height);
    HDC dc() const { return memory.get(); }
    // The pixel as a COLORREF, after the GDI's pending drawing is done.
    COLORREF At(int x, int y) const;
    // How many distinct colours the rectangle holds, counting up to `most`.
    int Colours(RECT r, int most = 1 << 30) const;

    int width, height;
    std::uint32_t* bits = nullptr;  // none when the DIB could not be made
    // Released in reverse: the bitmap is put out of the DC before either goes.
    winkit::unique_hdc memory;
    winkit::unique_hbitmap bitmap;
    winkit::unique_select_object selected;
};

// Everything written to a temporary file, read back.
struct Capture {
    Capture() : file(std::tmpfile()) {}
    ~Capture() {
        if (file) std::fclose(file);
    }
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    std::string Text() const;
    std::FILE* file;
};

}  // namespace support
