#include "names.h"

#include <algorithm>

#include "scene.h"

namespace simhost {

std::vector<std::size_t> MatchNames(const std::vector<std::string>& names, const std::string& word) {
    std::vector<std::size_t> exact, folded;
    const std::string key = FoldNodeName(word);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == word)
            exact.push_back(i);
        else if (FoldNodeName(names[i]) == key)
            folded.push_back(i);
    }
    return exact.empty() ? folded : exact;
}

std::size_t NameDistance(const std::string& word, const std::string& name) {
    const std::string a = FoldNodeName(word), b = FoldNodeName(name);
    const std::size_t n = a.size(), m = b.size();
    // d(i, j): the edits between the word's first i letters and the name's first j.
    std::vector<std::size_t> cells((n + 1) * (m + 1));
    auto d = [&](std::size_t i, std::size_t j) -> std::size_t& { return cells[i * (m + 1) + j]; };
    for (std::size_t i = 0; i <= n; ++i) d(i, 0) = i;
    for (std::size_t j = 0; j <= m; ++j) d(0, j) = j;
    for (std::size_t i = 1; i <= n; ++i) {
        for (std::size_t j = 1; j <= m; ++j) {
            d(i, j) = std::min({d(i - 1, j) + 1, d(i, j - 1) + 1, d(i - 1, j - 1) + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d(i, j) = std::min(d(i, j), d(i - 2, j - 2) + 1);
        }
    }
    // The whole word against each beginning of the name, the rest counted as one edit.
    std::size_t best = d(n, m);
    for (std::size_t j = 0; j < m; ++j) best = std::min(best, d(n, j) + 1);
    return best;
}

std::vector<std::string> NearestNames(const std::vector<std::string>& names, const std::string& word,
                                      std::size_t most) {
    const std::size_t length = word.size();
    // The distance costs the word's length times the name's: a word longer
    // than a person types is no misspelling, and is not looked for.
    if (length > LongestMisspelling) return {};
    const std::size_t limit = std::min((length + 2) / 3, length ? length - 1 : 0);
    // Past its first length + limit letters a name is too far whatever follows,
    // and what is near is as near in those letters alone.
    const std::size_t reach = length + limit + 1;
    struct Candidate {
        std::size_t distance, index;
    };
    std::vector<Candidate> found;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        const std::size_t distance = NameDistance(word, name.size() > reach ? name.substr(0, reach) : name);
        if (distance > limit) continue;
        const auto same = [&](const Candidate& c) { return names[c.index] == names[i]; };
        if (std::none_of(found.begin(), found.end(), same)) found.push_back({distance, i});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Candidate& x, const Candidate& y) { return x.distance < y.distance; });
    // A name that differs only in case is what was meant; others would be noise.
    if (!found.empty() && found[0].distance == 0) {
        const auto other = [](const Candidate& c) { return c.distance > 0; };
        found.erase(std::find_if(found.begin(), found.end(), other), found.end());
    }
    std::vector<std::string> nearest;
    for (std::size_t i = 0; i < found.size() && i < most; ++i) nearest.push_back(names[found[i].index]);
    return nearest;
}

std::string DidYouMean(const std::vector<std::string>& nearest) {
    if (nearest.empty()) return "";
    std::string text = " (did you mean ";
    for (std::size_t i = 0; i < nearest.size(); ++i) {
        const std::string& name = nearest[i];
        text += i == 0 ? "" : i + 1 == nearest.size() ? " or " : ", ";
        text += name.find(' ') == std::string::npos ? name : "\"" + name + "\"";
    }
    return text + "?)";
}

}  // namespace simhost
