// The point tool's marker, made through a fake host that writes down what it
// is asked and can fail to give one thing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "marker.h"
#include "near.h"
#include "null_host.h"
#include "sequence.h"

namespace {

using support::ExpectNear;
using support::SameSequence;

// Runs CreateMarkerSphere against a fake host that writes each call down as a line of text and can
// withhold one thing: the object, its parameter array or the node. One Record belongs to the test
// and is passed by reference to the host and to the object, parameters and node inside it, so
// calls to any of them land in one list in the order they were made. Comparing that list with the
// expected one checks the order, the arguments and the point where a failure stops the work.
enum class Fail { Nothing, Object, Parameters, Node };

// The fakes keep references to it, so it must be declared before the host and outlive it.
struct Record {
    Fail fail = Fail::Nothing;
    std::vector<std::string> calls;
    // Copied from the call, as the line in the log gives only the time.
    Matrix3 nodeTransform;
};

class RecordingParams : public support::NullParams {
public:
    explicit RecordingParams(Record& record) : record_(record) {}
    void SetFloat(int index, TimeTick t, float value) override {
        // std::to_string writes a float with six decimals, so a size of 7.5 is expected as
        // "7.500000".
        record_.calls.push_back("SetFloat(" + std::to_string(index) + ", " + std::to_string(t) + ", " +
                                std::to_string(value) + ")");
    }
    void SetInt(int index, TimeTick t, int value) override {
        record_.calls.push_back("SetInt(" + std::to_string(index) + ", " + std::to_string(t) + ", " +
                                std::to_string(value) + ")");
    }

private:
    Record& record_;
};

class RecordingObject : public support::NullObject {
public:
    explicit RecordingObject(Record& record) : record_(record), params_(record) {}
    ParamArray* Parameters() override {
        record_.calls.push_back("Parameters");
        // The call is logged before the failure is decided, so the request that fails is still the
        // last line of the list.
        return record_.fail == Fail::Parameters ? nullptr : &params_;
    }

private:
    Record& record_;
    RecordingParams params_;
};

class RecordingNode : public support::NullNode {
public:
    explicit RecordingNode(Record& record) : record_(record) {}
    void SetNodeTransform(TimeTick t, const Matrix3& tm) override {
        record_.calls.push_back("SetNodeTransform(" + std::to_string(t) + ")");
        record_.nodeTransform = tm;
    }

private:
    Record& record_;
};

class RecordingHost : public support::NullInterface {
public:
    // The object and node are members, so the pointers handed out stay valid as long as the host
    // and are not the caller's to delete.
    explicit RecordingHost(Record& record) : record_(record), object_(record), node_(record) {}
    // The current time is not the marker's: it is set at time 0 whatever the host's time.
    TimeTick CurrentTime() override { return 160; }
    SceneObject* MakeObject(SuperClassCode code, ClassKey key) override {
        record_.calls.push_back("MakeObject(" + std::to_string(code) + ", " + std::to_string(key.a) + ", " +
                                std::to_string(key.b) + ")");
        return record_.fail == Fail::Object ? nullptr : &object_;
    }
    SceneNode* MakeObjectNode(SceneObject* object) override {
        // Comparing addresses shows that the node is made from the very object the host gave out.
        record_.calls.push_back(object == &object_ ? "MakeObjectNode(sphere)" : "MakeObjectNode(other)");
        return record_.fail == Fail::Node ? nullptr : &node_;
    }
    void RedrawEverything(int flags) override {
        record_.calls.push_back("RedrawEverything(" + std::to_string(flags) + ")");
    }
    // Logged so that a redraw by this route as well would break the expected sequence.
    void RedrawViewports(TimeTick, unsigned, Animatable*) override { record_.calls.push_back("RedrawViewports"); }

private:
    Record& record_;
    RecordingObject object_;
    RecordingNode node_;
};

TEST(CreateMarkerSphere, MakesASphereOfTheSizeAtTheSpotAtTimeZeroThenRedrawsOnce) {
    Record record;
    RecordingHost ip(record);
    ASSERT_TRUE(CreateMarkerSphere(&ip, 7.5f, {1, -2, 3}));
    const std::vector<std::string> expected = {
        "MakeObject(16, 17, 0)", "Parameters",          "SetFloat(0, 0, 7.500000)", "SetInt(1, 0, 4)",
        "MakeObjectNode(sphere)", "SetNodeTransform(0)", "RedrawEverything(1)",
    };
    EXPECT_TRUE(SameSequence("marker", expected, record.calls));

    const Matrix3& tm = record.nodeTransform;
    // Rows 0 to 2 are the plain axes, so the sphere is neither turned nor scaled; row 3 is the
    // spot. The tolerance is zero, so the values must come through exactly.
    ExpectNear(Point3(1, 0, 0), tm.Row(0), 0.0f, "row 0");
    ExpectNear(Point3(0, 1, 0), tm.Row(1), 0.0f, "row 1");
    ExpectNear(Point3(0, 0, 1), tm.Row(2), 0.0f, "row 2");
    ExpectNear(Point3(1, -2, 3), tm.Row(3), 0.0f, "row 3");
    // With the flag still set the matrix would claim to have no translation, which is untrue with
    // row 3 at (1, -2, 3).
    EXPECT_EQ(0u, tm.flags & MatrixIdentityTranslation) << "flags " << tm.flags;
}

TEST(CreateMarkerSphere, StopsAtWhateverTheHostFailsToGive) {
    struct Case {
        const char* name;
        Fail fail;
        std::vector<std::string> calls;
    };
    // Each list ends with the request that failed: without a node, for instance, there is no
    // SetNodeTransform and no redraw.
    const std::vector<Case> cases = {
        {"no object", Fail::Object, {"MakeObject(16, 17, 0)"}},
        {"no parameter array", Fail::Parameters, {"MakeObject(16, 17, 0)", "Parameters"}},
        {"no node", Fail::Node,
         {"MakeObject(16, 17, 0)", "Parameters", "SetFloat(0, 0, 5.000000)", "SetInt(1, 0, 4)",
          "MakeObjectNode(sphere)"}},
    };
    for (const Case& c : cases) {
        // A new record for each case, so no calls carry over from the one before.
        Record record;
        record.fail = c.fail;
        RecordingHost ip(record);
        EXPECT_FALSE(CreateMarkerSphere(&ip, 5.0f, {0, 0, 0})) << c.name;
        EXPECT_TRUE(SameSequence(c.name, c.calls, record.calls));
    }
}

}  // namespace
