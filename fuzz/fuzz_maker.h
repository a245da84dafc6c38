#pragma once

// What makes one case (fuzz_case.h) from its seed, shared by the two files
// that make its parts: fuzz_case.cpp the scene and the lines of the
// language's own tables, fuzz_flavours.cpp the lines of the tools at a
// float's limits and of words at their edges.

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_case.h"

namespace simhost {
struct Verb;
}

namespace fuzz {

using Strings = std::vector<std::string>;

std::string Printed(const char* format, double value);
// Bytes that are not well-formed UTF-8, each a way a text can go wrong.
const Strings& StrayBytes();
// Characters of every length of UTF-8.
const Strings& Characters();

class Maker {
public:
    Maker(std::uint64_t seed, const PanelNames& panel) : rng_(seed), panel_(panel) {}

    Case Make(std::uint64_t seed);

private:
    // Numbers: ordinary mostly, then huge, tiny, negative, zero, and the
    // forms the grammar takes; in a case of the limits, a float's limits half the time.
    std::string Number();
    std::string NotNumber();  // words no number reads from
    std::string Whole();
    std::string Time();
    std::string Scale();
    std::string Limit();       // a float's largest, smallest, denormals, -0
    std::string LimitScale();
    std::string LimitFov();    // degrees

    // Names and words.
    std::string NewName(const std::string& prefix);
    std::string NodeWord();  // a name as a script may write it
    std::string Quoted(const std::string& word);
    std::string Text(bool quoted);
    std::string Viewport();
    std::string Control(char kind);
    // The control of that caption and kind as the page shows it, by id; any control when there is none.
    std::string ControlCalled(const std::string& caption, char kind);

    // Scenes.
    void MakeScene(Case& c);
    void ObjectWords(std::ostringstream& file, int kind, const std::string& name);
    void MakeChain(std::ostringstream& file, const std::string& end);
    void MakeDefaultScene();
    std::string Placement(bool parented, const Strings& above);

    // Scripts: the lines of the tables.
    std::string Fill(const std::string& verb, const std::string& token, const std::string& line);
    std::string Words(const std::string& verb, std::string token, const std::string& line);
    std::string LineOf(const simhost::Verb& verb, const std::string& head);
    std::string ScriptLine();
    // A few lines of one flavour (fuzz_flavours.cpp): a line that is to be
    // refused sets `mark_`, and comes alone.
    Strings LinesOfFlavour();
    Strings ToolLines();
    Strings PickLines();
    Strings WordLines();
    std::string BackslashWord();
    std::string LongWord();
    Strings MarkedWordLine();
    Strings OpenFirst(Strings lines);  // the utility opened before lines that need its panel
    std::string FocusNode();

    Rng rng_;
    const PanelNames& panel_;
    Strings names_, cameras_;
    Strings named_;  // the nodes the line being made names, as the scene has them
    std::string focus_;  // the node the tools work on mostly, moved, selected and aligned in turn
    int made_ = 0;
    bool open_ = false;   // the script has opened the utility by this line
    Flavour flavour_ = Flavour::Mixed;
    bool broken_ = false;  // the case's one wrong word is still to come
    std::optional<MarkedLine> mark_;  // the line just made is to be refused
    bool markedOnce_ = false;  // one marked line a case
};

}  // namespace fuzz
