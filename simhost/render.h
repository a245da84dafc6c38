#pragma once

// Pictures of the host: its four viewports drawn as wireframes with GDI into
// a DIB section, the open panel page beside them, saved as PNG. No display
// is needed.

#include <string>

namespace simhost {

class Host;

// False with the reason in `error` when the file cannot be written.
bool SavePicture(Host& host, const std::string& path, std::string& error);

}  // namespace simhost
