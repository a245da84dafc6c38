#include "fuzz_maker.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

#include "host.h"
#include "faults.h"
#include "session_language.h"

namespace fuzz {

const char* FlavourName(Flavour flavour) {
    switch (flavour) {
    case Flavour::Mixed: return "of every verb";
    case Flavour::Edits: return "mostly of the scene's own edits";
    case Flavour::Limits: return "of the tools at a float's limits";
    case Flavour::Words: return "of words at their edges";
    }
    return "";
}

std::string Printed(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

const Strings& StrayBytes() {
    static const Strings bytes = {"\xff", "\xfe", "\x80", "\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                                  "\xe2\x82", "\xef\xbb\xbf", "\x01", "\x1b[2J", "\x7f"};
    return bytes;
}

const Strings& Characters() {
    static const Strings characters = {"\xc3\xa9", "\xc3\x9f", "\xe2\x82\xac", "\xe5\x90\x8d", "\xf0\x9f\x8e\xa5",
                                       "\xf0\x9f\x98\x80", "\xce\xa9", "\xd0\x96", "\xe2\x80\x8b", "\xc2\xa0"};
    return characters;
}

// Numbers --------------------------------------------------------------------------

// A number as a script or scene file writes it.
std::string Maker::Number() {
    if (flavour_ == Flavour::Limits && rng_.Chance(50)) return Limit();
    switch (rng_.Below(20)) {
    case 0: return std::to_string(1 + rng_.Below(9)) + "e" + std::to_string(10 + rng_.Below(28));
    case 1: return rng_.Pick(Strings{"3.4e38", "3.4028234e38", "-3.4e38", "1e38", "2e19", "1.85e19", "1e30"});
    case 2: return rng_.Pick(Strings{"1e-30", "1e-45", "1e-50", "-1e-38", "1.4e-45", "1e-19"});
    case 3: return rng_.Pick(Strings{"0", "-0", "0.0", ".0", "0e5", "+0"});
    case 4: return rng_.Pick(Strings{".5", "5.", "+2", "-.25", "1E3", "007", "1e+2"});
    case 5: return "-" + std::to_string(rng_.Below(100000));
    case 6: case 7: return std::to_string(rng_.Below(10));
    default: return Printed("%.4g", (rng_.Unit() - 0.5) * 400);
    }
}

std::string Maker::NotNumber() {
    return rng_.Pick(Strings{"nan", "inf", "-inf", "1e39", "-4e38", "0x10", "1,5", "--1", "1e", ".", "+", "\"\"",
                             "NaN", "infinity", "1.2.3", "\xef\xbb\xbf" "1"});
}

std::string Maker::Whole() {
    switch (rng_.Below(10)) {
    case 0: return rng_.Pick(Strings{"2147483647", "-2147483648", "2147483648", "-1", "+7", "0"});
    case 1: return "-" + std::to_string(rng_.Below(1000));
    default: return std::to_string(rng_.Below(rng_.Chance(50) ? 10 : 200));
    }
}

std::string Maker::Time() {
    return rng_.Pick(Strings{"0", "0", "10", "100", "-5", "1", "2147483647", "-2147483648", "160"});
}

std::string Maker::Scale() {
    if (flavour_ == Flavour::Limits && rng_.Chance(50)) return LimitScale();
    switch (rng_.Below(12)) {
    case 0: return "0";
    case 1: return "1e" + std::to_string(10 + rng_.Below(29));
    case 2: return "1e-" + std::to_string(10 + rng_.Below(30));
    case 3: return "-" + Printed("%.3g", 0.2 + rng_.Unit() * 3);
    default: return Printed("%.3g", 0.2 + rng_.Unit() * 3);
    }
}

// The largest float and its neighbours, where the squares and a turn of it
// overflow; the smallest normal, denormals and -0, where lengths underflow.
std::string Maker::Limit() {
    return rng_.Pick(Strings{"3.4028234e38", "-3.4028234e38", "3.4028233e38", "3.4e38", "1.7014117e38", "1e38",
                             "-1e38", "1.8446744e19", "1e19", "1.1754944e-38", "1e-38", "-1e-38", "1e-40",
                             "1.4e-45", "-1.4e-45", "2.5e-39", "1e-19", "-0", "0"});
}

std::string Maker::LimitScale() {
    return rng_.Pick(Strings{"3.4028234e38", "1e38", "1.8446744e19", "1e-38", "1.1754944e-38", "1e-40", "1.4e-45",
                             "-0", "0", "-3.4028234e38", "1e-19"});
}

// Within what a view takes, more than 0 and less than 180, at its two ends.
std::string Maker::LimitFov() {
    return rng_.Pick(Strings{"179.99999", "179.9999", "1e-38", "1.1754944e-38", "1.4e-45", "1e-40", "1e-5", "0.0001"});
}

// Names ----------------------------------------------------------------------------

// A new node name: plain, odd, UTF-8, stray bytes, or a word the language itself uses.
std::string Maker::NewName(const std::string& prefix) {
    const std::string plain = prefix + (rng_.Chance(50) ? "0" : "") + std::to_string(++made_);
    switch (rng_.Below(24)) {
    case 0: return plain + rng_.Pick(Characters());
    case 1: return rng_.Pick(Characters()) + plain;
    case 2: return plain + rng_.Pick(StrayBytes());
    case 3: return rng_.Pick(Strings{"none", "default", "empty", "scene", "at", "Top", "Grid", "Perspective"}) +
                   (rng_.Chance(50) ? "" : std::to_string(made_));
    case 4: return std::to_string(rng_.Below(5));  // a name that reads as a number
    case 5: return plain + rng_.Pick(Strings{"\"", "\\", "'", ".", "-", "|", "..."});
    case 6: return "\xef\xbb\xbf" + plain;
    default: return plain;
    }
}

// Any case, sometimes one no node has.
std::string Maker::NodeWord() {
    if (names_.empty() || rng_.Below(1000) < 3) return rng_.Pick(Strings{"Nobody", "Box1", "sphere0", "\xe5\x90\x8d"});
    // What the plug-in makes, which is there only once a tool made it.
    if (rng_.Below(1000) < 5) return rng_.Pick(Strings{"OculaportGrid", "Sphere02", "oculaportgrid"});
    std::string name = rng_.Pick(names_);
    named_.push_back(name);
    if (rng_.Chance(20))
        for (char& c : name) c = char(rng_.Chance(50) ? std::toupper((unsigned char)c) : std::tolower((unsigned char)c));
    return Quoted(name);
}

// A word as the script's splitter will give it back: quoted where it
// holds a blank, a quote or a backslash, or starts a comment.
std::string Maker::Quoted(const std::string& word) {
    bool needs = word.empty() || word[0] == '#' || word[0] == '"';
    for (char c : word) needs = needs || c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
    if (!needs && !rng_.Chance(5)) return word;
    std::string quoted = "\"";
    for (char c : word) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// Free text: words of every kind, for echo and quoted expectations.
std::string Maker::Text(bool quoted) {
    std::string text;
    const int words = rng_.Below(5);
    for (int i = 0; i < words; ++i) {
        if (i) text += ' ';
        switch (rng_.Below(8)) {
        case 0: text += rng_.Pick(Characters()); break;
        case 1: text += rng_.Pick(StrayBytes()); break;
        case 2: text += quoted ? "\\\"q\\\"" : "\"two words\""; break;
        case 3: text += quoted ? "a\\nb" : "\\n"; break;
        case 4: text += Number(); break;
        default: text += rng_.Pick(Strings{"Box01", "hello", "None Selected", "x", "Oculaport", "\xc3\xa9t\xc3\xa9"});
        }
    }
    return quoted ? "\"" + text + "\"" : text;
}

std::string Maker::Viewport() {
    if (rng_.Chance(70)) return std::to_string(rng_.Below(4));
    // A camera's name or Grid names a viewport only while one looks through it.
    if (!cameras_.empty() && rng_.Chance(10)) return Quoted(rng_.Pick(cameras_));
    return rng_.Chance(5) ? "Grid" : rng_.Pick(Strings{"Top", "front", "LEFT", "Perspective", "perspective"});
}

// A control by id or caption; of `kind` mostly, where the verb takes only those.
std::string Maker::Control(char kind) {
    const std::vector<PanelControlName>& all = panel_.controls;
    if (all.empty() || rng_.Chance(2)) return rng_.Pick(Strings{"9999", "0", "-1", "Nothing"});
    std::vector<const PanelControlName*> some;
    for (const auto& control : all)
        if (kind == 'o' || control.kind == kind || rng_.Chance(1)) some.push_back(&control);
    if (some.empty()) some.push_back(&all.front());
    const PanelControlName& control = *some[rng_.Below(some.size())];
    if (!control.oneByCaption || (kind != 's' && control.kind == 's') || rng_.Chance(50))
        return std::to_string(control.id);
    std::string caption = control.caption;
    if (rng_.Chance(20))
        for (char& c : caption) c = char(std::toupper((unsigned char)c));
    return Quoted(caption);
}

std::string Maker::ControlCalled(const std::string& caption, char kind) {
    for (const auto& control : panel_.controls)
        if (control.kind == kind && simhost::Lower(control.caption) == simhost::Lower(caption))
            return std::to_string(control.id);
    return Control(kind);
}

// Scenes ---------------------------------------------------------------------------

std::string Maker::Placement(bool parented, const Strings& above) {
    std::string words;
    const int parts = rng_.Below(4);
    bool used[5] = {};
    for (int i = 0; i < parts; ++i) {
        const int part = rng_.Below(parented ? 5 : 4);
        if (used[part]) continue;
        used[part] = true;
        switch (part) {
        case 0:
            // Now and then at the far end of a float, where a turn of a parent carries it past.
            if (rng_.Chance(flavour_ == Flavour::Limits ? 30 : 8)) words += " pos " + rng_.Pick(Strings{"3e38 3e38 0", "-3e38 0 3e38", "2e38 -2e38 2e38"});
            else words += " pos " + Number() + " " + Number() + " " + Number();
            break;
        case 1:
            if (!used[3]) words += " rot " + Number() + " " + Number() + " " + Number();
            break;
        case 2:
            words += rng_.Chance(50) ? " scale " + Scale() : " scale " + Scale() + " " + Scale() + " " + Scale();
            break;
        case 3:
            if (!used[1]) words += " target " + Number() + " " + Number() + " " + Number();
            break;
        case 4: words += " parent " + rng_.Pick(above); break;
        }
    }
    return words;
}

void Maker::MakeDefaultScene() {
    names_ = {"Box01", "Sphere01", "Mesh01", "Camera01", "Camera02"};
    cameras_ = {"Camera01", "Camera02"};
}

// The words of an object of one kind after its name, each now and then.
void Maker::ObjectWords(std::ostringstream& file, int kind, const std::string& name) {
    switch (kind) {
    case 0:
        if (rng_.Chance(50)) file << " length " << Number() << " width " << Number() << " height " << Number();
        break;
    case 1:
        if (rng_.Chance(50)) file << " radius " << Number();
        if (rng_.Chance(30)) file << " segments " << rng_.Pick(Strings{"3", "16", "1000", "64"});
        break;
    case 2:
        if (rng_.Chance(50)) file << " length " << Number() << " width " << Number();
        break;
    case 3: {
        file << " points";
        const int points = rng_.Below(6);
        for (int p = 0; p < points * 3; ++p) file << " " << Number();
        break;
    }
    case 4:
        if (flavour_ == Flavour::Limits && rng_.Chance(60)) file << " fov " << LimitFov();
        else if (rng_.Chance(50)) file << " fov " << rng_.Pick(Strings{"45", "0.01", "179", "90", "1"});
        cameras_.push_back(name);
        break;
    case 5: file << " of " << rng_.Pick(names_); break;
    }
}

// A chain of parents thousands deep, each link a little turned and moved.
void Maker::MakeChain(std::ostringstream& file, const std::string& end) {
    const int links = 500 + rng_.Below(2500);
    std::string above = names_.empty() ? "" : rng_.Pick(names_);
    for (int i = 0; i < links; ++i) {
        const std::string name = "Link" + std::to_string(i);
        file << (i % 7 == 3 ? "camera " : "box ") << name << " pos 1 0 0.5 rot 0 0 1";
        if (i % 100 == 99) file << " scale 1.01";
        if (!above.empty()) file << " parent " << above;
        file << end;
        if (i % 500 == 250) file << "key " << name << " at 10 pos 0 1 0" << end;
        names_.push_back(name);
        if (i % 7 == 3) cameras_.push_back(name);
        above = name;
    }
}

void Maker::MakeScene(Case& c) {
    std::ostringstream file;
    if (rng_.Chance(5)) file << "\xef\xbb\xbf";
    const char* kinds[] = {"box", "sphere", "grid", "mesh", "camera", "derived"};
    const char* prefixes[] = {"Box", "Ball", "Floor", "Mesh", "Cam", "Wrap"};
    const std::string end = rng_.Chance(20) ? "\r\n" : "\n";
    const int count = rng_.Below(12);
    for (int i = 0; i < count; ++i) {
        const int kind = rng_.Below(6);
        if (kind == 5 && names_.empty()) continue;
        std::string name = NewName(prefixes[kind]);
        // Now and then a name twice, or twice in another case: the file is refused.
        if (!names_.empty() && rng_.Chance(2)) name = rng_.Chance(50) ? names_.back() : "BOX01";
        file << kinds[kind] << " " << name;
        ObjectWords(file, kind, name);
        file << Placement(!names_.empty(), names_) << end;
        names_.push_back(name);
        if (rng_.Chance(25)) file << "key " << name << " at " << Time() << Placement(false, names_) << end;
    }
    // Cameras to look through and pick in, at the limits too.
    for (int i = 0; flavour_ == Flavour::Limits && i < 2; ++i) {
        const std::string name = "CamLimit" + std::to_string(i + 1);
        file << "camera " << name;
        ObjectWords(file, 4, name);
        // Eyes at a float's far end, where a baseline between them is more than a float holds.
        if (rng_.Chance(60))
            file << " pos "
                 << rng_.Pick(Strings{"3.4028234e38 3.4028234e38 3.4028234e38", "-3.4028234e38 3.4028234e38 -3.4028234e38",
                                      "3e38 3e38 3e38", "1e38 1e38 1e38", "3.4028234e38 0 0", "0 -3.4028234e38 1e-45"})
                 << (rng_.Chance(60) ? " target 0 0 0" : " rot " + Number() + " " + Number() + " " + Number());
        else
            file << Placement(false, names_);
        file << end;
        names_.push_back(name);
    }
    if (rng_.Chance(4)) {
        c.deep = true;
        MakeChain(file, end);
    }
    if (rng_.Chance(20)) file << "time " << Time() << end;
    if (!names_.empty() && rng_.Chance(40)) file << "select " << rng_.Pick(names_) << " " << rng_.Pick(names_) << end;
    if (rng_.Chance(10)) file << "# a comment" << end << "   " << end;
    c.scene = file.str();
}

// Scripts --------------------------------------------------------------------------

// Fills one placeholder of a form: `verb` is the line's verb (the
// expectation's for an expect line), `line` the line so far.
std::string Maker::Fill(const std::string& verb, const std::string& token, const std::string& line) {
    if (broken_ && rng_.Chance(8)) {
        broken_ = false;
        return rng_.Chance(50) ? NotNumber() : rng_.Pick(StrayBytes());
    }
    if (token == "NODE" || token == "NAME") {
        if (verb == "look" && !cameras_.empty() && rng_.Chance(90)) return Quoted(rng_.Pick(cameras_));
        if (verb == "calls") return rng_.Pick(Strings{"RedrawEverything", "SetNodeTransform", "NodeTransform",
                                                      "AcquireActiveViewport", "RunHostCommand", "MakeObjectNode"});
        return NodeWord();
    }
    if (token == "NEWNAME") {
        const std::string name = rng_.Chance(10) && !names_.empty() ? rng_.Pick(names_) : NewName("Renamed");
        names_.push_back(name);
        return Quoted(name);
    }
    if (token == "VIEWPORT") return Viewport();
    if (token == "CONTROL") {
        const bool spinner = verb == "spinner" || verb == "type" || verb == "arrow" || verb == "drag";
        const char kind = spinner ? 's' : verb == "button" ? 'c' : verb == "label" ? 'l' : 'o';
        return Control(kind);
    }
    if (token == "UTILITY") return rng_.Chance(3) ? "Oculport" : rng_.Pick(Strings{"Oculaport", "oculaport", "OCULAPORT"});
    if (token == "SERVICE") return rng_.Pick(simhost::FaultableServices());
    if (token == "FILE") return rng_.Pick(Strings{SceneFileName, SceneFileName, "missing.scene", "default"});
    if (token == "FILE.png") return rng_.Chance(5) ? "sub/none.png" : rng_.Pick(Strings{"fuzz.png", "\xc3\xa9.png"});
    // `type` takes its text as one word.
    if (token == "TEXT") return verb == "type" ? Text(true) : Text(false);
    if (token == "\"TEXT\"" || token == "\"C\"" || token == "\"TITLE\"" || token == "\"URL\"") return Text(true);
    if (token == "KEY") return rng_.Pick(Strings{"Enter", "Escape", "tab", "Space", "Delete", "Backspace", "a", "7", "Z"});
    if (token == "STYLE") return rng_.Pick(Strings{"MB_OK", "MB_OK|MB_ICONINFORMATION", "MB_YESNO|MB_ICONQUESTION"});
    if (token == "CALL") return rng_.Pick(Strings{"EnterPickMode", "RedrawEverything", "AcceptPick", "NodeTransform"});
    if (token == "ARGUMENTS") return rng_.Pick(Strings{"1", "114", "\"Box01, t=0\""});
    if (token == "TITLE") return Quoted(rng_.Pick(Strings{"Oculaport", "Main", "\xc3\xa9"}));
    if (token == "CODE") return rng_.Chance(98) ? std::to_string(rng_.Below(rng_.Chance(50) ? 1024 : 65536)) : "65536";
    if (token == "TEMPLATE") return std::to_string(rng_.Below(200));
    if (token == "T") return Time();
    if (token == "N" && line.find(" call") != std::string::npos) return std::to_string(1 + rng_.Below(6));
    if (token == "N" || token == "INDEX") return rng_.Chance(90) ? std::to_string(rng_.Below(8)) : Whole();
    if (token == "W" || token == "H") return std::to_string(rng_.Chance(20) ? 0 : rng_.Below(rng_.Chance(50) ? 10001 : 800));
    if ((verb == "click" && line.find(" at") == std::string::npos) || (verb == "zoom" && token != "F")) {
        // A pixel: a click outside the window is a bad line.
        return std::to_string(rng_.Below(token == "X" ? 400 : 300));
    }
    // How much wider a view shows, more than 0.
    if (verb == "zoom") return rng_.Pick(Strings{"0.8", "1.25", "2", "0.5", "10", "0.01", "1", "1e-30", "1e30"});
    // The steps of a drag, in whole pixels.
    if (token == "DX" || token == "DY") return std::to_string(rng_.Below(401) - 200);
    if (token == "UP") return std::to_string(rng_.Below(101) - 50);
    // A point near the scene, which the view likely shows.
    if (verb == "click") return Printed("%.4g", (rng_.Unit() - 0.5) * 200);
    if (token == "DEGREES") return rng_.Pick(Strings{"45", "0.001", "179.9", "90", "1", "10"});
    // Any other capital word is a number: coordinates, values, tolerances.
    return Number();
}

// The words of one token of a form: a literal, a placeholder filled, one
// of a|b|c, or several of NAME...
std::string Maker::Words(const std::string& verb, std::string token, const std::string& line) {
    if (token.find('|') != std::string::npos && token.find("MB_") == std::string::npos) {
        Strings choices;
        std::istringstream split(token);
        for (std::string choice; std::getline(split, choice, '|');) choices.push_back(choice);
        token = rng_.Pick(choices);
    }
    const bool many = token.size() > 3 && token.compare(token.size() - 3, 3, "...") == 0;
    if (many) token.resize(token.size() - 3);
    // DX DY... takes pairs: DY and then pairs more.
    const int count = !many ? 1 : token == "M" ? 12 : token == "DY" ? 1 + 2 * rng_.Below(3) : 1 + rng_.Below(4);
    bool placeholder = false;
    for (char c : token) placeholder = placeholder || std::isupper(static_cast<unsigned char>(c));
    if (token.find("MB_") != std::string::npos || token == "EndDialog") placeholder = false;
    std::string words;
    for (int n = 0; n < count; ++n) {
        std::string word = placeholder ? Fill(verb, token, line + " " + words) : token;
        if (!placeholder && rng_.Chance(5))
            for (char& c : word) c = char(std::toupper(static_cast<unsigned char>(c)));
        words += (words.empty() ? "" : " ") + word;
    }
    return words;
}

// A line of one form of the verb, its placeholders filled.
std::string Maker::LineOf(const simhost::Verb& verb, const std::string& head) {
    const simhost::Usage& usage = verb.usages[rng_.Below(verb.usages.size())];
    std::istringstream form(usage.forms[rng_.Below(usage.forms.size())]);
    Strings tokens;
    for (std::string token; form >> token;) tokens.push_back(token);
    std::string line = head;
    std::size_t i = head.empty() ? 0 : (head.find(' ') == std::string::npos ? 1 : 2);
    for (; i < tokens.size(); ++i) {
        // [optional words], taken half the time.
        if (tokens[i][0] == '[') {
            Strings group;
            for (; i < tokens.size(); ++i) {
                group.push_back(tokens[i]);
                if (tokens[i].back() == ']') break;
            }
            group.front().erase(0, 1);
            group.back().pop_back();
            if (rng_.Chance(50))
                for (const auto& g : group) line += " " + Words(verb.word, g, line);
            continue;
        }
        line += (line.empty() ? "" : " ") + Words(verb.word, tokens[i], line);
    }
    return line;
}

std::string Maker::ScriptLine() {
    const std::vector<simhost::Verb>& actions = simhost::SessionActions();
    // Every verb of the table, the ones that change the scene a little more often;
    // a new scene forgets what there is to undo, so it comes seldom.
    std::vector<const simhost::Verb*> weighted;
    for (const simhost::Verb& verb : actions) {
        const std::string word = verb.word;
        int weight = word == "scene" ? 1 : word == "expect" ? 6 : 3;
        if (word == "move" || word == "undo" || word == "redo" || word == "delete" || word == "press" ||
            word == "spinner" || word == "select")
            weight = 5;
        // A case of edits: long chains of them to undo, and undo and redo between.
        if (flavour_ == Flavour::Edits) weight = word == "move" || word == "delete" || word == "rename" || word == "undo" ||
                                     word == "redo" || word == "time"
                                 ? 12
                                 : 1;
        for (int i = 0; i < weight; ++i) weighted.push_back(&verb);
    }
    const simhost::Verb& verb = *weighted[rng_.Below(weighted.size())];
    const std::string word = verb.word;
    const bool panel = word == "press" || word == "spinner" || word == "send" || word == "type" || word == "arrow" ||
                       word == "drag";
    if (panel && !open_) {
        open_ = true;
        return "open Oculaport";
    }
    if (word == "open") open_ = true;
    if (word == "close") open_ = false;
    if (word == "delete" || word == "rename") {
        // What a line deletes or renames is gone by that name for the lines after it.
        named_.clear();
        const std::string line = LineOf(verb, "");
        const std::size_t gone = word == "rename" ? std::min<std::size_t>(named_.size(), 1) : named_.size();
        for (std::size_t i = 0; i < gone; ++i) {
            names_.erase(std::remove(names_.begin(), names_.end(), named_[i]), names_.end());
            cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), named_[i]), cameras_.end());
        }
        return line;
    }
    if (word == "expect") {
        const simhost::Verb& expectation = rng_.Pick(simhost::SessionExpectations());
        const std::string e = expectation.word;
        if ((e == "label" || e == "spinner" || e == "button") && !open_) return "open Oculaport";
        return LineOf(expectation, std::string(rng_.Chance(5) ? "EXPECT " : "expect ") + e);
    }
    const std::string line = LineOf(verb, "");
    // The panel's Close button closes the utility.
    if (word == "press") {
        const std::string control = simhost::Lower(line.substr(line.find(' ') + 1));
        for (const auto& c : panel_.controls)
            if (simhost::Lower(c.caption) == "close" &&
                (control == std::to_string(c.id) || control == "close" || control == "\"close\""))
                open_ = false;
    }
    return line;
}

Case Maker::Make(std::uint64_t seed) {
    Case c;
    c.seed = seed;
    const int flavour = rng_.Below(100);
    flavour_ = flavour < 15 ? Flavour::Limits : flavour < 27 ? Flavour::Words : flavour < 50 ? Flavour::Edits
                                                                                           : Flavour::Mixed;
    c.flavour = flavour_;
    c.defaultScene = rng_.Chance(30);
    if (c.defaultScene) MakeDefaultScene();
    else MakeScene(c);
    // A case of words has wrong words of its own, each marked.
    c.broken = broken_ = flavour_ != Flavour::Words && rng_.Chance(8);
    std::ostringstream script;
    if (rng_.Chance(5)) script << "\xef\xbb\xbf";
    const std::string end = rng_.Pick(Strings{"\n", "\n", "\n", "\r\n", "\r\r\n"});
    int number = 0;  // the lines written, as the script numbers them
    const auto write = [&](const std::string& line) {
        script << line << end;
        ++number;
    };
    if (rng_.Chance(80)) {
        write(rng_.Chance(10) ? "open OCULAPORT" : "open Oculaport");
        open_ = true;
    }
    if (!c.defaultScene && rng_.Chance(10)) write(std::string("scene ") + SceneFileName);
    // Long chains of edits to undo; other cases stop at a bad line soon enough.
    const int lines = 3 + rng_.Below(c.deep ? 12 : flavour_ == Flavour::Edits ? 30 : 22);
    const bool flavoured = flavour_ == Flavour::Limits || flavour_ == Flavour::Words;
    for (int i = 0; i < lines; ++i) {
        const Strings made = flavoured && rng_.Chance(60) ? LinesOfFlavour() : Strings{ScriptLine()};
        int last = 0;
        for (const std::string& line : made) {
            write(rng_.Chance(5) ? line + "   # a comment \xc3\xa9" : line);
            last = number;
            if (rng_.Chance(3)) write("  ");
        }
        // A group's marked line is its last.
        if (mark_) {
            mark_->line = last;
            c.marked.push_back(*mark_);
            mark_.reset();
        }
    }
    c.script = script.str();
    return c;
}

Case MakeCase(std::uint64_t seed, const PanelNames& panel) { return Maker(seed, panel).Make(seed); }

}  // namespace fuzz
