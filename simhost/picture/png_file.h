#pragma once

// PNG files through the Windows Imaging Component: its PNG encoder
// compresses, and it is there on Windows and in Wine alike.

#include <string>

namespace simhost {

// Whether a file name ends in ".png", in any case.
bool HasPngExtension(const std::string& path);

// Writes an image of 24-bit pixels (blue, green, red), its top row first and
// each row `stride` bytes after the one above, as a PNG file. False with the
// reason in `error`.
bool WritePngFile(const std::string& path, const void* bgrRows, int width, int height, int stride,
                  std::string& error);

}  // namespace simhost
