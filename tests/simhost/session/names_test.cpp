// Names as a person types them: which names a word names, and what it may
// have meant when it names none.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "names.h"

namespace {

using Names = std::vector<std::string>;
using Indices = std::vector<std::size_t>;

std::string Show(const Indices& indices) {
    std::string text = "{";
    for (std::size_t i : indices) text += " " + std::to_string(i);
    return text + " }";
}

TEST(Names, AWordNamesTheExactNamesElseThoseThatDifferOnlyInCase) {
    struct Case {
        Names names;
        const char* word;
        Indices named;
    };
    const Case cases[] = {
        {{"Top", "Front", "Left", "Perspective"}, "Front", {1}},
        {{"Top", "Front", "Left", "Perspective"}, "perspective", {3}},
        {{"Top", "Front", "Left", "Perspective"}, "PERSPECTIVE", {3}},
        {{"Top", "Front", "Left", "Perspective"}, "Persp", {}},
        // Names that differ only in case: the exact one first, else all of them.
        {{"cam", "CAM"}, "CAM", {1}},
        {{"cam", "CAM"}, "cam", {0}},
        {{"cam", "CAM"}, "Cam", {0, 1}},
        // The same name twice is named twice: the caller refuses it as ambiguous.
        {{"Top", "Camera01", "Left", "Camera01"}, "camera01", {1, 3}},
        {{"Top", "Camera01", "Left", "Camera01"}, "Camera01", {1, 3}},
        // Only ASCII letters fold; other bytes compare as they are.
        {{"Box_01", "box-01"}, "BOX_01", {0}},
        {{"\xc4pfel"}, "\xe4pfel", {}},
        {{}, "Top", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const Indices named = simhost::MatchNames(c.names, c.word);
        EXPECT_EQ(named, c.named) << "got " << Show(named);
    }
}

TEST(Names, DistanceCountsEditsWithoutRegardToCaseAndABeginningAsOneMore) {
    struct Case {
        const char* word;
        const char* name;
        std::size_t distance;
    };
    const Case cases[] = {
        {"Sphere01", "sphere01", 0},
        {"Sphere1", "Sphere01", 1},       // a letter left out
        {"Spherre01", "Sphere01", 1},     // one put in
        {"Sphare01", "Sphere01", 1},      // one changed
        {"Shpere01", "Sphere01", 1},      // two neighbours swapped
        {"Box", "Box01", 1},              // the beginning of the name
        {"Alin", "Align object to View", 2},  // a beginning, mistyped
        {"Camera03", "Camera01", 1},
        {"Top", "Left", 4},
        {"", "Top", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " / " + c.name);
        EXPECT_EQ(simhost::NameDistance(c.word, c.name), c.distance);
    }
}

TEST(Names, SuggestionsAreTheNearestFewNamesWithinAThirdOfTheWord) {
    const Names nodes = {"Box01", "Sphere01", "Mesh01", "Camera01", "Camera02"};
    const Names captions = {"Close", "T", "F", "L", "B", "K", "R", "Align object to View", "About Oculaport", "Help"};
    const Names many = {"Box01", "Box02", "Box03", "Box04", "Box05"};
    struct Case {
        const Names* names;
        const char* word;
        Names nearest;
        const char* text;
    };
    const Case cases[] = {
        {&nodes, "Sphere1", {"Sphere01"}, " (did you mean Sphere01?)"},
        {&nodes, "Camra01", {"Camera01", "Camera02"}, " (did you mean Camera01 or Camera02?)"},
        {&nodes, "Camera02x", {"Camera02", "Camera01"}, " (did you mean Camera02 or Camera01?)"},
        {&nodes, "Cam", {"Camera01", "Camera02"}, " (did you mean Camera01 or Camera02?)"},
        // A name that differs only in case is what was meant, and nothing else.
        {&nodes, "camera01", {"Camera01"}, " (did you mean Camera01?)"},
        {&nodes, "Nobody", {}, ""},
        {&nodes, "Mesh01 Box01", {}, ""},
        // One letter is never a misspelling of another.
        {&captions, "X", {}, ""},
        {&captions, "t", {"T"}, " (did you mean T?)"},
        {&captions, "Alin", {"Align object to View"}, " (did you mean \"Align object to View\"?)"},
        {&captions, "Hlep", {"Help"}, " (did you mean Help?)"},
        {&many, "Box0", {"Box01", "Box02", "Box03"}, " (did you mean Box01, Box02 or Box03?)"},
        {&many, "", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const Names nearest = simhost::NearestNames(*c.names, c.word);
        EXPECT_EQ(nearest, c.nearest);
        EXPECT_EQ(simhost::DidYouMean(nearest), c.text);
    }
}

// A fuzzed script's word of a megabyte, against names as long: no suggestion
// is looked for (the distance of two such words would take terabytes), and a
// long name is still suggested for the short word it begins with.
TEST(Names, LongWordsAndNamesCostNoMoreThanTheirLength) {
    const std::string huge(1 << 20, 'a');
    const Names names = {huge, huge + "b", "Box01"};
    EXPECT_EQ(simhost::NearestNames(names, huge + "c"), Names{});
    EXPECT_EQ(simhost::NearestNames(names, std::string(simhost::LongestMisspelling + 1, 'a')), Names{});
    const Names longNames = {"Sphere01" + std::string(1 << 24, 'x'), "Box01"};
    EXPECT_EQ(simhost::NearestNames(longNames, "Sphere01"), Names{longNames[0]});
    EXPECT_EQ(simhost::NearestNames(longNames, "Bxo01"), Names{"Box01"});
}

TEST(Names, ANameListedTwiceIsSuggestedOnce) {
    const Names labels = {"Top", "Camera01", "Left", "Camera01"};
    EXPECT_EQ(simhost::NearestNames(labels, "Camera1"), Names{"Camera01"});
}

}  // namespace
