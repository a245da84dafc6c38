#pragma once

// A message box's style as MessageBoxA's flags name it, read from the words
// of `expect messagebox ... style` and told back in them.

#include <windows.h>

#include <string>

namespace simhost {

// "MB_OK|MB_ICONINFORMATION" as its value; false for a word that names no flag.
bool ReadStyle(const std::string& text, UINT& style);

// The first name of each part the style has, then any bits no name covers.
std::string StyleText(UINT style);

}  // namespace simhost
