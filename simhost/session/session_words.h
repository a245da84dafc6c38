#pragma once

// What the checks and runs of the session language share: reading a line's
// words, and the words of its messages.

#include <cmath>
#include <string>
#include <vector>

#include "numbers.h"
#include "quoted_word.h"
#include "scene.h"
#include "session_language.h"
#include "viewport.h"

namespace simhost {

inline bool IsNumber(const std::string& word) {
    float value;
    return ReadNumber(word, value);
}

inline bool IsWhole(const std::string& word) {
    long value;
    return ReadWhole(word, value);
}

// A number the line's check has passed already.
inline float Number(const std::string& word) {
    float value = 0;
    ReadNumber(word, value);
    return value;
}

inline long Whole(const std::string& word) {
    long value = 0;
    ReadWhole(word, value);
    return value;
}

// The words of the view kinds, in the order of ViewKind.
inline bool IsViewKind(const std::string& word, ViewKind* kind = nullptr) {
    static const char* const viewKinds[] = {"top", "front", "left", "perspective", "camera", "grid"};
    for (int i = 0; i < 6; ++i) {
        if (Lower(word) == viewKinds[i]) {
            if (kind) *kind = static_cast<ViewKind>(i);
            return true;
        }
    }
    return false;
}

inline bool IsCountKind(const std::string& word) {
    static const char* const kinds[] = {"nodes", "spheres", "grids", "boxes", "meshes", "cameras",
                                        "node",  "sphere",  "grid",  "box",   "mesh",   "camera"};
    for (const char* k : kinds)
        if (Lower(word) == k) return true;
    return false;
}

// The forms of the line's verb as the table writes them, "'a', 'b' or 'c'";
// with `with`, only the forms that have that word.
std::string Forms(const Words& words, const char* with = nullptr);

inline std::string Found(const Words& w, std::size_t i) {
    return i < w.size() ? "found " + QuotedWord(w[i]) : "found the end of the line";
}

// A word written as a number but too large to hold, whole or not.
inline bool IsBeyondNumber(const std::string& word) {
    float value;
    return ReadNumberWord(word, value) == NumberWord::BeyondRange;
}

inline bool IsBeyondWhole(const std::string& word) {
    long value;
    return ReadWholeWord(word, value) == NumberWord::BeyondRange;
}

// What a check says where it wants a number at `i` and the word there is
// none: that it is too large to hold, or `expected` and what it found.
inline std::string ExpectedNumber(const Words& w, std::size_t i, const std::string& expected) {
    if (i < w.size() && IsBeyondNumber(w[i])) return BeyondNumberText(w[i]);
    return expected + ", " + Found(w, i);
}

inline std::string ExpectedWhole(const Words& w, std::size_t i, const std::string& expected) {
    if (i < w.size() && IsBeyondWhole(w[i])) return BeyondWholeText(w[i]);
    return expected + ", " + Found(w, i);
}

// "a box", "a camera", "no object" ...
inline std::string NodeKindText(const SimNode& node) {
    const SimObject* object = node.Object() ? node.Object()->Innermost() : nullptr;
    return object ? std::string("a ") + SimObject::KindName(object->Kind()) : "no object";
}

// The verbs' words in table order: "a, b, c" or, with `last`, "a, b or c".
inline std::string WordList(const std::vector<Verb>& verbs, const char* last = ", ") {
    std::string list;
    for (std::size_t i = 0; i < verbs.size(); ++i)
        list += (i == 0 ? "" : i + 1 == verbs.size() ? last : ", ") + std::string(verbs[i].word);
    return list;
}


}  // namespace simhost
