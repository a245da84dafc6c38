#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base_window.h"
#include "owners.h"
#include "hostsdk/services.h"
#include "call_log.h"
#include "modal.h"
#include "pick_quality.h"
#include "plugin_loader.h"
#include "scene.h"
#include "undo.h"
#include "viewport.h"

namespace simhost {

// The stand-in host: a scene, four viewports, a main window with a command
// panel, the plug-ins it loaded, and the core interface it gives them. One
// Host at a time per process (it registers itself with hostsdk.dll).
//
// How the host reports trouble, everywhere in simhost: nothing throws. What a
// person or a test asks of it returns false when it could not be done, and
// then nothing changed; where a person needs the reason (a scene file, a
// script) an `error` text says where and what was expected. What a plug-in
// calls never fails aloud: a bad argument (none, a foreign handle, a viewport
// never acquired) is logged as it came, with CallEffect::None, and changes
// nothing, as a real host shrugs it off.
class Host : public Interface, public UtilityHost {
public:
    Host();  // empty scene, the four default viewports, hidden windows
    ~Host();  // closes an open utility, then unloads the plug-ins
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    Scene& GetScene() { return scene_; }
    CallLog& Log() { return log_; }
    ModalRecorder& Modal() { return modal_; }
    PluginLoader& Plugins() { return plugins_; }

    // Plug-ins ------------------------------------------------------------------
    void LoadPlugins(const std::string& folder);
    // Opens the utility of that display name (Produce, then OpenPanel); an
    // open one is closed first. False when no loaded class has the name.
    bool OpenUtility(const std::string& displayName);
    void CloseUtility();  // ClosePanel, as when the user leaves it
    UtilityObj* OpenedUtility() const { return utility_; }
    const std::string& OpenedUtilityName() const { return utilityName_; }  // "" when none is open
    HWND PanelPage() const { return page_; }  // the utility's page, or none

    // What a person does ---------------------------------------------------------
    void Select(std::vector<SimNode*> nodes);  // then SelectionChanged
    void SetTime(TimeTick t);
    void ActivateViewport(int index);
    SimViewport& ViewportAt(int index) { return *viewports_[index]; }
    int ViewportCount() const { return static_cast<int>(viewports_.size()); }
    int ActiveViewportIndex() const { return active_; }
    // A click in a viewport at a pixel: while a pick mode is active, TestHit
    // and then AcceptPick; a true result ends the mode. A pixel outside the
    // view window is not delivered: false (a window of no width or height
    // takes clicks on its edge).
    bool ClickViewport(int index, ScreenPoint pixel);
    void RightClickViewport(int index);
    // A key pressed in a viewport's window: Escape ends a pick mode (OnExit)
    // as a right click does, without OnRightClick; other keys reach only the window.
    void PressKeyInViewport(int index, int virtualKey);
    PickModeCallback* ActivePickMode() const { return pickMode_; }
    // The clicks a pick mode took, as the host saw them: the first click in a
    // perspective view since the mode began (none once it ends), and the last
    // pair whose second click made a node, with that node and the measure of
    // the pair. A new scene forgets both.
    struct PickClick {
        int viewport = -1;
        Sight sight;  // the view's matrix, field of view and window at the click, and its pixel
        ViewKind kind = ViewKind::Perspective;
        const SimNode* camera = nullptr;  // the camera the view looked through
    };
    // Whether the click's viewport still shows what it showed at the click:
    // the same kind of view through the same camera, with the same view
    // matrix, field of view and window size. Only then does its clicked
    // pixel mark the place clicked.
    bool ShowsAsAtClick(const PickClick& click) const;
    struct MadePick {
        PickClick clicks[2];
        const SimNode* marker = nullptr;
        PickQuality quality;
    };
    const PickClick* FirstPickOfRunningMode() const { return firstPick_ ? &*firstPick_ : nullptr; }
    // While its node is undone the pick is none.
    const MadePick* LastPick() const {
        return lastPick_ && scene_.Contains(lastPick_->marker) ? &*lastPick_ : nullptr;
    }
    const PickQuality* LastPickQuality() const { return LastPick() ? &lastPick_->quality : nullptr; }
    // Presses a control of the page as a mouse click would, so that the page
    // gets its WM_COMMAND from the control itself. False when the page has no
    // such control or it is disabled.
    bool PressControl(int controlId);
    // Types a value into a spinner's edit field and presses Enter. False when
    // the page has no such spinner or it is disabled.
    bool SetSpinner(int spinnerId, float value);
    bool SetSpinnerText(int spinnerId, const std::string& text);
    // A press on a spinner's arrows as the mouse makes it: let go at once, a
    // click of the upper or lower arrow; else moved up by each of `ups`
    // pixels in turn (down for a negative one), then let go. False for a
    // spinner that is not there or disabled.
    bool ClickSpinnerArrow(int spinnerId, bool up);
    bool DragSpinner(int spinnerId, const std::vector<int>& ups);

    // Undo: what the scene, the active grid and the views go through between
    // BeginStep and EndStep is one step (they nest: the outermost pair counts).
    // Undo and Redo put the last step back whole, or again, and say what they
    // did ("undo: Sphere02 removed", or "undo: nothing to undo"); the open
    // utility hears of the selection then, so that its panel shows the nodes
    // as they are. A new scene starts with nothing to undo.
    void BeginStep();
    void EndStep();
    // The step put back, kept on the other list, or none when there was
    // none to undo or redo; report/undo_words.h says what it did.
    const UndoStep* Undo();
    const UndoStep* Redo();
    // Removes the selected nodes as one step; views through them go back to
    // Perspective and the home grid comes back for the active grid.
    std::vector<std::string> DeleteSelection();

