/*
 * Checks how words are read as numbers, first by calling the two readers directly and then through
 * the scene loader and the script parser. The direct tests run tables of words and compare both
 * the verdict and the value left behind. The other two put one word into a scene line and a script
 * line, require both to accept it or both to refuse it, and play the accepted script through a
 * session to compare values. The sink gathers the session's complaints for the failure message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host.h"
#include "numbers.h"
#include "scene_file.h"
#include "session.h"

using simhost::ReadNumber;
using simhost::ReadWhole;

namespace {

// A word that is no number leaves the value as it was.
constexpr float Untouched = 42.0f;

TEST(NumbersTest, DecimalNumbersReadAsTheFloatTheyName) {
    struct Case {
        const char* word;
        bool read;
        float value;
    };
    const Case cases[] = {
        {"1", true, 1.0f},          {"-2.5", true, -2.5f},   {"+0.25", true, 0.25f}, {".5", true, 0.5f},
        {"7.", true, 7.0f},         {"1e3", true, 1000.0f},  {"-2.5E+1", true, -25.0f}, {"4e-2", true, 0.04f},
        // Too small for a float: the nearest it holds.
        {"1e-60", true, 0.0f},
        // Too large for one, and forms that are not decimal.
        {"1e39", false, Untouched}, {"-1e99", false, Untouched}, {"0x10", false, Untouched},
        {"0x1p3", false, Untouched}, {"inf", false, Untouched},  {"nan", false, Untouched},
        {"1e", false, Untouched},    {"e3", false, Untouched},   {".", false, Untouched},
        {"-", false, Untouched},     {"", false, Untouched},     {" 5", false, Untouched},
        {"5 ", false, Untouched},    {"1,5", false, Untouched},  {"1.2.3", false, Untouched},
        {"--1", false, Untouched},
    };
    // The value starts at 42 for each word, so a reader that refuses a word but has already
    // written a partial result, such as 1 for "1.2.3", fails the second check.
    for (const Case& c : cases) {
        float value = Untouched;
        EXPECT_EQ(c.read, ReadNumber(c.word, value)) << "'" << c.word << "'";
        EXPECT_FLOAT_EQ(c.value, value) << "'" << c.word << "'";
    }
}

// A long may be 64 bits wide, where 2147483648 fits without trouble, so the reader has to hold to
// the 32-bit range itself and not rely on the type to overflow.
TEST(NumbersTest, WholeNumbersFitIn32Bits) {
    struct Case {
        const char* word;
        bool read;
        long value;
    };
    const long untouched = 42;
    // The lowest value is written as -2147483647L - 1 because the minus sign is applied after the
    // literal is read, and 2147483648 alone does not fit a 32-bit long.
    const Case cases[] = {
        {"0", true, 0},
        {"+5", true, 5},
        {"-17", true, -17},
        {"2147483647", true, 2147483647L},
        {"-2147483648", true, -2147483647L - 1},
        {"2147483648", false, untouched},
        {"-2147483649", false, untouched},
        {"99999999999999999999999", false, untouched},
        {"5.0", false, untouched},
        {"1e3", false, untouched},
        {"0x10", false, untouched},
        {"+", false, untouched},
        {"", false, untouched},
    };
    for (const Case& c : cases) {
        long value = untouched;
        EXPECT_EQ(c.read, ReadWhole(c.word, value)) << "'" << c.word << "'";
        EXPECT_EQ(c.value, value) << "'" << c.word << "'";
    }
}

// What a session says about its failures, and nothing else.
class FailureSink : public simhost::SessionSink {
public:
    std::string failures;
    void LineBegins(const simhost::ScriptLine&) override {}
    void Say(const std::string&) override {}
    void ExpectationFailed(const std::string& where, const std::string& expected, const std::string& found) override {
        failures += where + ": expected " + expected + ", found " + found + "\n";
    }
    void Stopped(const std::string& message) override { failures += message + "\n"; }
    void Ended(const std::string&, const std::vector<std::string>&) override {}
};

// A script and a scene file take the same words as numbers and read them as
// the same values: a sphere's radius from the file is expected, with no
// tolerance, at the number as the script reads it.
TEST(NumbersTest, ScriptsAndSceneFilesTakeTheSameNumbersAsTheSameValues) {
    // The words sit around the edges of a float: 1e-50 rounds to zero, 1e-400 is too small even
    // for a double, 1e-45 lands on the smallest denormal, and 3.4e38 and 3.5e38 lie on either side
    // of the largest float.
    const char* const words[] = {"1e-50", "-1e-50", "1e-400", "1e-45", "0.1",  "-0",   "3.4e38", "3.5e38",
                                 "1e39",  ".5",     "7.",     "+2",    "0012", "1e3",  "0x10",   "inf",
                                 "nan",   "1,5",    "1e",     "123456789012345678901234567890"};
    for (const char* word : words) {
        SCOPED_TRACE(word);
        const std::string w = word;
        simhost::Host host;
        std::string error;
        // The sphere goes into the host's own scene, since that is where the script's expectation
        // looks up S and its parameter 0, the radius.
        const bool inScene = simhost::LoadSceneText("sphere S radius " + w + "\n", "n.scene", host.GetScene(), error);
        std::vector<simhost::ScriptLine> lines;
        const bool inScript = simhost::ParseScript("expect param S 0 " + w + " 0\n", "n.script", lines, error);
        ASSERT_EQ(inScene, inScript) << "the scene file " << (inScene ? "takes" : "refuses") << " it: " << error;
        // A word that both refuse counts as agreement, and there is no script to play.
        if (!inScript) continue;
        FailureSink sink;
        EXPECT_EQ(simhost::SessionPassed, simhost::Session(host, sink).Play("n.script", lines)) << sink.failures;
    }
}

TEST(NumbersTest, ScriptsAndSceneFilesTakeTheSameWholeNumbers) {
    const char* const words[] = {"0",   "+7",  "-0",  "007", "2147483647", "-2147483648", "2147483648",
                                 "1e3", "5.0", "0x10", "99999999999999999999"};
    for (const char* word : words) {
        SCOPED_TRACE(word);
        const std::string w = word;
        // The file's time goes into this separate scene and the script's into the host's, so
        // neither can overwrite the other before they are compared.
        simhost::Scene scene;
        std::string error;
        const bool inScene = simhost::LoadSceneText("time " + w + "\n", "n.scene", scene, error);
        std::vector<simhost::ScriptLine> lines;
        const bool inScript = simhost::ParseScript("time " + w + "\n", "n.script", lines, error);
        ASSERT_EQ(inScene, inScript) << "the scene file " << (inScene ? "takes" : "refuses") << " it: " << error;
        if (!inScript) continue;
        simhost::Host host;
        FailureSink sink;
        EXPECT_EQ(simhost::SessionPassed, simhost::Session(host, sink).Play("n.script", lines)) << sink.failures;
        EXPECT_EQ(scene.Time(), host.GetScene().Time());
    }
}

}  // namespace
