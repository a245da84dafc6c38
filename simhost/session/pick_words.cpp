/*
 * Turns the words after `expect pick` into one value, so that a form's spelling is compared in a
 * single place.
 */
#include "pick_words.h"

namespace simhost {

PickWords PickWordsOf(const Words& w) {
    std::string words;
    // Joins the words from index 2 in lower case with single blanks. No words give an empty text,
    // which ends as Unknown.
    for (std::size_t i = 2; i < w.size(); ++i) words += (i > 2 ? " " : "") + Lower(w[i]);
    if (words == "active") return PickWords::Active;
    if (words == "inactive") return PickWords::Inactive;
    if (words == "started") return PickWords::Started;
    if (words == "ended") return PickWords::Ended;
    if (words == "started again") return PickWords::StartedAgain;
    if (words == "stays active after acceptpick") return PickWords::ClickNotTaken;
    if (words == "stays active after testhit") return PickWords::NothingHit;
    return PickWords::Unknown;
}

}  // namespace simhost
