#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "owners.h"

namespace simhost {

class CallLog;

struct MessageBoxRecord {
    HWND owner = nullptr;  // the window the caller passed
    std::string caption, text;
    UINT style = 0;
    int result = 0;  // what MessageBoxA returned to its caller
};

// How a modal dialog ended.
enum class DialogEnd {
    NotYet,        // still up, or never shown
    OwnEndDialog,  // its own procedure called EndDialog, on `endedOn`
    ByTheHost,     // WM_CLOSE left it open, and the host ended it
    ByAPerson,     // the window: a person answered it
};

struct DialogRecord {
    HWND owner = nullptr;
    int templateId = 0;  // 0 when made from a name rather than a number
    std::string caption;
    INT_PTR result = 0;
    bool centredOverOwner = false;
    bool shown = false;        // it was created and became active
    // A person's answer is told as the host's would be where it was the
    // same: ended on WM_CLOSE (its close box, Alt+F4) or on a key.
    DialogEnd end = DialogEnd::NotYet;
    std::string endedOn;       // what its EndDialog answered: "WM_CLOSE" or a key's name
    std::string keyLeftOpen;   // the key it was answered with, when that did not end it
};

// How the dialog ended, as the report says it: "WM_CLOSE", "Escape", "WM_CLOSE
// after Escape left it open", "EndDialog by the host", "a person"; "" while up.
std::string ClosedByWords(const DialogRecord& dialog);

// A message box's button by what MessageBoxA returned ("OK", "Try Again");
// none for 0 or a value no button has.
const char* ButtonName(int result);

struct LinkRecord {
    std::string verb, url;
    int show = 0;
};

// Answers every modal box the host's thread shows, so that a headless run
// never waits on a person: a message box gets its OK, a modal dialog is closed
// the way its owner allows (WM_CLOSE when that is the only way out). Each is
// recorded, and so is every URL a plug-in asks the shell to open: it is not
// handed to a browser.
class ModalRecorder {
public:
    explicit ModalRecorder(CallLog* log = nullptr);  // installs the hook on the calling (UI) thread
    ~ModalRecorder();
    ModalRecorder(const ModalRecorder&) = delete;
    ModalRecorder& operator=(const ModalRecorder&) = delete;

    // Redirects the module's imports of MessageBoxA, DialogBoxParamA and
    // ShellExecuteA through the recorder (as a host hooks a plug-in it loads).
    // Returns how many import entries it redirected.
    int Watch(HMODULE module);

    // Answering (the default) suits headless runs and tests; with it off the
    // boxes are still recorded but wait for a person, as in the window mode.
    void SetAnswering(bool answering) { answering_ = answering; }
    // The next dialog shown is answered with a key pressed in it (as a person
    // would) instead of WM_CLOSE; one the key leaves open still gets WM_CLOSE.
    void AnswerNextDialogWithKey(int virtualKey, const std::string& keyName) {
        nextDialogKey_ = virtualKey;
        nextDialogKeyName_ = keyName;
    }
    bool KeyWaitingForADialog() const { return nextDialogKey_ != 0; }

    const std::vector<MessageBoxRecord>& MessageBoxes() const { return boxes_; }
    const std::vector<DialogRecord>& Dialogs() const { return dialogs_; }
    const std::vector<LinkRecord>& Links() const { return links_; }
    // Forgets every record. Meant for between boxes: one still up is answered
    // all the same, but what it would have added to its record is dropped.
    void Clear();

private:
    friend struct ModalHooks;
    CallLog* log_;
    std::vector<MessageBoxRecord> boxes_;
    std::vector<DialogRecord> dialogs_;
    std::vector<LinkRecord> links_;
    winkit::unique_hhook hook_;
    winkit::unique_hhook messageHook_;  // sees when a key answering a dialog has been handled
    winkit::unique_hhook sentHook_;     // sees a person's WM_CLOSE to a dialog
    bool answering_ = true;
    int nextDialogKey_ = 0;
    std::string nextDialogKeyName_;
};

}  // namespace simhost
