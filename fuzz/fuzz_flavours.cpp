// The lines of two flavours of case: the tools on nodes, cameras and views
// at a float's limits, and words at their edges.

#include "fuzz_maker.h"

#include <algorithm>

namespace fuzz {

Strings Maker::LinesOfFlavour() { return flavour_ == Flavour::Limits ? ToolLines() : WordLines(); }

Strings Maker::OpenFirst(Strings lines) {
    if (!open_) {
        lines.insert(lines.begin(), "open Oculaport");
        open_ = true;
    }
    return lines;
}

// The node of the last tool line mostly, so that a node scaled to a float's
// end is then selected and aligned; now and then another.
std::string Maker::FocusNode() {
    if (!focus_.empty() && rng_.Chance(70) && std::find(names_.begin(), names_.end(), focus_) != names_.end())
        return Quoted(focus_);
    named_.clear();
    const std::string word = NodeWord();
    if (!named_.empty()) focus_ = named_.back();
    return word;
}

// Align, the side views, the distance, views and moves, each on what the case
// holds at a float's limits half the time.
Strings Maker::ToolLines() {
    const std::string node = FocusNode();
    const std::string viewport = std::to_string(rng_.Below(4));
    switch (rng_.Below(14)) {
    case 0: return {"select " + node};
    case 1: return {"viewport " + viewport};
    case 2: {
        // Aligned as it stands, or scaled to a float's end first, where a turn carries its scale past it.
        Strings lines = {"select " + node, "press " + ControlCalled("Align object to View", 'b')};
        if (rng_.Chance(40)) lines.insert(lines.begin(), "move " + node + " scale " + LimitScale());
        return OpenFirst(lines);
    }
    case 3: return OpenFirst({"press " + ControlCalled(rng_.Pick(Strings{"T", "F", "L", "B", "K", "R"}), 'b')});
    case 4: return OpenFirst({"select " + node, "spinner " + ControlCalled("distance", 's') + " " + Number()});
    case 5: return OpenFirst({"arrow " + ControlCalled("distance", 's') + (rng_.Chance(50) ? " up" : " down")});
    case 6: return OpenFirst({"spinner " + ControlCalled("Size", 's') + " " + Number()});
    case 7: {
        const std::string part = rng_.Pick(Strings{"pos", "rot", "scale"});
        if (part == "scale" && rng_.Chance(50)) return {"move " + node + " scale " + Scale()};
        return {"move " + node + " " + part + " " + Number() + " " + Number() + " " + Number()};
    }
    case 8: {
        // A view through a camera has the camera's field of view: its own is for a view of its own.
        const std::string fov = rng_.Chance(80) ? LimitFov() : "45";
        if (rng_.Chance(50)) return {"viewport " + rng_.Pick(Strings{"0", "1"}) + " fov " + fov};
        return {"look " + std::string(viewport == "2" ? "2" : "3") + " perspective",
                "viewport " + std::string(viewport == "2" ? "2" : "3") + " fov " + fov};
    }
    case 9: {
        // A view matrix near the identity, with one to four of its entries at the limits.
        Strings m = {"1", "0", "0", "0", "1", "0", "0", "0", "1", "0", "0", "-100"};
        for (int i = 0, n = 1 + rng_.Below(4); i < n; ++i) m[rng_.Below(12)] = Limit();
        std::string line = "viewport " + viewport + " matrix";
        for (const auto& v : m) line += " " + v;
        return {line};
    }
    case 10:
        if (!cameras_.empty()) return {"look " + viewport + " through " + Quoted(rng_.Pick(cameras_))};
        return {"look " + viewport + " perspective"};
    default: return PickLines();
    }
}

// A pick of two clicks in two perspective views, through the case's cameras
// mostly: the pair is made, or refused.
Strings Maker::PickLines() {
    Strings lines;
    for (const char* view : {"3", "2"}) {
        if (!cameras_.empty() && rng_.Chance(75)) lines.push_back(std::string("look ") + view + " through " +
                                                                  Quoted(rng_.Pick(cameras_)));
        else if (rng_.Chance(50)) lines.push_back(std::string("look ") + view + " perspective");
    }
    lines.push_back("press " + ControlCalled("Create Point from 2 Camera Views", 'c'));
    const int clicks = 2 + (rng_.Chance(20) ? 1 : 0);
    for (int i = 0; i < clicks; ++i) {
        const std::string view = i == 0 ? "3" : rng_.Chance(85) ? "2" : "3";
        if (!names_.empty() && rng_.Chance(5)) lines.push_back("click " + view + " at " + NodeWord());
        else lines.push_back("click " + view + " " + std::to_string(rng_.Below(400)) + " " + std::to_string(rng_.Below(300)));
    }
    return OpenFirst(lines);
}

// Backslashes in quotes before every kind of character: the documented
// escapes and others, which stay as they are written.
std::string Maker::BackslashWord() {
    std::string word = "\"";
    for (int i = 0, n = 1 + rng_.Below(5); i < n; ++i)
        word += rng_.Pick(Strings{"\\p", "\\t", "\\x41", "\\ ", "\\\\", "\\\"", "\\n", "\\\xc3\xa9", "C:\\dir\\file",
                                  "a", "b c", "\\0", "\\u00e9", "sub\\", "\\#", "\\\\\\"});
    // Never a backslash just before the closing quote: that quote is then part of the word.
    std::size_t slashes = 0;
    for (std::size_t i = word.size(); i > 1 && word[i - 1] == '\\'; --i) ++slashes;
    if (slashes % 2 == 1) word += "x";
    return word + "\"";
}

// A word thousands of bytes long: letters, digits, or UTF-8.
std::string Maker::LongWord() {
    const std::size_t length = rng_.Pick(std::vector<std::size_t>{300, 1000, 5000, 70000});
    const std::string unit = rng_.Pick(Strings{"oculaport", "1234567890", "\xc3\xa9t\xc3\xa9-\xe5\x90\x8d"});
    std::string word;
    while (word.size() < length) word += unit;
    return word;
}

// One line with one wrong word, marked: a number beyond a float, a whole
// number with a blank in it, or a word thousands of bytes long.
Strings Maker::MarkedWordLine() {
    markedOnce_ = true;
    const std::string node = NodeWord();
    switch (rng_.Below(3)) {
    case 0: {
        const std::string beyond = rng_.Pick(Strings{"1e39", "-1e39", "3.5e38", "4e38", "-4e38", "1e300", "1e400",
                                                     "3.4028236e38", "1" + std::string(60, '0')});
        mark_ = MarkedLine{0, MarkedLine::Why::BeyondFloat, beyond};
        if (rng_.Chance(25)) return OpenFirst({"spinner " + ControlCalled("distance", 's') + " " + beyond});
        Strings numbers = {Number(), Number(), Number()};
        numbers[rng_.Below(3)] = beyond;
        return {"move " + node + " " + rng_.Pick(Strings{"pos", "rot", "scale"}) + " " + numbers[0] + " " +
                numbers[1] + " " + numbers[2]};
    }
    case 1: {
        const std::string spaced = rng_.Pick(Strings{" 5", "5 ", "\t5", " -5", "1 0", "+ 1", "\v7"});
        mark_ = MarkedLine{0, MarkedLine::Why::SpacedWhole, spaced};
        const std::string word = "\"" + spaced + "\"";
        return {rng_.Pick(Strings{"time " + word, "viewport 1 size " + word + " 200", "expect count " + word})};
    }
    default: {
        std::string word = LongWord();
        const bool digits = word[0] == '1';
        const std::string line =
            digits ? rng_.Pick(Strings{"time " + word, "move " + node + " pos " + word + " 0 0", "viewport 0 fov " + word})
                   : rng_.Pick(Strings{word, "move " + word + " pos 1 2 3", "select " + word, "viewport " + word,
                                       "look 1 " + word, "select \"" + word.substr(0, word.size() / 2) + " " +
                                                             word.substr(word.size() / 2) + "\""});
        // The word as the line's words give it: the quoted one holds its blank.
        if (line.back() == '"') word.insert(word.size() / 2, " ");
        mark_ = MarkedLine{0, MarkedLine::Why::LongWord, word};
        return {line};
    }
    }
}

// Backslashes in quotes, one marked line a case, and the log after a
// message box whose text has line breaks (a click in a view that is not
// perspective while the pick mode runs).
Strings Maker::WordLines() {
    switch (rng_.Below(10)) {
    case 0:
    case 1: {
        const std::string word = BackslashWord();
        switch (rng_.Below(4)) {
        case 0: return {"echo " + word};
        case 1: return {"save picture \".\\" + rng_.Pick(Strings{"fuzz", "\xc3\xa9"}) + ".png\""};
        case 2: return {"expect messagebox " + word};
        default: return {"select " + word};
        }
    }
    case 2:
    case 3:
        if (!markedOnce_) return MarkedWordLine();
        return {ScriptLine()};
    case 4:
        return OpenFirst({"press " + ControlCalled("Create Point from 2 Camera Views", 'c'),
                          "click " + rng_.Pick(Strings{"0", "1", "Top", "Left"}) + " 20 20", "print log"});
    case 5: return {rng_.Pick(Strings{"print log", "print scene", "print panel"})};
    default: return {ScriptLine()};
    }
}

}  // namespace fuzz
