#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "hostsdk/services.h"
#include "simhost/call_log.h"
#include "simhost/modal.h"
#include "simhost/plugin_loader.h"
#include "simhost/scene.h"
#include "simhost/viewport.h"

namespace simhost {

// The stand-in host: a scene, four viewports, a main window with a command
// panel, the plug-ins it loaded, and the core interface it gives them. One
// Host at a time per process (it registers itself with hostsdk.dll).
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
    HWND PanelPage() const { return page_; }  // the utility's page, or none

    // What a person does ---------------------------------------------------------
    void Select(const std::vector<SimNode*>& nodes);  // then SelectionChanged
    void SetTime(TimeTick t);
    void ActivateViewport(int index);
    SimViewport& ViewportAt(int index) { return *viewports_[index]; }
    int ViewportCount() const { return static_cast<int>(viewports_.size()); }
    int ActiveViewportIndex() const { return active_; }
    // A click in a viewport at a pixel: while a pick mode is active, TestHit
    // and then AcceptPick; a true result ends the mode.
    void ClickViewport(int index, ScreenPoint pixel);
    void RightClickViewport(int index);
    PickModeCallback* ActivePickMode() const { return pickMode_; }
    // Presses a button of the page as a mouse click would (its WM_COMMAND).
    void PressControl(int controlId);
    // Types a value into a spinner's edit field and presses Enter.
    void SetSpinner(int spinnerId, float value);

    SceneNode* ActiveGrid() const { return activeGrid_; }
    HWND MainWindowHandle() const { return mainWindow_; }
    HWND CommandPanel() const { return commandPanel_; }
    // Pages the command panel holds (any utility's), in creation order.
    int PanelPageCount() const;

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

private:
    void EndPickMode();

    CallLog log_;
    Scene scene_;
    ModalRecorder modal_;
    PluginLoader plugins_;
    std::vector<std::unique_ptr<SimViewport>> viewports_;
    int active_ = 3;
    HWND mainWindow_ = nullptr;
    HWND commandPanel_ = nullptr;
    UtilityObj* utility_ = nullptr;
    HWND page_ = nullptr;
    PickModeCallback* pickMode_ = nullptr;
    SimNode* activeGrid_ = nullptr;
    std::unique_ptr<SimViewport> gridView_;
};

}  // namespace simhost
