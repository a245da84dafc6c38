#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "base_window.h"
#include "owners.h"
#include "status_words.h"

namespace simhost {

// The status line under the views: its first line what the host expects
// next, under it what the last action did, warnings first and in red. Each
// line shows what its room holds and ends in "..." where it is cut; the
// mouse held over it shows the whole text.
class StatusBar : public BaseWindow<StatusBar> {
public:
    static constexpr int LineHeight = 16;
    static constexpr int Height = 3 * LineHeight + 6;

    explicit StatusBar(HWND parent);
    ~StatusBar();
    StatusBar(const StatusBar&) = delete;
    StatusBar& operator=(const StatusBar&) = delete;

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    void SetPrompt(std::string prompt);
    void SetReport(std::vector<StatusLine> report);
    const std::string& Prompt() const { return prompt_; }
    std::string Report() const;  // the lines joined by "; "
    const std::string& Tooltip() const { return tip_; }
    bool ReportHasWarning() const;

private:
    void OnPaint(HDC dc);
    void UpdateTip();

    std::string prompt_;
    std::vector<StatusLine> report_;
    std::string tip_;
    winkit::unique_hwnd tooltip_;
};

}  // namespace simhost
