#include "modal.h"

#include <cstdio>
#include <cstdlib>

#include "call_log.h"
#include "imports.h"
#include "value_text.h"
#include "window_text.h"

namespace simhost {

namespace {

bool CentredOver(HWND window, HWND owner) {
    RECT a, b;
    if (!owner || !GetWindowRect(window, &a) || !GetWindowRect(owner, &b)) return false;
    // Twice the centres, so that odd sizes compare without rounding.
    const long dx = (a.left + a.right) - (b.left + b.right);
    const long dy = (a.top + a.bottom) - (b.top + b.bottom);
    return std::labs(dx) <= 4 && std::labs(dy) <= 4;
}

std::string Quoted(const char* s) { return std::string("\"") + (s ? s : "") + "\""; }

std::string WindowName(HWND window) {
    if (!window) return "none";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "window %p", static_cast<void*>(window));
    return buffer;
}

using MessageBoxFn = int(WINAPI*)(HWND, LPCSTR, LPCSTR, UINT);
using DialogBoxParamFn = INT_PTR(WINAPI*)(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM);

}  // namespace

std::string ClosedByWords(const DialogRecord& dialog) {
    const std::string after = dialog.keyLeftOpen.empty() ? "" : " after " + dialog.keyLeftOpen + " left it open";
    switch (dialog.end) {
    case DialogEnd::NotYet: return "";
    case DialogEnd::OwnEndDialog: return dialog.endedOn + after;
    case DialogEnd::ByTheHost: return "EndDialog by the host" + after;
    case DialogEnd::ByAPerson: return "a person";
    }
    return "";
}

const char* ButtonName(int result) {
    switch (result) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "Abort";
    case IDRETRY: return "Retry";
    case IDIGNORE: return "Ignore";
    case IDYES: return "Yes";
    case IDNO: return "No";
    case IDTRYAGAIN: return "Try Again";
    case IDCONTINUE: return "Continue";
    }
    return nullptr;
}

// The hook, the import replacements and what they share. Only one recorder
// is live at a time, like the one Host it belongs to.
struct ModalHooks {
    enum class Kind { MessageBox, Dialog };
    struct Pending {
        Kind kind;
        std::size_t index;     // into boxes_ or dialogs_
        HWND window = nullptr; // once it has shown
    };

    static ModalRecorder* recorder;
    static std::vector<Pending> pending;  // innermost last
    static std::vector<HWND> answered;
    static std::vector<std::pair<HWND, std::size_t>> closing;  // dialogs sent WM_CLOSE
    static std::vector<std::pair<HWND, std::size_t>> keyed;    // dialogs sent a key
    // Dialogs a person answers: what came to them, to tell as a script would.
    struct ByHand {
        HWND window;
        std::size_t index;
        std::string firstKey;  // the first key pressed in it
        bool closeSent = false;  // WM_CLOSE came, from its close box or Alt+F4
    };
    static std::vector<ByHand> byHand;