    // Clears the scene and everything that points into it (selection, active
    // grid, cameras of viewports); an open utility hears of the new selection.
    void ClearScene();
    // Replaces the scene with a scene file's, or with the built-in default.
    // On an error the scene stays as it was and `error` says where and why.
    bool LoadScene(const std::string& path, std::string& error);
    void UseDefaultScene();
    // Deletes a node as a person does: views through it or onto it go back
    // to Perspective, the home grid takes over from it, and an open utility
    // hears of a selection it was in.
    void DeleteNode(SimNode* node);
    void DeleteNodes(const std::vector<SimNode*>& nodes);  // each as DeleteNode does, at a cost in their number

    SimNode* ActiveGrid() const { return activeGrid_; }
    HWND ViewportWindow(int index) const { return viewWindows_[index]; }
    int IndexOfViewport(const Viewport* vpt) const;  // -1 when not one of ours
    int ViewportsOut() const { return viewportsOut_; }  // acquired, not yet returned
    HWND MainWindowHandle() const { return mainWindow_.get(); }
    // Window mode: closing the main window ends the thread's message loop
    // (WM_QUIT) instead of only hiding the window; `closing` runs first (the
    // window closes the modal boxes still open over it).
    void SetQuitOnClose(bool quit, std::function<void()> closing = {}) {
        quitOnClose_ = quit;
        closing_ = std::move(closing);
    }
    // Window mode: the main window's new client size goes to `resized`, and
    // a person cannot make its frame smaller than `smallest` (outer size).
    void SetOnResize(std::function<void(int width, int height)> resized, SIZE smallest = {0, 0}) {
        resized_ = std::move(resized);
        smallestFrame_ = smallest;
    }
    // Has the viewports' windows, and what they hold, painted again; the
    // plug-in's redraw requests come here too.
    void InvalidateViewports();
    HWND CommandPanel() const { return commandPanel_; }
    // Pages the command panel holds (any utility's), in creation order.
    int PanelPageCount() const;

    // The next call of the named service gives none (FaultableServices in
    // faults.h), or, for "alloc", the next host-heap allocation fails. False,
    // and nothing armed, for a name not in InjectableFaults().
    bool InjectFault(const std::string& service);
    static const std::vector<std::string>& InjectableFaults();

    // Interface, as a plug-in sees it (logged) ---------------------------------------
    int SelectedNodeCount() override;
    SceneNode* SelectedNode(int i) override;
    TimeTick CurrentTime() override;
    HWND MainWindow() override;
    Viewport* AcquireActiveViewport() override;
    void ReturnViewport(Viewport* vpt) override;
    void RedrawViewports(TimeTick t, unsigned flags, Animatable* changed) override;
    void RedrawEverything(int flags) override;
    HWND AddPanelPage(HINSTANCE module, int templateId, DLGPROC proc, const char* title, LPARAM param,
                      unsigned flags, int category) override;
    void RemovePanelPage(HWND page) override;
    void EnterPickMode(PickModeCallback* mode) override;
    void LeavePickMode() override;
    SceneObject* MakeObject(SuperClassCode code, ClassKey key) override;
    SceneNode* MakeObjectNode(SceneObject* object) override;
    SceneNode* FindNodeByName(const char* name) override;
    void SetActiveGridNode(SceneNode* node) override;
    void RunHostCommand(int command) override;

    // UtilityHost
    void CloseTool() override;

    // Calls the host itself makes into hostsdk.dll (to read the page's
    // controls for a report) are kept out of the log while this is held.
    struct QuietLibrary {
        explicit QuietLibrary(Host& h) : host(h) { ++host.quiet_; }
        ~QuietLibrary() { --host.quiet_; }
        Host& host;
    };

private:
    // The main window's messages: closing it hides it, since the host's life
    // is its owner's.
    class MainFrame : public BaseWindow<MainFrame> {
    public:
        explicit MainFrame(Host& host) : host_(host) {}
        LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    private:
        Host& host_;
    };

    static void OnLibraryCall(void* context, const char* call, const char* arguments, CallEffect effect);
    void CreateWindows();
    void EndPickMode();
    void RecordPick(int index, ScreenPoint pixel, std::size_t nodesBefore);
    void NotifySelection();
    void ReplaceScene(Scene&& scene);
    const UndoStep* Replay(bool undo);
    void SetActiveGrid(SimNode* grid);  // as the undo records it
    // What points at a node lets go of it before it goes: views through it
    // or onto it go back to Perspective and the home grid takes over from
    // it, through the recorded setters. None: every node of the scene goes.
    void LetGo(const SimNode* node);
    std::string ViewportName(const Viewport* vpt) const;
    std::string NodeText(SceneNode* node) const;

    CallLog log_;
    Scene scene_;
    ModalRecorder modal_;
    PluginLoader plugins_;
    HWND viewWindows_[4] = {};
    int viewportsOut_ = 0;
    int quiet_ = 0;
    std::vector<std::unique_ptr<SimViewport>> viewports_;
    int active_ = 3;
    MainFrame frame_{*this};
    winkit::unique_hwnd mainWindow_;
    HWND commandPanel_ = nullptr;
    UtilityObj* utility_ = nullptr;
    HWND page_ = nullptr;
    PickModeCallback* pickMode_ = nullptr;
    std::optional<PickClick> firstPick_;
    std::optional<MadePick> lastPick_;
    SimNode* activeGrid_ = nullptr;
    int stepDepth_ = 0;
    std::vector<SimViewport::Shown> viewsAtStep_;  // as the open step found them
    bool quitOnClose_ = false;
    std::function<void()> closing_;
    std::function<void(int, int)> resized_;
    SIZE smallestFrame_{0, 0};
    std::string utilityName_;
};

}  // namespace simhost
