#pragma once

// Names as a person types them into a session: a caption, a utility's or a
// viewport's name, by the rule the scene has for node names (scene.h,
// FoldNodeName): a word names what bears exactly that name; when nothing
// does, what bears it without regard to case (ASCII letters). So a page may
// hold captions that differ only in case, and each stays reachable. Nodes
// are found by the scene itself; a name that names nothing gets the nearest
// known names as a suggestion.

#include <cstddef>
#include <string>
#include <vector>

namespace simhost {

// The indices of the names that `word` names: those equal to it, else those
// equal to it without regard to case; none when no name is.
std::vector<std::size_t> MatchNames(const std::vector<std::string>& names, const std::string& word);

// How far a typed word lies from a name, without regard to case: the edits
// (a letter put in, left out, changed, or two neighbours swapped) that make
// the one of the other, or that make the word the beginning of the name,
// and then one more for the rest of it.
std::size_t NameDistance(const std::string& word, const std::string& name);

// The names that `word` may have meant, nearest first (in their own order
// when as near), at most `most`: those within a third of the word's length,
// and never as far as the whole word; only those that differ from it in case
// alone, when there are such. None for a word longer than LongestMisspelling.
constexpr std::size_t LongestMisspelling = 256;
std::vector<std::string> NearestNames(const std::vector<std::string>& names, const std::string& word,
                                      std::size_t most = 3);

// " (did you mean Sphere01?)", " (did you mean Camera01 or Camera02?)"; a
// name with spaces in double quotes, as a script writes it. "" for none.
std::string DidYouMean(const std::vector<std::string>& nearest);

}  // namespace simhost
