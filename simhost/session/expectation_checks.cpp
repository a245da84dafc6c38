/*
 * Checks an expectation line by the count and places of its words, with no session or scene at
 * hand. The line's first word has index 0 and the kind of expectation index 1, so the words that
 * differ from form to form begin at 2. A message joins what was expected to what stands at one
 * index, and for a line too short that index is the word count, where the missing word belongs.
 * Endings that several forms share go through CheckAtTime and CheckClauses.
 */
#include "expectation_checks.h"

#include <algorithm>

#include "expectation_clauses.h"
#include "pick_words.h"
#include "session_words.h"

namespace simhost {

namespace {

// "" when the words from `at` on are nothing or `at T`.
std::string CheckAtTime(const Words& w, std::size_t at) {
    // The line must hold at least `at` words. A shorter one would pass this test by, and w[at]
    // below would be read beyond its end.
    if (w.size() == at) return "";
    if (w.size() == at + 2 && Lower(w[at]) == "at" && IsWhole(w[at + 1])) return "";
    if (Lower(w[at]) == "at") return ExpectedWhole(w, at + 1, "expected a whole number after 'at'");
    return "expected 'at T' or the end of the line, " + Found(w, at);
}

}  // namespace

std::string CheckExpectNode(const Words& w) {
    const std::size_t n = w.size();
    // The count is tested first, so w[3] is read only when it exists.
    if (n != 4 || (Lower(w[3]) != "exists" && Lower(w[3]) != "missing"))
        return "expected " + Forms(w) + ", " + Found(w, n < 4 ? n : 3);
    return "";
}

std::string CheckExpectCount(const Words& w) {
    const std::size_t n = w.size();
    // Three words are enough. The kind at index 3 is optional, and is looked at only once the
    // number before it is good.
    if (n < 3 || !IsWhole(w[2])) return ExpectedWhole(w, 2, "expected a whole number after 'count'");
    if (n > 4 || (n == 4 && !IsCountKind(w[3])))
        return "expected nodes, spheres, grids, boxes, meshes or cameras, " + Found(w, 3);
    return "";
}

std::string CheckExpectSelected(const Words& w) {
    // One word from index 2 on is enough, and names are not looked up here.
    return w.size() < 3 ? "expected node names or 'none' after 'selected', " + Found(w, 2) : "";
}

// expect near|rotation|scale NODE X Y Z TOL [at T]
std::string CheckExpectPoint(const Words& w) {
    const std::size_t n = w.size();
    if (n < 7) return "expected " + Forms(w) + ", " + Found(w, n);
    // Indices 3 to 6 are X, Y, Z and TOL. The count test above covers these reads and also
    // CheckAtTime's need for at least seven words.
    for (std::size_t i = 3; i < 7; ++i)
        if (!IsNumber(w[i])) return ExpectedNumber(w, i, "expected a number");
    return CheckAtTime(w, 7);
}

std::string CheckExpectParam(const Words& w) {
    const std::size_t n = w.size();
    if (n < 6) return "expected " + Forms(w) + ", " + Found(w, n);
    // The ending is checked before the index and the two numbers, so a line wrong in both places
    // is told about its ending.
    if (n > 6) {
        const std::string why = CheckAtTime(w, 6);
        if (!why.empty()) return why;
    }
    if (!IsWhole(w[3])) return ExpectedWhole(w, 3, "expected a parameter index");
    for (std::size_t i = 4; i < 6; ++i)
        if (!IsNumber(w[i])) return ExpectedNumber(w, i, "expected a number");
    return "";
}

// expect messagebox|link "TEXT"|none [clauses]
std::string CheckExpectShownText(const Words& w) {
    const std::size_t n = w.size();
    if (n < 3) return "expected " + Forms(w) + ", " + Found(w, n);
    // `none` is matched in its exact case here, so `None` counts as a shown text and may have
    // clauses after it.
    if (w[2] == "none" && n > 3) return "expected nothing after 'none', " + Found(w, 3);
    return CheckClauses(w, 3, Lower(w[1]) == "link" ? LinkClauses() : MessageBoxClauses());
}

// expect dialog TEMPLATE|none [clauses], expect dialog closed by WHAT,
// expect dialog left open by KEY|none
std::string CheckExpectDialog(const Words& w) {
    const std::size_t n = w.size();
    // `closed` and `left` have to be told apart before the template test below, which would refuse
    // them as neither a number nor `none`.
    if (n > 2 && Lower(w[2]) == "closed") {
        if (n == 5 && Lower(w[3]) == "by") return "";
        // Points at a wrong word in the place of `by` first, then at the end of a short line, then
        // at the first word too many: `expect dialog closed by` has four words and gives index 4,
        // six words with `by` in place give 5.
        return "expected " + Forms(w, "closed") + ", " + Found(w, n > 3 && Lower(w[3]) != "by" ? 3 : n < 5 ? n : 5);
    }
    if (n > 2 && Lower(w[2]) == "left") {
        if (n == 6 && Lower(w[3]) == "open" && Lower(w[4]) == "by") return "";
        // The fixed words are tried from left to right: `expect dialog left open for none` passes
        // index 3 and gives 4, because `for` stands where `by` belongs.
        const std::size_t at = n > 3 && Lower(w[3]) != "open" ? 3 : n > 4 && Lower(w[4]) != "by" ? 4 : n < 6 ? n : 6;
        return "expected " + Forms(w, "left") + ", " + Found(w, at);
    }
    if (n < 3 || (!IsWhole(w[2]) && Lower(w[2]) != "none"))
        return ExpectedWhole(w, 2, "expected a dialog template number or 'none'");
    if (Lower(w[2]) == "none" && n > 3) return "expected nothing after 'none', " + Found(w, 3);
    return CheckClauses(w, 3, DialogClauses());
}

std::string CheckExpectCountOfBoxes(const Words& w) {
    // Whole is asked only about a word that IsWhole has accepted. A negative count is refused as
    // well.
    if (w.size() == 3 && IsWhole(w[2]) && Whole(w[2]) >= 0) return "";
    return ExpectedWhole(w, 2, "expected " + Forms(w) + " with a whole number");
}

std::string CheckExpectKeys(const Words& w) {
    const std::size_t n = w.size();
    if (n < 4) return "expected " + Forms(w) + ", " + Found(w, n);
    // `none` is accepted only as the sole word after the node. With more words behind it, the loop
    // below takes it for a time and refuses it.
    if (n == 4 && Lower(w[3]) == "none") return "";
    for (std::size_t i = 3; i < n; ++i)
        if (!IsWhole(w[i])) return ExpectedWhole(w, i, "expected the times of the node's keys");
    return "";
}

// expect calls NAME [ARGS] N
std::string CheckExpectCalls(const Words& w) {
    const std::size_t n = w.size();
    // The count is the last word, at index 3 without ARGS and at 4 with them, so it is found from
    // the end of the line.
    if ((n == 4 || n == 5) && IsWhole(w[n - 1]) && Whole(w[n - 1]) >= 0) return "";
    return ExpectedWhole(w, n < 4 ? n : n - 1, "expected " + Forms(w) + " with a whole number last");
}

// expect order CALL CALL..., expect sequence CALL...
std::string CheckExpectOrder(const Words& w) {
    const std::size_t n = w.size();
    // The minimum includes the two leading words: `order` compares calls and needs two of them,
    // `sequence` is content with one.
    const std::size_t least = Lower(w[1]) == "order" ? 4 : 3;
    if (n < least)
        return "expected " + Forms(w) + (least == 4 ? " with two calls or more, " : " with a call or more, ") +
               Found(w, n);
    for (std::size_t i = 2; i < n; ++i) {
        // A name alone passes, as does `Open(3)`. `(3)` has no name before the bracket and
        // `Open(3` does not end in one, so both are refused. back() is reached only when a bracket
        // was found, so the word is not empty.
        const std::size_t open = w[i].find('(');
        if (open == 0 || (open != std::string::npos && w[i].back() != ')'))
            return "expected a call's name, or its name and (ARGUMENTS) as the log writes them, " + Found(w, i);
    }
    return "";
}

std::string CheckExpectPanel(const Words& w) {
    const std::size_t n = w.size();
    // `closed` must end the line, while `open` may be followed by one more word, which is not
    // checked here.
    if (n == 3 && Lower(w[2]) == "closed") return "";
    if ((n == 3 || n == 4) && Lower(w[2]) == "open") return "";
    return "expected " + Forms(w) + ", " + Found(w, n < 3 ? 2 : n == 3 ? 2 : 4);
}

std::string CheckExpectLabel(const Words& w) {
    const std::size_t n = w.size();
    // The word at index 3 may be anything. In a longer line the message points at index 4, the
    // first word too many.
    if (n != 4) return "expected " + Forms(w) + ", " + Found(w, n < 4 ? n : 4);
    return "";
}

std::string CheckExpectSpinner(const Words& w) {
    const std::size_t n = w.size();
    if (n == 4 && (Lower(w[3]) == "enabled" || Lower(w[3]) == "disabled")) return "";
    const std::string form = "expected " + Forms(w);
    const std::string what = n > 3 ? Lower(w[3]) : "";
    // The numbers of the form the line has: VALUE TOL, SCALE, or MIN MAX.
    std::size_t first = 3, end = 5;
    // Chooses the half-open range of words that must be numbers. `expect spinner Radius limits 0
    // 100` has six words and checks 4 and 5; `scale 0.1` in place of the limits checks only 4; `5
    // 0.01` keeps the range from 3 to 5 and checks 3 and 4.
    if (n == 5 && what == "scale") {
        first = 4;
    } else if (n == 6 && what == "limits") {
        first = 4;
        end = 6;
    } else if (n != 5) {
        return form + ", " + Found(w, n < 4 ? n : 3);
    }
    for (std::size_t i = first; i < end; ++i)
        if (!IsNumber(w[i])) return ExpectedNumber(w, i, form);
    return "";
}

std::string CheckExpectButton(const Words& w) {
    const std::size_t n = w.size();
    if (n != 4 || (Lower(w[3]) != "checked" && Lower(w[3]) != "unchecked"))
        return "expected " + Forms(w) + ", " + Found(w, n < 4 ? n : 3);
    return "";
}

std::string CheckExpectGrid(const Words& w) {
    const std::size_t n = w.size();
    if (n != 3) return "expected a node name or 'none' after 'grid', " + Found(w, n < 3 ? n : 3);
    return "";
}

std::string CheckExpectView(const Words& w) {
    const std::size_t n = w.size();
    // IsViewKind is asked only when there are exactly four words.
    if (n != 4 || !IsViewKind(w[3]))
        return "expected " + Forms(w) + ", " + Found(w, n < 4 ? n : 3);
    return "";
}

std::string CheckNoMoreWords(const Words& w) {
    // The line must have its first two words, since the message quotes w[1].
    return w.size() == 2 ? "" : "expected nothing after '" + Lower(w[1]) + "', " + Found(w, 2);
}

std::string CheckExpectPick(const Words& w) {
    // PickWordsOf alone decides what is accepted. The table below only places the message, so a
    // form added there needs a row here too.
    if (PickWordsOf(w) != PickWords::Unknown) return "";
    // Points at the first word that no form has there.
    static const std::vector<std::vector<const char*>> forms = {
        {"active"}, {"inactive"}, {"started", "again"}, {"ended"}, {"stays", "active", "after", "acceptpick"},
        {"stays", "active", "after", "testhit"}};
    // The longest beginning shared with any form decides the place: `expect pick stays active
    // before testhit` shares two words with the `stays` forms, so the message points at index 4,
    // `before`.
    std::size_t matched = 0;
    for (const auto& form : forms) {
        std::size_t k = 0;
        while (k < form.size() && 2 + k < w.size() && Lower(w[2 + k]) == form[k]) ++k;
        matched = std::max(matched, k);
    }
    return "expected " + Forms(w) + ", " + Found(w, 2 + matched);
}

// expect rays miss below D | expect rays angle above A
std::string CheckExpectRays(const Words& w) {
    const std::size_t n = w.size();
    // Both forms keep their number at index 4. The count guard comes first because w[2] and w[3]
    // may not exist.
    const bool miss = n > 3 && Lower(w[2]) == "miss" && Lower(w[3]) == "below";
    const bool angle = n > 3 && Lower(w[2]) == "angle" && Lower(w[3]) == "above";
    if (n != 5 || !(miss || angle))
        return "expected " + Forms(w) + ", " + Found(w, n < 5 ? n : 5);
    if (!IsNumber(w[4])) return ExpectedNumber(w, 4, "expected a number");
    return "";
}

}  // namespace simhost
