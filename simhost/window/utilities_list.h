#pragma once

#include <windows.h>

#include <string>

#include "base_window.h"

namespace simhost {

class Host;
class WindowActions;

// The Utilities list of the command panel: every utility the loaded plug-ins
// register, by name. Choosing one opens it (`open UTILITY`, closing the open
// one first).
class UtilitiesList : public BaseWindow<UtilitiesList> {
public:
    UtilitiesList(Host& host, WindowActions& actions, HWND parent, RECT place);
    ~UtilitiesList();
    UtilitiesList(const UtilitiesList&) = delete;
    UtilitiesList& operator=(const UtilitiesList&) = delete;

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Lists the utilities of the plug-ins loaded now.
    void Fill();
    // Marks the utility open now, none after a Close.
    void ShowOpened();
    HWND List() const { return list_; }

private:
    Host& host_;
    WindowActions& actions_;
    HWND list_ = nullptr;
    std::string shown_;  // the name of the utility marked
};

}  // namespace simhost
