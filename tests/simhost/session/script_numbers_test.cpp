#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host.h"
#include "scene_file.h"
#include "session.h"

// The numbers of a script read as the scene file's do (numbers.h, tested in
// tests/simhost/base/numbers_test.cpp, reads both).

namespace {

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
    const char* const words[] = {"1e-50", "-1e-50", "1e-400", "1e-45", "0.1",  "-0",   "3.4e38", "3.5e38",
                                 "1e39",  ".5",     "7.",     "+2",    "0012", "1e3",  "0x10",   "inf",
                                 "nan",   "1,5",    "1e",     "123456789012345678901234567890"};
    for (const char* word : words) {
        SCOPED_TRACE(word);
        const std::string w = word;
        simhost::Host host;
        std::string error;
        const bool inScene = simhost::LoadSceneText("sphere S radius " + w + "\n", "n.scene", host.GetScene(), error);
        std::vector<simhost::ScriptLine> lines;
        const bool inScript = simhost::ParseScript("expect param S 0 " + w + " 0\n", "n.script", lines, error);
        ASSERT_EQ(inScene, inScript) << "the scene file " << (inScene ? "takes" : "refuses") << " it: " << error;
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
