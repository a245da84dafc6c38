#include "scene_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "angles.h"
#include "numbers.h"
#include "quoted_word.h"
#include "text.h"

namespace simhost {

namespace {

// The placement words of one line. hasRotation and hasTarget are never both true, as ReadPlacement
// refuses the second of the two; a word not given leaves the default of its part.
struct Placement {
    TransformParts parts;
    bool hasRotation = false;
    bool hasTarget = false;
    Point3 target;
};

// What one line says of a node, checked and ready to build: made afresh for
// each line, it holds no list but the mesh's points.
struct NodeDecl {
    ObjectKind kind = ObjectKind::Other;
    std::string_view name;
    struct Param {
        int index;
        float value;  // at time 0
        bool whole;
    };
    // The write in ReadNodeWords has no bounds test of its own: refusing a word given twice keeps
    // paramCount within the kind's option list, and box with its three is the longest.
    Param params[3];  // no kind takes more words than this
    int paramCount = 0;
    std::vector<Point3> points;
    SimObject* base = nullptr;  // derived: the object it wraps
    SimNode* parent = nullptr;  // a node made above; the placement is in its frame
    Placement placement;
};

// What the lines after the nodes' own decide, kept until the end.
struct SceneRest {
    TimeTick time = 0;
    std::vector<SimNode*> selection;
};

// With a target, the rotation comes from looking from the position to the target, and
// rotationDegrees is not used; the scale still counts.
Matrix3 PlacementTransform(const Placement& p) {
    if (!p.hasTarget) return ComposeTransform(p.parts);
    Matrix3 tm = ScaleMatrix(p.parts.scale) * LookAtTransform(p.parts.position, p.target);
    // Written last, so that the node lies exactly at `pos` whatever the product above made of the
    // translation.
    tm.SetTranslation(p.parts.position);
    return tm;
}

// The words of one line, read in order; each failing read leaves what it
// expected in `problem`. The words are views into the line: the reader
// lives as long as the text.
class LineReader {
public:
    // `words` is room for the words, kept from line to line.
    LineReader(std::string_view line, std::vector<std::string_view>& words) : words_(words) {
        // The vector is shared from line to line, so a new reader ends the use of the one before
        // it.
        words_.clear();
        // Without a '#', find gives npos and min picks the line's size. A '#' also ends the line
        // inside a word: "box a#b" reads as the two words box and a.
        const std::size_t end = std::min(line.find('#'), line.size());
        for (std::size_t i = 0; i < end;) {
            if (IsBlank(line[i])) {
                ++i;
                continue;
            }
            const std::size_t start = i;
            while (i < end && !IsBlank(line[i])) ++i;
            words_.push_back(line.substr(start, i - start));
        }
    }

    bool Empty() const { return words_.empty(); }
    bool AtEnd() const { return next_ >= words_.size(); }
    // Peek and Take need AtEnd to be false, and Previous needs a word already taken; none of them
    // tests it.
    std::string_view Peek() const { return words_[next_]; }
    std::string_view Take() { return words_[next_++]; }
    std::string_view Previous() const { return words_[next_ - 1]; }
    const std::string& Problem() const { return problem_; }

    bool Fail(const std::string& what) {
        problem_ = what;
        return false;
    }
    bool Expected(const std::string& what) {
        return Fail("expected " + what + ", found " + (AtEnd() ? "the end of the line" : Quoted(Peek())));
    }
    static std::string Quoted(std::string_view word) { return QuotedWord(word); }
    // Where a number is expected: one written as a number but too large says so.
    bool ExpectedNumber(const std::string& what) {
        float number = 0;
        if (!AtEnd() && ReadNumberWord(Peek(), number) == NumberWord::BeyondRange) return Fail(BeyondNumberText(Peek()));
        return Expected(what);
    }

