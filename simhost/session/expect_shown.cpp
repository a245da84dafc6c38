#include "expectation_runs.h"

#include <algorithm>
#include <cmath>

#include "control_owners.h"
#include "hostsdk/controls.h"
#include "hostside.h"
#include "names.h"
#include "report.h"
#include "session.h"
#include "session_words.h"
#include "text.h"
#include "window_text.h"
#include "expectation_clauses.h"
#include "message_box_style.h"

namespace simhost {

namespace {

// What ended a dialog, in the words of `expect dialog closed by`: its own
// EndDialog (on the host's WM_CLOSE or on a key), or the host's when WM_CLOSE
// left it open.
std::string ClosedByText(const DialogRecord& dialog) {
    const std::string after = dialog.keyLeftOpen.empty() ? "" : ", after " + dialog.keyLeftOpen + " left it open";
    switch (dialog.end) {
    case DialogEnd::NotYet: return "nothing yet";
    case DialogEnd::ByAPerson: return "a person";
    case DialogEnd::ByTheHost: return "the host: WM_CLOSE left it open" + after;
    case DialogEnd::OwnEndDialog:
        return "its EndDialog, on " + (dialog.endedOn == "WM_CLOSE" ? "the host's WM_CLOSE" : dialog.endedOn) + after;
    }
    return "";
}

bool ClosedAsSaid(const DialogRecord& dialog, const std::string& word) {
    const std::string said = Lower(word);
    if (said == "host") return dialog.end == DialogEnd::ByTheHost;
    if (said == "person") return dialog.end == DialogEnd::ByAPerson;
    if (dialog.end != DialogEnd::OwnEndDialog) return false;
    return said == "enddialog" || Lower(dialog.endedOn) == said;  // WM_CLOSE, or a key that ended it
}

// The last action's last dialog; none, with the expectation failed, when it showed none.
const DialogRecord* LastDialog(Session& s, const ScriptLine& line, const std::string& expected) {
    const auto& dialogs = s.GetHost().Modal().Dialogs();
    if (dialogs.size() > s.ShownBeforeLastAction().dialogs) return &dialogs.back();
    s.ExpectationFailed(line, expected, "no dialog from the last action");
    return nullptr;
}

bool ExpectDialogClosed(Session& s, const ScriptLine& line) {
    const std::string& word = line.words[4];
    const DialogRecord* last = LastDialog(s, line, "the last action's last dialog closed by " + word);
    if (last && !ClosedAsSaid(*last, word))
        s.ExpectationFailed(line, "the last action's last dialog closed by " + word, ClosedByText(*last));
    return true;
}

bool ExpectDialogLeftOpen(Session& s, const ScriptLine& line) {
    const std::string& word = line.words[5];
    const bool none = Lower(word) == "none";
    const std::string expected =
        none ? "no key leaving the last action's last dialog open" : "the last action's last dialog left open by " + word;
    const DialogRecord* last = LastDialog(s, line, expected);
    if (!last) return true;
    const bool held = none ? last->keyLeftOpen.empty() : Lower(last->keyLeftOpen) == Lower(word);
    if (!held)
        s.ExpectationFailed(line, expected,
                            last->keyLeftOpen.empty() ? "no key left it open" : last->keyLeftOpen + " left it open");
    return true;
}

// Whether a box's owner is the one the words name.
bool OwnerIs(Host& host, HWND owner, const std::string& word) {
    const std::string who = Lower(word);
    if (who == "panel") return owner && owner == host.PanelPage();
    if (who == "main") return owner && owner == host.MainWindowHandle();
    if (who == "command") return owner && owner == host.CommandPanel();
    if (who == "none") return !owner;
    return owner && IsWindow(owner) && WindowText(owner) == word;
}

bool IsYes(const std::string& word) { return Lower(word) == "yes"; }

// A dialog as `expect dialog` words it when it is not the one expected.
std::string DialogText(Host& host, const DialogRecord& d) {
    std::string text = std::to_string(d.templateId) + " " + QuotedText(d.caption) + " owned by " + OwnerText(host, d.owner);
    if (!d.shown) return text + ", never shown, returned " + std::to_string(static_cast<long long>(d.result));
    return text + (d.centredOverOwner ? ", centred" : ", not centred") + ", returned " +
           std::to_string(static_cast<long long>(d.result));
}

bool DialogAsSaid(Host& host, const DialogRecord& d, const Words& w) {
    if (!IsWhole(w[2]) || d.templateId != Whole(w[2])) return false;
    const std::string* caption = ClauseValue(w, 3, "caption");
    const std::string* owner = ClauseValue(w, 3, "owner");
    const std::string* centred = ClauseValue(w, 3, "centred");
    const std::string* shown = ClauseValue(w, 3, "shown");
    const std::string* returned = ClauseValue(w, 3, "returned");
    return (!caption || d.caption == *caption) && (!owner || OwnerIs(host, d.owner, *owner)) &&
           (!centred || d.centredOverOwner == IsYes(*centred)) && (!shown || d.shown == IsYes(*shown)) &&
           (!returned || d.result == Whole(*returned));
}

bool LinkAsSaid(const LinkRecord& link, const Words& w) {
    const std::string* verb = ClauseValue(w, 3, "verb");
    const std::string* show = ClauseValue(w, 3, "show");
    return link.url == w[2] && (!verb || link.verb == *verb) && (!show || link.show == Whole(*show));
}

// The words after the template or URL, as the failure repeats them.
std::string ClausesText(const Words& w) {
    std::string text;
    for (std::size_t i = 3; i + 1 < w.size(); i += 2) text += ", " + Lower(w[i]) + " " + QuotedText(w[i + 1]);
    return text;
}

}  // namespace

// expect dialog and link: what the last action showed.
bool ExpectShown(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    if (Lower(w[2]) == "closed" && w.size() == 5) return ExpectDialogClosed(s, line);
    if (Lower(w[2]) == "left" && w.size() == 6) return ExpectDialogLeftOpen(s, line);
    const std::string what = Lower(w[1]);
    Host& host = s.GetHost();
    const ModalRecorder& modal = host.Modal();
    const Session::Shown& before = s.ShownBeforeLastAction();
    std::vector<std::string> shown;
    bool found = false;
    if (what == "link") {
        for (std::size_t i = before.links; i < modal.Links().size(); ++i) {
            const LinkRecord& link = modal.Links()[i];
            shown.push_back(QuotedText(link.url) + ", verb " + QuotedText(link.verb) + ", show " +
                            std::to_string(link.show));
            found = found || LinkAsSaid(link, w);
        }
    } else {
        for (std::size_t i = before.dialogs; i < modal.Dialogs().size(); ++i) {
            shown.push_back(DialogText(host, modal.Dialogs()[i]));
            found = found || DialogAsSaid(host, modal.Dialogs()[i], w);
        }
    }
    std::string list;
    for (const auto& text : shown) list += (list.empty() ? "" : "; ") + text;
    if (list.empty()) list = "none";
    const bool wantNone = Lower(w[2]) == "none";
    if (wantNone ? !shown.empty() : !found)
        s.ExpectationFailed(line,
                            (wantNone ? "no " + what : what + " " + QuotedText(w[2]) + ClausesText(w)) +
                                " from the last action",
                            list);
    return true;
}

// expect messagebox with what the box said and, when asked, its caption,
// owner, style and answer.
bool ExpectMessageBox(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    Host& host = s.GetHost();
    const auto& boxes = host.Modal().MessageBoxes();
    const std::size_t first = s.ShownBeforeLastAction().boxes;
    const std::string* caption = ClauseValue(w, 3, "caption");
    const std::string* owner = ClauseValue(w, 3, "owner");
    const std::string* styleWords = ClauseValue(w, 3, "style");
    const std::string* answer = ClauseValue(w, 3, "answer");
    UINT style = 0;
    if (styleWords) ReadStyle(*styleWords, style);
    auto answerOf = [](const MessageBoxRecord& box) {
        const char* button = ButtonName(box.result);
        return std::string(button ? button : box.result == 0 ? "none" : std::to_string(box.result).c_str());
    };
    std::string list, wanted = w[2] == "none" ? "no message box" : "message box " + QuotedText(w[2]);
    if (caption) wanted += ", caption " + QuotedText(*caption);
    if (owner) wanted += ", owned by " + *owner;
    if (styleWords) wanted += ", style " + StyleText(style);
    if (answer) wanted += ", answered " + *answer;
    bool found = false;
    for (std::size_t i = first; i < boxes.size(); ++i) {
        const MessageBoxRecord& box = boxes[i];
        list += (list.empty() ? "" : "; ") + QuotedText(box.text) + ", caption " + QuotedText(box.caption) +
                ", owned by " + OwnerText(host, box.owner) + (styleWords ? ", style " + StyleText(box.style) : "") +
                (answer ? ", answered " + answerOf(box) : "");
        found = found || (box.text == w[2] && (!caption || box.caption == *caption) &&
                          (!owner || OwnerIs(host, box.owner, *owner)) && (!styleWords || box.style == style) &&
                          (!answer || Lower(answerOf(box)) == Lower(*answer)));
    }
    if (list.empty()) list = "none";
    if (w[2] == "none" ? first < boxes.size() : !found)
        s.ExpectationFailed(line, wanted + " from the last action", list);
    return true;
}

// expect messageboxes N, expect links N: how many the last action showed.
bool ExpectShownCount(Session& s, const ScriptLine& line) {
    const ModalRecorder& modal = s.GetHost().Modal();
    const bool links = Lower(line.words[1]) == "links";
    const std::size_t shown = links ? modal.Links().size() - s.ShownBeforeLastAction().links
                                    : modal.MessageBoxes().size() - s.ShownBeforeLastAction().boxes;
    if (static_cast<long>(shown) != Whole(line.words[2]))
        s.ExpectationFailed(line, line.words[2] + (links ? " link(s)" : " message box(es)") + " from the last action",
                            std::to_string(shown));
    return true;
}

}  // namespace simhost