    // A key by the name `key dialog` takes; "" for another.
    static std::string KeyName(WPARAM key) {
        switch (key) {
        case VK_RETURN: return "Enter";
        case VK_ESCAPE: return "Escape";
        case VK_TAB: return "Tab";
        case VK_SPACE: return "Space";
        case VK_DELETE: return "Delete";
        case VK_BACK: return "Backspace";
        }
        if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, char(key));
        return "";
    }
    static ByHand* ByHandOf(HWND window) {
        for (ByHand& b : byHand)
            if (window && (b.window == window || IsChild(b.window, window))) return &b;
        return nullptr;
    }
    static LRESULT CALLBACK SentMessageHook(int code, WPARAM wParam, LPARAM lParam) {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && sent->message == WM_CLOSE)
            if (ByHand* b = ByHandOf(sent->hwnd); b && b->window == sent->hwnd) b->closeSent = true;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    // As a script would have it: closed on WM_CLOSE, after the key that left
    // it open if one came first; or on the key that ended it.
    static void TellHowAPersonEndedIt(std::size_t index) {
        for (auto it = byHand.begin(); it != byHand.end(); ++it) {
            if (it->index != index) continue;
            if (recorder && index < recorder->dialogs_.size()) {
                DialogRecord& d = recorder->dialogs_[index];
                if (it->closeSent) {
                    d.end = DialogEnd::OwnEndDialog;
                    d.endedOn = "WM_CLOSE";
                    d.keyLeftOpen = it->firstKey;
                } else if (!it->firstKey.empty()) {
                    d.end = DialogEnd::OwnEndDialog;
                    d.endedOn = it->firstKey;
                }
            }
            byHand.erase(it);
            return;
        }
    }
    static MessageBoxFn realMessageBox;
    static DialogBoxParamFn realDialogBox;

    static void Log(const std::string& name, const std::string& arguments) {
        if (recorder && recorder->log_) recorder->log_->Record(Call::ToHost, name, arguments);
    }

    static bool Answered(HWND window) {
        for (HWND w : answered)
            if (w == window) return true;
        return false;
    }

    // The button pressed, 0 when the box had none of them.
    static int PressOk(HWND box) {
        // The box's own answer when it has one; a box without OK gets its mildest button.
        static const int buttons[] = {IDOK, IDCANCEL, IDNO, IDABORT, IDIGNORE, IDRETRY, IDCONTINUE, IDYES};
        for (int id : buttons) {
            if (HWND button = GetDlgItem(box, id)) {
                PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
                return id;
            }
        }
        PostMessageA(box, WM_CLOSE, 0, 0);
        return 0;
    }

    // A dialog that ignores WM_CLOSE would hold a headless run for ever; the
    // host ends it itself after a while and says so in the record.
    static void CALLBACK EndStubbornDialogs(HWND, UINT, UINT_PTR timer, DWORD) {
        KillTimer(nullptr, timer);
        for (const auto& [window, index] : closing) {
            if (recorder && IsWindow(window)) {
                // Its record may have been cleared while it stood.
                if (index < recorder->dialogs_.size()) recorder->dialogs_[index].end = DialogEnd::ByTheHost;
                EndDialog(window, 0);
            }
        }
        closing.clear();
    }

    // Posted to a dialog after the key it is answered with. The dialog's
    // loop takes posted messages in order, so when this one comes the key has
    // been handled; a dialog the key ended is gone and never takes it.
    static UINT KeyHandledMessage() {
        static const UINT message = RegisterWindowMessageA("simhost.ModalRecorder.KeyHandled");
        return message;
    }

    // A dialog the key left open is closed as any other.
    static LRESULT CALLBACK GetMessageHook(int code, WPARAM wParam, LPARAM lParam) {
        MSG* msg = reinterpret_cast<MSG*>(lParam);
        if (code == HC_ACTION && wParam == PM_REMOVE && msg->message == WM_KEYDOWN)
            if (ByHand* b = ByHandOf(msg->hwnd); b && b->firstKey.empty() && !b->closeSent)
                b->firstKey = KeyName(msg->wParam);
        if (code == HC_ACTION && wParam == PM_REMOVE && msg->message == KeyHandledMessage()) {
            for (std::size_t i = 0; i < keyed.size(); ++i) {
                if (keyed[i].first != msg->hwnd) continue;
                if (recorder) {
                    if (keyed[i].second < recorder->dialogs_.size()) {
                        auto& d = recorder->dialogs_[keyed[i].second];
                        d.keyLeftOpen = d.endedOn;
                        d.endedOn = "WM_CLOSE";
                    }
                    PostMessageA(msg->hwnd, WM_CLOSE, 0, 0);
                    closing.push_back(keyed[i]);
                    SetTimer(nullptr, 0, 2000, EndStubbornDialogs);
                }
                keyed.erase(keyed.begin() + i);
                break;
            }
            msg->message = WM_NULL;  // the dialog itself never sees it
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static void Answer(Pending& p, HWND window) {
        p.window = window;
        answered.push_back(window);
        if (p.kind == Kind::MessageBox) {
            // A box of a module the host does not watch returns to no one the
            // host sees: its record keeps the button pressed.
            if (recorder->answering_) recorder->boxes_[p.index].result = PressOk(window);
            return;
        }
        auto& d = recorder->dialogs_[p.index];
        d.caption = WindowText(window);
        d.shown = true;
        d.centredOverOwner = CentredOver(window, d.owner);
        if (!recorder->answering_) {
            d.end = DialogEnd::ByAPerson;
            byHand.push_back({window, p.index, {}, false});
            return;
        }
        if (recorder->nextDialogKey_) {
            // The dialog's own loop takes the key as it takes a person's.
            const WPARAM key = static_cast<WPARAM>(recorder->nextDialogKey_);
            d.end = DialogEnd::OwnEndDialog;
            d.endedOn = recorder->nextDialogKeyName_;
            recorder->nextDialogKey_ = 0;
            PostMessageA(window, WM_KEYDOWN, key, 1);
            PostMessageA(window, WM_KEYUP, key, 0xC0000001);
            PostMessageA(window, KeyHandledMessage(), 0, 0);
            keyed.push_back({window, p.index});
            return;
        }
        d.end = DialogEnd::OwnEndDialog;
        d.endedOn = "WM_CLOSE";
        PostMessageA(window, WM_CLOSE, 0, 0);
        closing.push_back({window, p.index});
        SetTimer(nullptr, 0, 2000, EndStubbornDialogs);
    }

    static void OnActivate(HWND window) {
        if (!recorder || Answered(window)) return;
        if (WindowClassName(window) != "#32770" || (GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD)) return;

        if (!pending.empty() && !pending.back().window) {
            Answer(pending.back(), window);
            return;
        }
        // Shown by a module the host does not watch: take what the window tells.
        HWND owner = GetWindow(window, GW_OWNER);
        Pending p{Kind::MessageBox, 0, nullptr};
        if (GetDlgItem(window, 0xFFFF)) {
            MessageBoxRecord box;
            box.owner = owner;
            box.caption = WindowText(window);
            box.text = WindowText(GetDlgItem(window, 0xFFFF));
            recorder->boxes_.push_back(box);
            Log("MessageBoxA", WindowName(owner) + ", " + Quoted(box.text.c_str()) + ", " +
                                   Quoted(box.caption.c_str()) + ", style unknown");
            p.index = recorder->boxes_.size() - 1;
        } else if (owner && !IsWindowEnabled(owner)) {
            DialogRecord dialog;
            dialog.owner = owner;
            recorder->dialogs_.push_back(dialog);
            p = {Kind::Dialog, recorder->dialogs_.size() - 1, nullptr};
        } else {
            return;  // a modeless window: not the recorder's to close
        }
        Answer(p, window);
    }

    static LRESULT CALLBACK Cbt(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_ACTIVATE) OnActivate(reinterpret_cast<HWND>(wParam));
        if (code == HCBT_DESTROYWND) {
            HWND window = reinterpret_cast<HWND>(wParam);
            for (std::size_t i = 0; i < answered.size(); ++i)
                if (answered[i] == window) answered.erase(answered.begin() + i);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static int WINAPI MessageBoxRecorded(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
        if (!recorder) return realMessageBox(owner, text, caption, style);
        MessageBoxRecord box;
        box.owner = owner;
        box.text = text ? text : "";
        box.caption = caption ? caption : "";
        box.style = style;
        recorder->boxes_.push_back(box);
        Log("MessageBoxA",
            WindowName(owner) + ", " + Quoted(text) + ", " + Quoted(caption) + ", style " + FormatHex(style));
        const std::size_t index = recorder->boxes_.size() - 1;
        pending.push_back({Kind::MessageBox, index, nullptr});
        const int result = realMessageBox(owner, text, caption, style);
        pending.pop_back();
        if (recorder && index < recorder->boxes_.size()) recorder->boxes_[index].result = result;
        return result;
    }

    static INT_PTR WINAPI DialogBoxRecorded(HINSTANCE module, LPCSTR templateName, HWND owner, DLGPROC proc,
                                            LPARAM param) {
        if (!recorder) return realDialogBox(module, templateName, owner, proc, param);
        DialogRecord dialog;
        dialog.owner = owner;
        dialog.templateId = IS_INTRESOURCE(templateName) ? static_cast<int>(reinterpret_cast<ULONG_PTR>(templateName)) : 0;
        recorder->dialogs_.push_back(dialog);
        Log("DialogBoxParamA", "module, template " + std::to_string(dialog.templateId) + ", " + WindowName(owner));
        const std::size_t index = recorder->dialogs_.size() - 1;
        pending.push_back({Kind::Dialog, index, nullptr});
        const INT_PTR result = realDialogBox(module, templateName, owner, proc, param);
        pending.pop_back();
        TellHowAPersonEndedIt(index);
        if (recorder && index < recorder->dialogs_.size()) recorder->dialogs_[index].result = result;
        return result;
    }

    static HINSTANCE WINAPI ShellExecuteRecorded(HWND, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR, INT show) {
        if (recorder) {
            recorder->links_.push_back({verb ? verb : "", file ? file : "", show});
            Log("ShellExecuteA", Quoted(verb) + ", " + Quoted(file) + ", show " + std::to_string(show));
        }
        // What the shell returns for a document it opened.
        return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
    }
};

ModalRecorder* ModalHooks::recorder = nullptr;
std::vector<ModalHooks::Pending> ModalHooks::pending;
std::vector<HWND> ModalHooks::answered;
std::vector<std::pair<HWND, std::size_t>> ModalHooks::closing;
std::vector<std::pair<HWND, std::size_t>> ModalHooks::keyed;
std::vector<ModalHooks::ByHand> ModalHooks::byHand;
MessageBoxFn ModalHooks::realMessageBox = nullptr;
DialogBoxParamFn ModalHooks::realDialogBox = nullptr;

ModalRecorder::ModalRecorder(CallLog* log) : log_(log) {
    HMODULE user32 = GetModuleHandleA("user32.dll");
    ModalHooks::realMessageBox = reinterpret_cast<MessageBoxFn>(GetProcAddress(user32, "MessageBoxA"));
    ModalHooks::realDialogBox = reinterpret_cast<DialogBoxParamFn>(GetProcAddress(user32, "DialogBoxParamA"));
    ModalHooks::recorder = this;
    ModalHooks::pending.clear();
    ModalHooks::answered.clear();
    ModalHooks::byHand.clear();
    ModalHooks::closing.clear();
    ModalHooks::keyed.clear();
    hook_.reset(SetWindowsHookExA(WH_CBT, ModalHooks::Cbt, nullptr, GetCurrentThreadId()));
    messageHook_.reset(SetWindowsHookExA(WH_GETMESSAGE, ModalHooks::GetMessageHook, nullptr, GetCurrentThreadId()));
    sentHook_.reset(SetWindowsHookExA(WH_CALLWNDPROC, ModalHooks::SentMessageHook, nullptr, GetCurrentThreadId()));
}

ModalRecorder::~ModalRecorder() {
    hook_.reset();
    messageHook_.reset();
    sentHook_.reset();
    if (ModalHooks::recorder == this) ModalHooks::recorder = nullptr;
}

void ModalRecorder::Clear() {
    boxes_.clear();
    dialogs_.clear();
    links_.clear();
}

int ModalRecorder::Watch(HMODULE module) {
    const ImportRedirect redirects[] = {
        {"user32.dll", "MessageBoxA", reinterpret_cast<void*>(&ModalHooks::MessageBoxRecorded)},
        {"user32.dll", "DialogBoxParamA", reinterpret_cast<void*>(&ModalHooks::DialogBoxRecorded)},
        {"shell32.dll", "ShellExecuteA", reinterpret_cast<void*>(&ModalHooks::ShellExecuteRecorded)},
    };
    return RedirectImports(module, redirects);
}

}  // namespace simhost