    bool Number(float& value) {
        if (!AtEnd() && ReadNumber(Peek(), value)) {
            Take();
            return true;
        }
        return ExpectedNumber("a number after " + Quoted(Previous()));
    }
    bool Whole(long& value, long low, long high, const std::string& what) {
        long read = 0;
        if (!AtEnd() && ReadWhole(Peek(), read) && read >= low && read <= high) {
            value = read;
            Take();
            return true;
        }
        if (!AtEnd() && ReadWholeWord(Peek(), read) == NumberWord::BeyondRange) return Fail(BeyondWholeText(Peek()));
        return ExpectedNumber(what + " after " + Quoted(Previous()));
    }
    bool Triple(Point3& p) {
        const std::string_view after = Previous();
        for (int i = 0; i < 3; ++i) {
            if (AtEnd() || !ReadNumber(Peek(), p[i]))
                return ExpectedNumber(std::string(i == 0 ? "three numbers" : i == 1 ? "two more numbers" : "one more number") +
                                      " after " + Quoted(after));
            Take();
        }
        return true;
    }

private:
    std::vector<std::string_view>& words_;
    size_t next_ = 0;
    std::string problem_;
};

// The words a kind takes besides its placement.
struct Option {
    const char* word;
    // The index in the object's Params(). The option's place in its list is a separate thing:
    // ReadNodeWords takes the word's bit from that.
    int index;
    bool whole;
    // Applied to options that are not whole: a fov of 90 is stored as 90 * Radians(1), about
    // 1.571. Whole options are stored as read.
    float toHost;  // from the file's unit (degrees for fov) to the host's
};

// Made once: a hundred thousand lines must not each build the list again.
const std::vector<Option>& OptionsOf(ObjectKind kind) {
    static const std::vector<Option> box = {{"length", 0, false, 1}, {"width", 1, false, 1}, {"height", 2, false, 1}};
    static const std::vector<Option> sphere = {{"radius", 0, false, 1}, {"segments", 1, true, 1}};
    static const std::vector<Option> grid = {{"length", 0, false, 1}, {"width", 1, false, 1}};
    static const std::vector<Option> camera = {{"fov", 0, false, Radians(1)}};
    static const std::vector<Option> none;
    switch (kind) {
    case ObjectKind::Box: return box;
    case ObjectKind::Sphere: return sphere;
    case ObjectKind::Grid: return grid;
    case ObjectKind::Camera: return camera;
    // Mesh, derived and Other have no options here; the points of a mesh are handled by
    // ReadNodeWords itself.
    default: return none;
    }
}

// The list for the error message. A key line, with `node` false, is offered the placement words
// alone, as it can give neither options nor a parent.
std::string WordList(ObjectKind kind, bool node) {
    std::string list;
    if (node) {
        for (const Option& o : OptionsOf(kind)) list += std::string(o.word) + ", ";
        if (kind == ObjectKind::Mesh) list += "points, ";
    }
    return list + (node ? "pos, rot, scale, target or parent" : "pos, rot, scale or target");
}

// The placement words, each with a bit of its own for "given twice"; a
// kind's options take the bits below.
const char* const kPlacementWords[] = {"pos", "rot", "scale", "target"};
// Options take bits 0 to 2 by their place in the list, points bit 3, the placement words bits 4 to
// 7 in the order above, and parent bit 8. A fourth option for a kind would share the bit of
// points.
constexpr int kPlacementBit = 4, kPointsBit = 3, kParentBit = 8;

int PlacementWord(std::string_view word) {
    for (int i = 0; i < 4; ++i)
        if (word == kPlacementWords[i]) return i;
    return -1;
}

// One placement word and its numbers.
bool ReadPlacement(LineReader& line, Placement& p) {
    const std::string_view word = line.Take();
    if (word == "pos") return line.Triple(p.parts.position);
    if (word == "rot" || word == "target") {
        if (p.hasTarget || p.hasRotation) return line.Fail("'rot' and 'target' cannot both be given");
        if (word == "rot") {
            p.hasRotation = true;
            return line.Triple(p.parts.rotationDegrees);
        }
        p.hasTarget = true;
        return line.Triple(p.target);
    }
    // scale S, or scale X Y Z
    float s = 0, sy = 0, sz = 0;
    if (!line.Number(s)) return false;
    if (line.AtEnd() || !ReadNumber(line.Peek(), sy)) {
        p.parts.scale = {s, s, s};
        return true;
    }
    line.Take();
    if (line.AtEnd() || !ReadNumber(line.Peek(), sz)) return line.ExpectedNumber("one number or three after 'scale'");
    line.Take();
    p.parts.scale = {s, sy, sz};
    return true;
}

// What follows the name: the kind's options and the placement.
bool ReadNodeWords(LineReader& line, NodeDecl& decl, bool node, const Scene& scene) {
    // A key line gets the empty list of Other, so that "length" on it is refused like an unknown
    // word.
    const std::vector<Option>& options = node ? OptionsOf(decl.kind) : OptionsOf(ObjectKind::Other);
    unsigned seen = 0;
    while (!line.AtEnd()) {
        // Only peeked at, so that the message for an unknown word can quote it; each branch below
        // takes the word itself.
        const std::string_view word = line.Peek();
        int bit = -1;
        const Option* option = nullptr;
        for (std::size_t i = 0; i < options.size(); ++i)
            if (word == options[i].word) {
                option = &options[i];
                bit = int(i);
            }
        if (const int placement = PlacementWord(word); placement >= 0) bit = kPlacementBit + placement;
        if (node && word == "points" && decl.kind == ObjectKind::Mesh) bit = kPointsBit;
        if (node && word == "parent") bit = kParentBit;
        if (bit < 0) return line.Expected(std::string("one of ") + WordList(decl.kind, node));
        // For "pos 1 2 3 pos 4 5 6", bit 4 is set by the first pos and found set by the second.
        if (seen & (1u << bit)) return line.Fail(LineReader::Quoted(word) + " given twice");
        seen |= 1u << bit;

        if (option) {
            line.Take();
            NodeDecl::Param& param = decl.params[decl.paramCount++];
            param.index = option->index;
            param.whole = option->whole;
            if (option->whole) {
                long value = 0;
                if (!line.Whole(value, 3, 1000, "a whole number from 3 to 1000")) return false;
                // The range 3 to 1000 fits a float exactly, so the cast back to int in ReadNode
                // loses nothing.
                param.value = float(value);
            } else {
                float value = 0;
                if (!line.Number(value)) return false;
                param.value = value * option->toHost;
            }
        } else if (bit == kParentBit) {
            line.Take();
            // The node of this line is not made yet, so it cannot be named as its own parent, and
            // the parents form no loop.
            if (line.AtEnd() || !(decl.parent = scene.Find(line.Peek())))
                return line.Expected("a node defined above after 'parent'");
            line.Take();
        } else if (bit == kPointsBit) {
            line.Take();
            Point3 p;
            int axis = 0;
            // Takes numbers until a word that is none, which is left for the outer loop. Six
            // numbers and then 'pos' give two points; five leave axis at 2, which is the error
            // below.
            while (!line.AtEnd() && ReadNumber(line.Peek(), p[axis])) {
                line.Take();
                if (++axis == 3) {
                    decl.points.push_back(p);
                    axis = 0;
                }
            }
            // None at all is a mesh without points, as an emptied mesh is.
            if (axis != 0)
                return line.Expected("points as groups of three numbers after 'points'");
        } else if (!ReadPlacement(line, decl.placement)) {
            return false;
        }
    }
    // The word itself is required, even when no numbers follow it, so that an empty mesh is
    // written on purpose.
    if (node && decl.kind == ObjectKind::Mesh && !(seen & (1u << kPointsBit)))
        return line.Expected("'points' after the name");
    return true;
}

// The default case serves derived, whose base ReadNode has set before; the keyword table in
// ReadStatement yields no other kind that would reach it.
SimObject* MakeObjectOf(const NodeDecl& decl, Scene& scene) {
    switch (decl.kind) {
    case ObjectKind::Box: return scene.MakeObject(GeometrySuperClass, BoxClassKey);
    case ObjectKind::Sphere: return scene.MakeObject(GeometrySuperClass, SphereClassKey);
    case ObjectKind::Grid: return scene.MakeObject(HelperSuperClass, GridHelperClassKey);
    case ObjectKind::Mesh: return scene.MakeObject(GeometrySuperClass, MeshClassKey);
    case ObjectKind::Camera: return scene.MakeObject(CameraSuperClass, CameraClassKey);
    default: return scene.MakeDerived(decl.base);
    }
}

// A node line, read whole and then made in `scene`, which holds the nodes
// of the lines above.
bool ReadNode(LineReader& line, ObjectKind kind, Scene& scene) {
    // ReadStatement has taken the keyword already, so it is the previous word here.
    const std::string_view keyword = line.Previous();
    if (line.AtEnd()) return line.Expected("a name after " + LineReader::Quoted(keyword));
    NodeDecl decl;
    decl.kind = kind;
    decl.name = line.Take();
    const std::string name(decl.name);
    // Fail and not Expected, since the name has been taken and Expected would quote the word after
    // it.
    if (scene.Find(name)) return line.Fail("a node named " + LineReader::Quoted(decl.name) + " is already defined");

    if (kind == ObjectKind::Derived) {
        if (line.AtEnd() || line.Peek() != "of") return line.Expected("'of' after the name");
        line.Take();
        const SimNode* base = line.AtEnd() ? nullptr : scene.Find(line.Peek());
        if (!base) return line.Expected("a node defined above after 'of'");
        decl.base = base->Object();
        line.Take();
    }
    // The whole line is read before anything is made, so the steps below work on complete values
    // and have no failure to undo.
    if (!ReadNodeWords(line, decl, true, scene)) return false;

    SimObject* object = MakeObjectOf(decl, scene);
    for (int i = 0; i < decl.paramCount; ++i) {
        const NodeDecl::Param& p = decl.params[i];
        if (p.whole) object->Params().PutInt(p.index, 0, int(p.value));
        else object->Params().Put(p.index, 0, p.value);
    }
    if (decl.kind == ObjectKind::Mesh) object->MeshPoints() = std::move(decl.points);
    SimNode* made = scene.MakeNode(object, name);
    // The parent is set first and the placement last, so the key at time 0 ends up as the line
    // gives it, in the parent's frame. A line without placement words still sets that key, from
    // the defaults.
    if (decl.parent) made->SetParent(decl.parent);
    made->Transform().Set(0, PlacementTransform(decl.placement));
    return true;
}

// Needs a line with at least one word, which LoadSceneText sees to by skipping empty ones. Node
// and key lines change `scene` at once; time and select change only `rest`.
bool ReadStatement(LineReader& line, Scene& scene, SceneRest& rest) {
    struct Keyword {
        const char* word;
        ObjectKind kind;
    };
    static const Keyword kinds[] = {{"box", ObjectKind::Box},       {"sphere", ObjectKind::Sphere},
                                    {"grid", ObjectKind::Grid},     {"mesh", ObjectKind::Mesh},
                                    {"camera", ObjectKind::Camera}, {"derived", ObjectKind::Derived}};
    const std::string_view word = line.Peek();
    for (const Keyword& k : kinds)
        if (word == k.word) {
            line.Take();
            return ReadNode(line, k.kind, scene);
        }

    if (word == "key") {
        line.Take();
        SimNode* node = line.AtEnd() ? nullptr : scene.Find(line.Peek());
        if (!node) return line.Expected("a node defined above after 'key'");
        line.Take();
        if (line.AtEnd() || line.Peek() != "at") return line.Expected("'at' after the name");
        line.Take();
        long t = 0;
        // The limits are tested while the number is still a long, before the cast to TimeTick
        // below.
        if (!line.Whole(t, INT32_MIN, INT32_MAX, "a whole number")) return false;
        NodeDecl key;
        key.kind = node->Object() ? node->Object()->Kind() : ObjectKind::Other;
        if (!ReadNodeWords(line, key, false, scene)) return false;
        // A key is a whole transform: a placement word left out takes its default, not the value
        // of the node's other keys. "key a at 10 rot 0 0 90" therefore also sets the position and
        // scale at 10.
        node->Transform().Set(TimeTick(t), PlacementTransform(key.placement));
        return true;
    }
    if (word == "time") {
        line.Take();
        long t = 0;
        if (!line.Whole(t, INT32_MIN, INT32_MAX, "a whole number")) return false;
        // The node and key lines read on to their end in ReadNodeWords; this statement has to
        // refuse extra words itself.
        if (!line.AtEnd()) return line.Expected("the end of the line");
        rest.time = TimeTick(t);
        return true;
    }
    if (word == "select") {
        line.Take();
        // A later select line replaces an earlier one, and "select" alone selects nothing.
        rest.selection.clear();
        while (!line.AtEnd()) {
            SimNode* node = scene.Find(line.Peek());
            if (!node) return line.Expected("a node defined above");
            rest.selection.push_back(node);
            line.Take();
        }
        return true;
    }
    return line.Expected("box, sphere, grid, mesh, camera, derived, key, time or select");
}


// The node whose world transform, at a time its keys or its ancestors'
// keys name, is out of a float's range, or is a matrix no transform's parts
// can be read from; none when every node stands somewhere. A node is
// checked at its parent's times and its own; only a parent keeps its times
// for the nodes under it, and a chain that adds none shares them.
const SimNode* FirstOutOfRange(const Scene& scene) {
    using Times = std::shared_ptr<const std::vector<TimeTick>>;
    std::unordered_map<const SimNode*, Times> parents;
    std::vector<TimeTick> own;
    for (const auto& held : scene.Nodes()) {
        const SimNode& node = *held;
        own.clear();
        node.Transform().AppendTimes(own);
        // Parents come on lines above their children.
        const auto above = node.Parent() ? parents.find(node.Parent()) : parents.end();
        const std::vector<TimeTick>* times = &own;
        Times mine;
        if (above != parents.end()) {
            if (std::includes(above->second->begin(), above->second->end(), own.begin(), own.end())) {
                mine = above->second;
            } else {
                auto all = std::make_shared<std::vector<TimeTick>>();
                std::set_union(above->second->begin(), above->second->end(), own.begin(), own.end(),
                               std::back_inserter(*all));
                mine = std::move(all);
            }
            times = mine.get();
        }
        for (TimeTick t : *times)
            if (!IsHeldTransform(node.TransformAt(t))) return &node;
        if (node.HasChildren()) parents.emplace(&node, mine ? mine : std::make_shared<std::vector<TimeTick>>(own));
    }
    return nullptr;
}

}  // namespace

// The word the file uses for a parameter, found by its index and not by its place in the list. An
// index without a word gives text such as "parameter 4".
std::string ParameterWord(ObjectKind kind, int index) {
    for (const Option& o : OptionsOf(kind))
        if (o.index == index) return o.word;
    return "parameter " + std::to_string(index);
}

// On failure `error` holds one message, for the first line that failed or the first node out of
// range; on success it is emptied.
bool LoadSceneText(const std::string& text, const std::string& name, Scene& scene, std::string& error) {
    // Made aside, so that a line that cannot be read leaves `scene` as it was.
    Scene built(scene.Log());
    // About a statement a line: room for the nodes made once.
    built.Reserve(std::size_t(std::count(text.begin(), text.end(), '\n')) + 1);
    SceneRest rest;
    std::vector<std::string_view> words;
    words.reserve(32);
    const std::string_view all(text);
    int number = 0;
    std::vector<int> lines;  // each node's, in the order they are made
    for (std::size_t start = TextStart(text); start < all.size();) {
        std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        std::string_view line = all.substr(start, end - start);
        // Goes past the size after the last line, which ends the loop whether or not the text ends
        // in a line break.
        start = end + 1;
        // Counted before blank and comment lines are skipped, so that the number in a message is
        // the line's number in the text.
        ++number;
        // Text with CRLF line ends would otherwise keep the '\r' at the end of the line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        LineReader reader(line, words);
        if (reader.Empty()) continue;
        if (!ReadStatement(reader, built, rest)) {
            error = EscapeControls(name + ":" + std::to_string(number) + ": " + reader.Problem());
            return false;
        }
        if (built.Nodes().size() > lines.size()) lines.push_back(number);
    }
    if (const SimNode* lost = FirstOutOfRange(built)) {
        // The position in Nodes() is also the position in `lines`, so the message can name the
        // line that made the node, even when a later key put it out of range.
        const std::size_t i = std::size_t(std::find_if(built.Nodes().begin(), built.Nodes().end(),
                                                       [lost](const auto& n) { return n.get() == lost; }) -
                                          built.Nodes().begin());
        error = EscapeControls(name + ":" + std::to_string(lines[i]) + ": '" + lost->Name() +
                               "' under its parents comes to a world transform out of range");
        return false;
    }
    // Selection and time go into `built` before Adopt, which takes them over along with the nodes.
    // Select drops the repeats that a select line may hold.
    built.Select(rest.selection);
    built.SetTime(rest.time);
    scene.Adopt(std::move(built));
    error.clear();
    return true;
}

bool LoadSceneFile(const std::string& path, Scene& scene, std::string& error) {
    std::string text;
    std::string why;
    if (!ReadWholeFile(path, text, why)) {
        error = ShownText(path) + ": " + (why.empty() ? "cannot be read" : why);
        return false;
    }
    return LoadSceneText(text, path, scene, error);
}

}  // namespace simhost
