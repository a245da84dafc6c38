#pragma once

// One case of the fuzzer, made from a seed: a scene file and a session
// script over the whole language, its verbs and forms read from the
// session's own tables. The same seed makes the same case in every process.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace fuzz {

// Draws of a case. mt19937_64's sequence is fixed by the standard, and no
// library distribution is used, so that a seed means one case everywhere.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : engine_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    std::uint64_t Next() { return engine_(); }
    int Below(std::size_t n) { return n == 0 ? 0 : static_cast<int>(Next() % n); }
    bool Chance(int percent) { return Below(100) < percent; }
    double Unit() { return double(Next() >> 11) / double(1ull << 53); }
    template <typename T>
    const T& Pick(const std::vector<T>& items) { return items[Below(items.size())]; }

private:
    std::mt19937_64 engine_;
};

// What a script may call the open utility's controls: ids and captions as
// the page shows them (simhost::PanelControls).
struct PanelControlName {
    int id = 0;
    std::string caption;  // "" for a control that has none
    char kind = 'o';      // 's' a spinner, 'c' a check button, 'l' a label, 'b' a button, 'o' another
    bool oneByCaption = true;  // the caption names this control alone (else it is called by id)
};
struct PanelNames {
    std::vector<PanelControlName> controls;
};

// What a case is mostly made of.
enum class Flavour {
    Mixed,   // every verb of the language
    Edits,   // the scene's own edits, undone and redone at length
    Limits,  // the tools on nodes and views at a float's limits: align, side views, the distance, picks
    Words,   // words at their edges: backslashes in quotes, long words, numbers beyond a float
};
constexpr int Flavours = 4;
const char* FlavourName(Flavour flavour);

// A line made to be refused, when the session comes to it, for one wrong word.
struct MarkedLine {
    enum class Why {
        BeyondFloat,  // a number beyond a float's range: the refusal must say so
        SpacedWhole,  // a whole number with a blank in it
        LongWord,     // a word thousands of bytes long: the refusal must not quote it whole
    };
    int line = 0;  // as the script numbers its lines, from 1
    Why why = Why::BeyondFloat;
    std::string word;  // the wrong word, as the line's words give it
};

struct Case {
    std::uint64_t seed = 0;
    Flavour flavour = Flavour::Mixed;
    bool defaultScene = false;  // the built-in scene; else `scene` is the file's text
    std::string scene;
    std::string script;
    bool deep = false;   // the scene holds a chain of parents thousands deep
    bool broken = false;  // a word of one line was made wrong on purpose
    std::vector<MarkedLine> marked;
};

// The scene file's name beside the script, as the script's `scene` lines name it.
constexpr const char* SceneFileName = "case.scene";
constexpr const char* ScriptFileName = "case.session";

// Made by fuzz_maker.cpp and fuzz_flavours.cpp.
Case MakeCase(std::uint64_t seed, const PanelNames& panel);

}  // namespace fuzz
