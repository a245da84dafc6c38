/*
 * Tests the shape of one action line, already split into words, and words the complaint when it
 * does not fit. A check gets the words alone, with no session to look anything up in, so whether a
 * node, viewport or control exists is left to the run. Where w[0], the action's own word, is read,
 * it is read without a test, so a line must hold at least one word. Runs read their words by
 * position on the strength of these checks, as RunFault does after CheckFault, so a form loosened
 * here needs its run changed with it.
 */
#include "action_checks.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "hostsdk/controls.h"
#include "angles.h"
#include "control_owners.h"
#include "faults.h"
#include "names.h"
#include "panel_controls.h"
#include "png_file.h"
#include "render.h"
#include "report.h"
#include "undo_words.h"
#include "view_navigation.h"
#include "scene_file.h"
#include "session.h"
#include "session_words.h"
#include "text.h"
#include "window_text.h"

namespace simhost {

// Accepts any line, so whatever follows the action's word reaches its run unexamined.
std::string CheckNothingMore(const Words&) { return ""; }

std::string CheckOneWord(const Words& w) {
    const std::size_t n = w.size();
    // The index given to Found is the place of the missing word (1) or of the first word too many
    // (2).
    if (n != 2) return "expected one word after '" + Lower(w[0]) + "', " + Found(w, n < 2 ? 1 : 2);
    return "";
}

std::string CheckNodeNames(const Words& w) {
    // One word is enough, and 'none' is not told from a node's name here.
    return w.size() < 2 ? "expected node names or 'none' after '" + Lower(w[0]) + "', " + Found(w, 1) : "";
}

std::string CheckUtilityName(const Words& w) {
    return w.size() < 2 ? "expected a utility's name after '" + Lower(w[0]) + "', " + Found(w, 1) : "";
}

std::string CheckNoWords(const Words& w) {
    return w.size() == 1 ? "" : "expected nothing after '" + Lower(w[0]) + "', " + Found(w, 1);
}

std::string CheckTime(const Words& w) {
    return w.size() == 2 && IsWhole(w[1]) ? "" : ExpectedWhole(w, 1, "expected a whole number after 'time'");
}

std::string CheckLook(const Words& w) {
    const std::size_t n = w.size();
    if (n == 4 && Lower(w[2]) == "through") return "";
    // "camera" is a view kind too, but such a view needs a node to look through, so it is accepted
    // only in the four-word `through` form.
    if (n == 3 && IsViewKind(w[2]) && Lower(w[2]) != "camera") return "";
    return "expected " + Forms(w) + ", " +
           Found(w, n < 3 ? n : 2);
}

// zoom VIEWPORT scene|selection, zoom VIEWPORT F at X Y
std::string CheckZoom(const Words& w) {
    const std::size_t n = w.size();
    if (n == 3 && (Lower(w[2]) == "scene" || Lower(w[2]) == "selection")) return "";
    // The form spells out the limit on F because a word can be a perfectly good number, such as 0
    // or -2, and still be refused.
    const std::string form = "expected " + Forms(w) + " (F more than 0)";
    if (n == 6 && Lower(w[3]) == "at") {
        if (!IsNumber(w[2]) || Number(w[2]) <= 0) return ExpectedNumber(w, 2, form);
        // X and Y are pixels, words 4 and 5, hence whole numbers, while F may have a fraction.
        for (std::size_t i = 4; i < 6; ++i)
            if (!IsWhole(w[i])) return ExpectedWhole(w, i, form);
        return "";
    }
    return form + ", " + Found(w, n < 3 ? n : 2);
}

// pan|orbit VIEWPORT DX DY [DX DY]...: the steps of a drag, in pixels.
std::string CheckDrag(const Words& w) {
    const std::size_t n = w.size();
    // The action and the viewport are two words and each step adds two, so a good line has an even
    // count of at least 4. With 5 words the last DX has no DY, and n - 1 = 4 points at it.
    if (n < 4 || n % 2 != 0) return "expected " + Forms(w) + ", pairs of whole numbers, " + Found(w, n < 4 ? n : n - 1);
    for (std::size_t i = 2; i < n; ++i)
        if (!IsWhole(w[i]) || std::labs(Whole(w[i])) > 100000)
            return "expected whole numbers of pixels (at most 100000 each), " + Found(w, i);
    return "";
}

std::string CheckType(const Words& w) {
    // The text to type is exactly one word; a fourth word is reported as the one too many.
    return w.size() == 3 ? "" : "expected " + Forms(w) + ", " + Found(w, w.size() < 3 ? w.size() : 3);
}

// arrow CONTROL up|down, drag CONTROL UP...
std::string CheckArrow(const Words& w) {
    const std::size_t n = w.size();
    if (n == 3 && (Lower(w[2]) == "up" || Lower(w[2]) == "down")) return "";
    return "expected " + Forms(w) + ", " + Found(w, n < 3 ? n : 2);
}

// Unlike CheckDrag, each word from the third on is a step by itself, so `drag CONTROL 5 -3 2` is
// fine and no pairing is asked for.
std::string CheckSpinnerDrag(const Words& w) {
    const std::size_t n = w.size();
    if (n < 3) return "expected " + Forms(w) + ", " + Found(w, n);
    for (std::size_t i = 2; i < n; ++i)
        if (!IsWhole(w[i]) || std::labs(Whole(w[i])) > 100000)
            return "expected whole numbers of pixels (at most 100000 each), " + Found(w, i);
    return "";
}

std::string CheckSpinner(const Words& w) {
    const std::size_t n = w.size();
    const std::string form = "expected " + Forms(w) + " with a number";
    // The count is tested first, so that w[2] exists when it is read as a number.
    if (n != 3) return form + ", " + Found(w, n < 3 ? n : 2);
    return IsNumber(w[2]) ? "" : ExpectedNumber(w, 2, form);
}

std::string CheckClick(const Words& w) {
    const std::size_t n = w.size();
    const std::string form = "expected " + Forms(w);
    const bool at = n > 2 && Lower(w[2]) == "at";
    // One word after 'at' is a name rather than a point, and goes through as it stands.
    if (n == 4 && at) return "";
    // A pixel, or a world point.
    if ((n == 4 && !at) || (n == 6 && at)) {
        // Pixels start at word 2 and must be whole; a world point starts at word 3, after 'at',
        // and may have fractions. `click V 10 20` reads words 2 and 3, `click V at 1.5 0 2` words
        // 3 to 5.
        for (std::size_t i = at ? 3 : 2; i < n; ++i) {
            if (!at && !IsWhole(w[i])) return ExpectedWhole(w, i, form);
            if (at && !IsNumber(w[i])) return ExpectedNumber(w, i, form);
        }
        return "";
    }
    return form + ", " + Found(w, n < 3 ? n : 2);
}

std::string CheckSave(const Words& w) {
    const std::size_t n = w.size();
    if (n != 3 || Lower(w[1]) != "picture") return "expected " + Forms(w) + ", " + Found(w, n < 3 ? n : 1);
    if (!HasPngExtension(w[2])) return "expected a picture file name ending in .png, " + Found(w, 2);
    return "";
}

// The name of what the host can be made to fail, in the host's own case; "" for none.
std::string FaultName(const std::string& word) {
    // Callers compare the result with "alloc" exactly, so returning the list's spelling instead of
    // the user's lets any case through.
    for (const std::string& name : Host::InjectableFaults())
        if (Lower(name) == Lower(word)) return name;
    return "";
}

std::string CheckFault(const Words& w) {
    const std::size_t n = w.size();
    const std::string forms = "expected " + Forms(w) + ", ";
    const bool next = n > 1 && Lower(w[1]) == "next";
    // fault SERVICE on call N: the N-th call from here on gives none.
    if (n > 1 && !next) {
        const std::string name = FaultName(w[1]);
        // A heap allocation can only be faulted with 'next', so "alloc" is turned down here
        // although FaultName knows it, and the message lists the countable services alone.
        if (name.empty() || name == "alloc") {
            std::string names;
            for (const std::string& known : FaultableServices()) names += (names.empty() ? "" : ", ") + known;
            return "expected 'next' or a service to fault (" + names + "), " + Found(w, 1);
        }
        if (n < 3 || Lower(w[2]) != "on") return forms + Found(w, 2);
        if (n < 4 || Lower(w[3]) != "call") return forms + Found(w, 3);
        // Calls are counted from 1, as RunFault subtracts one before arming the fault.
        if (n < 5 || !IsWhole(w[4]) || Whole(w[4]) < 1)
            return ExpectedWhole(w, 4, "expected a call number from 1 after 'call'");
        if (n > 5) return "expected the end of the line, " + Found(w, 5);
        return "";
    }
    if (!next || n < 3) return forms + Found(w, next ? 2 : 1);
    const std::string name = FaultName(w[2]);
    if (name.empty()) {
        std::string names;
        for (const std::string& known : Host::InjectableFaults()) names += (names.empty() ? "" : ", ") + known;
        return "expected what to fault (" + names + "), " + Found(w, 2);
    }
    // An allocation simply fails, so `fault next alloc` ends after 3 words; a service's line has a
    // fourth word, 'none', for what it will give.
    const std::size_t words = name == "alloc" ? 3 : 4;
    if (words == 4 && (n < 4 || Lower(w[3]) != "none")) return "expected 'none' after '" + name + "', " + Found(w, 3);
    if (n > words) return "expected the end of the line, " + Found(w, words);
    return "";
}

std::string CheckExpect(const Words& w) {
    const std::vector<Verb>& expectations = SessionExpectations();
    if (w.size() < 2) return "expected what to expect (" + WordList(expectations) + "), " + Found(w, 1);
    const Verb* expectation = FindVerb(expectations, w[1]);
    if (!expectation) return "expected " + WordList(expectations, " or ") + " after 'expect', " + Found(w, 1);
    // The expectation's check gets the whole line, so its words still begin with 'expect' at 0 and
    // its own name at 1.
    return expectation->check(w);
}

}  // namespace simhost
