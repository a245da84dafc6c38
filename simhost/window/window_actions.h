#pragma once

// What the window's parts hand on of what a person does: each thing becomes
// the session line a script would write, played through the session as a
// script's line is.

#include <string>

namespace simhost {

class WindowActions {
public:
    virtual ~WindowActions() = default;
    // One action, played now.
    virtual void Play(const std::string& line) = 0;
    // A drag: what changes between the two is one action, `line`, whose run
    // repeats the drag's steps when a script plays it.
    virtual void BeginDrag() = 0;
    virtual void EndDrag(const std::string& line) = 0;
    // One view fills the views' room, or the four come back.
    virtual void ToggleMaximised(int view) = 0;
    // The views' windows take the size their panes have now, each a line.
    virtual void SettleLayout() = 0;
};

}  // namespace simhost
