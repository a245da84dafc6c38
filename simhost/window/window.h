#pragma once

// The window mode: the host's main window shown, its four viewports drawn
// live, the Utilities list and the command panel with the open utility's
// page at the right, and a status line under the views, for a person to try
// a plug-in by hand. What a person does there becomes the session line a
// script would write, played through the same session, its table, checks
// and report, and recorded so that a script plays it again.

#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "session.h"
#include "session_recorder.h"
#include "session_tee.h"
#include "status_bar.h"
#include "status_words.h"
#include "utilities_list.h"
#include "viewport_pane.h"
#include "window_actions.h"

namespace simhost {

class Host;

// The status line's first line outside a pick mode.
constexpr const char* IdleHint =
    "Click a wireframe to select it (Ctrl+click adds or removes); right-click a view's label for its menu; "
    "keys 1-4 make a view active, Alt+W fills the window with it, Z zooms it to the selection";

class HostWindow : private WindowActions {
public:
    // Fits the host's windows for a person: a frame that sizes and
    // maximises, panes in the viewports' windows sharing the room left of
    // the panel column (the Utilities list over the command panel, its width
    // fixed), the status line under them. The main window stays hidden
    // until Show. `sceneLine` is the line that loads the scene it starts on
    // ("scene default"), the first line of what it records.
    explicit HostWindow(Host& host, std::string sceneLine = "scene default");
    ~HostWindow() override;
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    void Show();
    // The lines a window starts with: the utility opened, unless one is
    // open already ("" opens none), and each view fitted to the scene.
    void Start(const std::string& utility = "");
    // The message loop, until the main window closes. The session's report
    // goes to `report`: the same report as a script of the same lines gives;
    // links the plug-in asks the shell to open are printed, not opened.
    // Closes the open utility before it returns, while the plug-ins are
    // still loaded. Starts the window first, when Start has not.
    void Run(std::FILE* report);
    // The loop's work for the messages waiting now; false once WM_QUIT came.
    bool PumpWaiting();
    // Where the report goes, for a caller that runs its own loop through
    // PumpWaiting; none tells only the status line.
    void TellTo(std::FILE* report);
    // Each line played is also written to the file as it is played, after
    // the scene's line (--record). Ctrl+S saves the session so far anyway.
    bool RecordTo(const std::string& path, std::string& error);
    // The lines played so far, the scene's first.
    const std::vector<std::string>& Recorded() const { return recorder_.Lines(); }
    // What a script played in the window before the person takes over is
    // recorded as theirs: a sink to give that script's session.
    SessionSink& Recorder() { return recorder_; }

    HWND Pane(int index) const { return panes_[index]->Window(); }
    ViewportPane& PaneObject(int index) { return *panes_[index]; }
    HWND Utilities() const { return utilities_->List(); }
    // The status line: what the host expects next, and what the last action
    // did. Each shows as much as its room holds; its tooltip the whole text.
    std::string StatusPrompt() const { return status_->Prompt(); }
    std::string StatusReport() const { return status_->Report(); }
    std::string StatusTooltip() const { return status_->Tooltip(); }
    HWND StatusWindow() const { return status_->Window(); }
    // One view fills the views' room (the active one), or the four share it.
    void SetMaximised(bool maximised);
    bool Maximised() const { return maximised_; }

private:
    // WindowActions: what the panes and the list hand on.
    void Play(const std::string& line) override;
    void BeginDrag() override;
    void EndDrag(const std::string& line) override;
    void ToggleMaximised(int view) override;
    void SettleLayout() override;

    void Layout(int width, int height);
    void Handle(MSG& message);
    bool HandleKey(const MSG& message);
    bool HandlePanelPress(const MSG& message);
    bool HandleSpinnerPress(const MSG& message);
    void AfterAction();
    static void WakeToShow();
    void ShowPrompt();
    void Say(std::string text);
    void SaveSessionSoFar();
    bool InMainWindow(HWND window) const;
    HWND PageControlOf(HWND window) const;
    void GiveKeysToViewsOnNewPage();
    void CloseModalBoxes();
    static bool TakeTypedText(void* context, HWND spinner, const char* text);

    Host& host_;
    SessionTee tee_;
    StatusWords words_;
    SessionRecorder recorder_;
    std::unique_ptr<SessionSink> report_;
    Session session_;
    std::vector<std::unique_ptr<ViewportPane>> panes_;
    std::unique_ptr<UtilitiesList> utilities_;
    std::unique_ptr<StatusBar> status_;
    bool maximised_ = false;
    bool started_ = false;
    int playing_ = 0;            // lines being played, one inside another
    bool settling_ = false;
    HWND pageSeen_ = nullptr;    // the page the keys were last handed back for
    HWND pressed_ = nullptr;     // a page control the left button went down on
    // A press on a spinner's arrows, one action when it ends.
    HWND spinnerPressed_ = nullptr;
    bool spinnerUpper_ = false;
    int spinnerY_ = 0;
    std::vector<int> spinnerUps_;
    const void* lastMarker_ = nullptr;  // the node of the last pick told of
    std::string pickNews_;              // what the prompt says of it
    int saves_ = 0;
};

}  // namespace simhost
