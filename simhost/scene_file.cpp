/*
 * Reads a scene description, one statement a line, into a live scene, and writes nodes back out as
 * lines of text for reports. Loading has two stages: LineReader splits a line into words and the
 * Read functions check them into a ParsedScene, then Build makes the objects and nodes. The scene
 * is first touched in Build, after the last line has passed, so a faulty text leaves it as it was.
 * Declarations refer to each other by index, and just to earlier ones, which lets Build work in a
 * single pass. Describing goes the other way: FactsOf gathers a node's values at a time, and
 * DescribeNode words them, with OptionsOf naming the parameters for both directions.
 */
#include "simhost/scene_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "simhost/angles.h"
#include "simhost/numbers.h"

namespace simhost {

namespace {

// At most one of hasRotation and hasTarget is set; ReadPlacement refuses the second. With a
// target, the orientation comes from looking at it and the rotation in parts goes unused.
struct Placement {
    TransformParts parts;
    bool hasRotation = false;
    bool hasTarget = false;
    Point3 target;
};

// One node as the file describes it, checked and ready to build.
struct NodeDecl {
    ObjectKind kind = ObjectKind::Other;
    std::string name;
    std::vector<std::pair<int, float>> params;  // index, value at time 0
    // Indexes of those params that Build must store with PutInt; their values travel as floats in
    // params.
    std::vector<int> wholeParams;
    std::vector<Point3> points;
    // An index into ParsedScene::nodes, like parent, and smaller than this node's own, because a
    // name is found only once its line has been read. Neither chain can therefore form a loop.
    int base = -1;  // derived: the declared node whose object it wraps
    int parent = -1;  // a node declared above; its placement is in that node's frame
    Placement placement;
    // Further placements by time; the one above is set at time 0.
    std::vector<std::pair<TimeTick, Placement>> keys;
};

// Nodes are appended and never removed or reordered, so the indexes held in the table, the
// selection and the declarations stay valid.
struct ParsedScene {
    std::vector<NodeDecl> nodes;
    std::unordered_map<std::string, int> byFoldedName;  // FoldNodeName of each name: its declaration
    TimeTick time = 0;
    std::vector<int> selection;
};

Matrix3 PlacementTransform(const Placement& p) {
    if (!p.hasTarget) return ComposeTransform(p.parts);
    // Scale stands on the left, so it acts along the node's own axes before the look-at turns
    // them.
    Matrix3 tm = ScaleMatrix(p.parts.scale) * LookAtTransform(p.parts.position, p.target);
    tm.SetTranslation(p.parts.position);
    return tm;
}

// The words of one line, read in order; each failing read leaves what it
// expected in `problem`.
class LineReader {
public:
    explicit LineReader(const std::string& line) {
        words_.reserve(24);  // a statement's words, without growing on the way
        // Without a '#', find gives npos and min brings it back to the line's size. A '#' ends the
        // line even inside a word: "box#1" reads as "box". A line of nothing but blanks or a
        // remark leaves no words.
        const std::size_t end = std::min(line.find('#'), line.size());
        for (std::size_t i = 0; i < end;) {
            if (IsBlank(line[i])) {
                ++i;
                continue;
            }
            const std::size_t start = i;
            while (i < end && !IsBlank(line[i])) ++i;
            words_.emplace_back(line, start, i - start);
        }
    }

    bool Empty() const { return words_.empty(); }
    bool AtEnd() const { return next_ >= words_.size(); }
    // Needs a word left, so callers test AtEnd first. Previous likewise needs a word already
    // taken. The references stay good as long as the reader, whose words do not change after
    // construction.
    const std::string& Peek() const { return words_[next_]; }
    const std::string& Take() { return words_[next_++]; }
    const std::string& Previous() const { return words_[next_ - 1]; }
    const std::string& Problem() const { return problem_; }

    // Returns false so that a caller can record the problem and give up in one return statement.
    bool Fail(const std::string& what) {
        problem_ = what;
        return false;
    }
    // Quotes the next unread word, so a reader must leave a word it rejects untaken; otherwise the
    // message would name the one after it.
    bool Expected(const std::string& what) {
        return Fail("expected " + what + ", found " + (AtEnd() ? "the end of the line" : "'" + Peek() + "'"));
    }

    bool Number(float& value) {
        const std::string after = Previous();
        if (!AtEnd() && ReadNumber(Peek(), value)) {
            Take();
            return true;
        }
        return Expected("a number after '" + after + "'");
    }
    // Both bounds are included. On failure the word stays unread for the message, but value may
    // already hold the number refused.
    bool Whole(long& value, long low, long high, const std::string& what) {
        const std::string after = Previous();
        if (!AtEnd() && IsDecimalWhole(Peek())) {
            // strtol clamps a number too large for long to its limit, which where long has 32 bits
            // would pass as INT32_MAX; errno tells the two apart. It must be zeroed first, as
            // strtol does not clear it.
            errno = 0;
            char* end = nullptr;
            value = std::strtol(Peek().c_str(), &end, 10);
            if (end != Peek().c_str() && *end == '\0' && errno == 0 && value >= low && value <= high) {
                Take();
                return true;
            }
        }
        return Expected(what + " after '" + after + "'");
    }
    bool Triple(Point3& p) {
        // Copied before the loop, since Previous moves on with each number taken. The message then
        // still names the keyword: "pos 1 x" gives "expected two more numbers after 'pos', found
        // 'x'".
        const std::string after = Previous();
        for (int i = 0; i < 3; ++i) {
            if (AtEnd() || !ReadNumber(Peek(), p[i]))
                return Expected(std::string(i == 0 ? "three numbers" : i == 1 ? "two more numbers" : "one more number") +
                                " after '" + after + "'");
            Take();
        }
        return true;
    }

private:
    std::vector<std::string> words_;
    size_t next_ = 0;
    std::string problem_;
};

// The words a kind takes besides its placement.
struct Option {
    // The index is the object's parameter slot. Reading goes from word to index and ParameterName
    // from index to word, so a change to a table alters both the format and the reports.
    const char* word;
    int index;
    bool whole;
    float toHost;  // from the file's unit (degrees for fov) to the host's
};

// Made once: a hundred thousand lines must not each build the list again.
const std::vector<Option>& OptionsOf(ObjectKind kind) {
    static const std::vector<Option> box = {{"length", 0, false, 1}, {"width", 1, false, 1}, {"height", 2, false, 1}};
    static const std::vector<Option> sphere = {{"radius", 0, false, 1}, {"segments", 1, true, 1}};
    static const std::vector<Option> grid = {{"length", 0, false, 1}, {"width", 1, false, 1}};
    // A fov of 45 in the file is stored as about 0.785 radians; ParametersText turns it back.
    static const std::vector<Option> camera = {{"fov", 0, false, Radians(1)}};
    static const std::vector<Option> none;
    switch (kind) {
    case ObjectKind::Box: return box;
    case ObjectKind::Sphere: return sphere;
    case ObjectKind::Grid: return grid;
    case ObjectKind::Camera: return camera;
    default: return none;
    }
}

// With node false the list is for a key line, which takes neither options nor a parent. It must
// match what ReadNodeWords accepts, as it is shown when a word is refused.
std::string WordList(ObjectKind kind, bool node) {
    std::string list;
    if (node) {
        for (const Option& o : OptionsOf(kind)) list += std::string(o.word) + ", ";
        if (kind == ObjectKind::Mesh) list += "points, ";
    }
    return list + (node ? "pos, rot, scale, target or parent" : "pos, rot, scale or target");
}

bool IsPlacementWord(const std::string& word) {
    return word == "pos" || word == "rot" || word == "scale" || word == "target";
}

int FindDecl(const ParsedScene& parsed, const std::string& name);

// One placement word and its numbers.
bool ReadPlacement(LineReader& line, Placement& p) {
    const std::string word = line.Take();
    if (word == "pos") return line.Triple(p.parts.position);
    if (word == "rot" || word == "target") {
        // The same word twice has already been refused by SeenBefore, so this catches the mix of
        // the two.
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
    // A second number decides the form. "scale 2 pos 1 2 3" stops at 'pos' and becomes (2, 2, 2),
    // with 'pos' left for the caller; "scale 2 3" is an error, as a third number must then follow.
    if (line.AtEnd() || !ReadNumber(line.Peek(), sy)) {
        p.parts.scale = {s, s, s};
        return true;
    }
    line.Take();
    if (line.AtEnd() || !ReadNumber(line.Peek(), sz)) return line.Expected("one number or three after 'scale'");
    line.Take();
    p.parts.scale = {s, sy, sz};
    return true;
}

// Also records the word when it is new, so it must be called once for each word read.
bool SeenBefore(std::vector<std::string>& seen, const std::string& word) {
    for (const std::string& s : seen)
        if (s == word) return true;
    seen.push_back(word);
    return false;
}

// A node declared on an earlier line, by the scene's rule for names.
int FindDecl(const ParsedScene& parsed, const std::string& name) {
    // Folding makes names that the scene counts as equal meet in one entry. -1 means no such node
    // so far.
    auto it = parsed.byFoldedName.find(FoldNodeName(name));
    return it == parsed.byFoldedName.end() ? -1 : it->second;
}

// What follows the name: the kind's options and the placement.
bool ReadNodeWords(LineReader& line, NodeDecl& decl, bool node, const ParsedScene& parsed) {
    // Serves both node lines and key lines; node is false for a key, which takes placement words
    // alone. Words may come in any order, each at most once.
    const std::vector<Option>& options = OptionsOf(decl.kind);
    std::vector<std::string> seen;
    seen.reserve(8);
    while (!line.AtEnd()) {
        // Looked at without being taken, so that an unknown word can still be quoted in the
        // message.
        const std::string word = line.Peek();
        const bool mine = IsPlacementWord(word) || (node && word == "parent") ||
                          (node && word == "points" && decl.kind == ObjectKind::Mesh);
        const Option* option = nullptr;
        if (node)
            for (const Option& o : options)
                if (word == o.word) option = &o;
        if (!mine && !option)
            return line.Expected(std::string("one of ") + WordList(decl.kind, node));
        if (SeenBefore(seen, word)) return line.Fail("'" + word + "' given twice");

        if (option) {
            line.Take();
            if (option->whole) {
                long value = 0;
                if (!line.Whole(value, 3, 1000, "a whole number from 3 to 1000")) return false;
                // Whole numbers up to 1000 are exact in a float, so Build's cast back to int loses
                // nothing.
                decl.params.push_back({option->index, float(value)});
                decl.wholeParams.push_back(option->index);
            } else {
                float value = 0;
                if (!line.Number(value)) return false;
                decl.params.push_back({option->index, value * option->toHost});
            }
        } else if (word == "parent") {
            line.Take();
            // The node being read is not in the table yet, so it cannot be its own parent.
            if (line.AtEnd() || (decl.parent = FindDecl(parsed, line.Peek())) < 0)
                return line.Expected("a node defined above after 'parent'");
            line.Take();
        } else if (word == "points") {
            line.Take();
            float value = 0;
            std::vector<float> numbers;
            // Takes numbers up to the first word that is none, so other words may follow. Six
            // numbers make two points; seven leave one over and are refused.
            while (!line.AtEnd() && ReadNumber(line.Peek(), value)) {
                numbers.push_back(value);
                line.Take();
            }
            // None at all is a mesh without points, as an emptied mesh is.
            if (numbers.size() % 3 != 0)
                return line.Expected("points as groups of three numbers after 'points'");
            for (size_t i = 0; i < numbers.size(); i += 3)
                decl.points.push_back({numbers[i], numbers[i + 1], numbers[i + 2]});
        } else if (!ReadPlacement(line, decl.placement)) {
            return false;
        }
    }
    // An empty mesh must be asked for: 'points' without numbers is accepted, but leaving the word
    // out is an error.
    if (node && decl.kind == ObjectKind::Mesh && std::find(seen.begin(), seen.end(), "points") == seen.end())
        return line.Expected("'points' after the name");
    return true;
}

bool ReadNode(LineReader& line, ObjectKind kind, ParsedScene& parsed) {
    // The caller has just taken the keyword, so Previous is that word. The next word is the name
    // whatever it says: "box length 5" names the node 'length' and then stops at '5'.
    const std::string keyword = line.Previous();
    if (line.AtEnd()) return line.Expected("a name after '" + keyword + "'");
    NodeDecl decl;
    decl.params.reserve(3);
    decl.kind = kind;
    decl.name = line.Take();
    if (FindDecl(parsed, decl.name) >= 0) return line.Fail("a node named '" + decl.name + "' is already defined");

    if (kind == ObjectKind::Derived) {
        if (line.AtEnd() || line.Peek() != "of") return line.Expected("'of' after the name");
        line.Take();
        if (line.AtEnd() || (decl.base = FindDecl(parsed, line.Peek())) < 0)
            return line.Expected("a node defined above after 'of'");
        line.Take();
    }
    if (!ReadNodeWords(line, decl, true, parsed)) return false;
    // Registered once its whole line has been read, so the line cannot refer to itself. The size
    // before push_back is the index the node is about to get, and the name is used before decl is
    // moved from.
    parsed.byFoldedName.emplace(FoldNodeName(decl.name), int(parsed.nodes.size()));
    parsed.nodes.push_back(std::move(decl));
    return true;
}

// The line must hold at least one word, which LoadSceneText sees to by skipping empty ones.
// Keywords match exactly, case included.
bool ReadStatement(LineReader& line, ParsedScene& parsed) {
    struct Keyword {
        const char* word;
        ObjectKind kind;
    };
    static const Keyword kinds[] = {{"box", ObjectKind::Box},       {"sphere", ObjectKind::Sphere},
                                    {"grid", ObjectKind::Grid},     {"mesh", ObjectKind::Mesh},
                                    {"camera", ObjectKind::Camera}, {"derived", ObjectKind::Derived}};
    const std::string word = line.Peek();
    for (const Keyword& k : kinds)
        if (word == k.word) {
            line.Take();
            return ReadNode(line, k.kind, parsed);
        }

    if (word == "key") {
        line.Take();
        int node = -1;
        if (line.AtEnd() || (node = FindDecl(parsed, line.Peek())) < 0)
            return line.Expected("a node defined above after 'key'");
        line.Take();
        if (line.AtEnd() || line.Peek() != "at") return line.Expected("'at' after the name");
        line.Take();
        long t = 0;
        if (!line.Whole(t, INT32_MIN, INT32_MAX, "a whole number")) return false;
        // A fresh declaration used just to collect a placement. A key does not inherit from the
        // node's own line: a word left out takes its default there, even if the node's line gave
        // one.
        NodeDecl key;
        key.kind = parsed.nodes[node].kind;
        if (!ReadNodeWords(line, key, false, parsed)) return false;
        parsed.nodes[node].keys.push_back({TimeTick(t), key.placement});
        return true;
    }
    if (word == "time") {
        line.Take();
        long t = 0;
        if (!line.Whole(t, INT32_MIN, INT32_MAX, "a whole number")) return false;
        if (!line.AtEnd()) return line.Expected("the end of the line");
        // A later 'time' line replaces an earlier one.
        parsed.time = TimeTick(t);
        return true;
    }
    if (word == "select") {
        line.Take();
        std::vector<int> selection;
        while (!line.AtEnd()) {
            const int node = FindDecl(parsed, line.Peek());
            if (node < 0) return line.Expected("a node defined above");
            selection.push_back(node);
            line.Take();
        }
        // Replaces the selection of an earlier 'select' line. The word alone, with no names,
        // selects nothing.
        parsed.selection = selection;
        return true;
    }
    return line.Expected("box, sphere, grid, mesh, camera, derived, key, time or select");
}

// Has no way to fail, so it must be given declarations that were already checked. The local nodes
// run parallel to parsed.nodes, which is what turns a declared index into a SimNode.
void Build(const ParsedScene& parsed, Scene& scene) {
    scene.Clear();
    scene.Reserve(parsed.nodes.size());
    std::vector<SimNode*> nodes;
    for (const NodeDecl& decl : parsed.nodes) {
        SimObject* object = nullptr;
        switch (decl.kind) {
        case ObjectKind::Box: object = scene.MakeObject(GeometrySuperClass, BoxClassKey); break;
        case ObjectKind::Sphere: object = scene.MakeObject(GeometrySuperClass, SphereClassKey); break;
        case ObjectKind::Grid: object = scene.MakeObject(HelperSuperClass, GridHelperClassKey); break;
        case ObjectKind::Mesh: object = scene.MakeObject(GeometrySuperClass, MeshClassKey); break;
        case ObjectKind::Camera: object = scene.MakeObject(CameraSuperClass, CameraClassKey); break;
        // Reached for derived nodes, whose base ReadNode has made sure of. The base was declared
        // earlier, so its node already exists.
        default: object = scene.MakeDerived(nodes[size_t(decl.base)]->Object()); break;
        }
        for (const auto& [index, value] : decl.params) {
            bool whole = false;
            for (int w : decl.wholeParams) whole = whole || w == index;
            if (whole) object->Params().PutInt(index, 0, int(value));
            else object->Params().Put(index, 0, value);
        }
        object->MeshPoints() = decl.points;
        SimNode* node = scene.MakeNode(object, decl.name);
        if (decl.parent >= 0) node->SetParent(nodes[size_t(decl.parent)]);
        node->Transform().Set(0, PlacementTransform(decl.placement));
        for (const auto& [t, placement] : decl.keys) node->Transform().Set(t, PlacementTransform(placement));
        nodes.push_back(node);
    }
    std::vector<SimNode*> selection;
    // Resolved after the loop, when each selected index has its node.
    for (int i : parsed.selection) selection.push_back(nodes[size_t(i)]);
    scene.Select(selection);
    scene.SetTime(parsed.time);
}

std::string ParameterName(ObjectKind kind, int index) {
    for (const Option& o : OptionsOf(kind))
        if (o.index == index) return o.word;
    // For slots without a word in the table, for example "parameter 3".
    return "parameter " + std::to_string(index);
}

}  // namespace

// On failure the scene keeps its contents, and error reads "name:line: problem" for the first bad
// line. On success the old contents are replaced, and error is emptied. A text without statements
// succeeds and gives an empty scene.
bool LoadSceneText(const std::string& text, const std::string& name, Scene& scene, std::string& error) {
    ParsedScene parsed;
    // About a statement a line: the names' table made once at its size.
    const std::size_t lines = std::size_t(std::count(text.begin(), text.end(), '\n')) + 1;
    parsed.byFoldedName.reserve(lines);
    parsed.nodes.reserve(lines);
    int number = 0;
    std::string line;
    // The last line needs no newline at its end, and a closing newline does not start another
    // line.
    for (std::size_t start = TextStart(text); start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        line.assign(text, start, end - start);
        start = end + 1;
        // Counted before empty lines are skipped, so the number matches what an editor shows.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        LineReader reader(line);
        if (reader.Empty()) continue;
        if (!ReadStatement(reader, parsed)) {
            // The problem may quote words from the text; escaping keeps a control character in
            // them visible and the message on one line.
            error = EscapeControls(name + ":" + std::to_string(number) + ": " + reader.Problem());
            return false;
        }
    }
    Build(parsed, scene);
    error.clear();
    return true;
}

// Opened as binary so that the bytes arrive unchanged, line ends included. An empty file is a
// success with an empty text; when the file cannot be opened, text keeps its old value.
bool ReadWholeFile(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream content;
    content << file.rdbuf();
    text = content.str();
    return true;
}

// The range from tab to carriage return also covers newline, vertical tab and form feed. It does
// not depend on the locale, as isspace does.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Skips a UTF-8 byte order mark, which would otherwise stick to the first keyword. A text shorter
// than three bytes simply does not match.
std::size_t TextStart(const std::string& text) { return text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0; }

std::string EscapeControls(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test for being
        // below 0x20. As unsigned they go through unchanged, so UTF-8 text stays readable.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (byte < 0x20 || byte == 0x7f) {
            const char* const hex = "0123456789abcdef";
            // High half first, then low: byte 0x1b becomes \x1b.
            shown += {'\\', 'x', hex[byte >> 4], hex[byte & 15]};
        } else {
            shown += c;
        }
    }
    return shown;
}

// The path doubles as the name in error messages. A file that cannot be opened leaves the scene
// alone.
bool LoadSceneFile(const std::string& path, Scene& scene, std::string& error) {
    std::string text;
    if (!ReadWholeFile(path, text)) {
        error = EscapeControls(path) + ": cannot be read";
        return false;
    }
    return LoadSceneText(text, path, scene, error);
}

// Appends to parameters and keys without clearing them, so one vector can collect many nodes; the
// caller must remember where each node's values begin. A null keys means the times are not wanted.
NodeFacts FactsOf(const SimNode& node, TimeTick t, std::vector<ParameterValue>& parameters,
                  std::vector<TimeTick>* keys) {
    NodeFacts facts;
    // One walk over the keys gives their times and the transform at t (as
    // Keyed::Get: the key at t, else the latest before, else the first).
    const Keyed<Matrix3>& transform = node.Transform();
    if (transform.Single()) {
        facts.transform = transform.Only();
        if (keys) keys->push_back(transform.OnlyTime());
    } else {
        const Matrix3* at = nullptr;
        for (const auto& [time, tm] : transform.Keys()) {
            if (keys) keys->push_back(time);
            // Relies on keys in rising time. With keys at 0, 10 and 20 and t = 15, the pointer
            // moves to 10 and stays; with t = -5 it keeps the first. The early stop below is
            // skipped when the times are wanted, as the walk must then reach the end.
            if (!at || time <= t) at = &tm;
            if (time > t && !keys) break;
        }
        if (at) facts.transform = *at;
        else facts.transform.IdentityMatrix();
    }
    // The keys are in the parent's frame; reports speak of the world.
    if (node.Parent()) facts.transform = node.TransformAt(t);
    const SimObject* object = node.Object();
    // Without an object there are no kinds or parameters to tell; the transform and key times are
    // already filled in.
    if (!object) return facts;
    facts.hasObject = true;
    facts.kind = object->Kind();
    const SimObject* shown = object;
    if (object->Kind() == ObjectKind::Derived && object->Base()) {
        // A derived object is reported with the parameters of the object at the bottom of its
        // chain: kind stays Derived, while shownKind names the object the values belong to.
        shown = object->Innermost();
        facts.derivedOf = true;
    }
    facts.parent = node.Parent();
    facts.shownKind = shown->Kind();
    for (const SimParams::Slot& slot : shown->Params().Slots())
        parameters.push_back({slot.index, slot.single ? slot.value : slot.keys->Get(t), slot.whole});
    if (shown->Kind() == ObjectKind::Mesh) facts.meshPoints = shown->MeshPoints().size();
    return facts;
}

// Takes a pointer and a count, so it can word one node's stretch of a shared vector. The indexes
// are looked up under shownKind, the kind the values were read from. The result is empty when
// there is nothing to tell.
std::string ParametersText(const NodeFacts& facts, const ParameterValue* parameters, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        const ParameterValue& p = parameters[i];
        text += text.empty() ? "" : ", ";
        text += ParameterName(facts.shownKind, p.index) + " ";
        if (p.whole) {
            text += std::to_string(std::lround(p.value));
        } else {
            // Camera slot 0 is held in radians and shown in degrees, as the file writes it:
            // 0.7853982 appears as 45.
            const float factor = facts.shownKind == ObjectKind::Camera && p.index == 0 ? DegreesPerRadian : 1.0f;
            text += FormatFloat(p.value * factor);
        }
    }
    if (facts.shownKind == ObjectKind::Mesh) text += (text.empty() ? "" : ", ") + std::to_string(facts.meshPoints) + " points";
    return text;
}

std::string DescribeNode(const std::string& name, const NodeFacts& facts, const ParameterValue* parameters,
                         std::size_t count) {
    // Position, rotation and scale are taken apart from the world transform, so for a child they
    // differ from the numbers on its line in the file.
    const TransformParts parts = DecomposeTransform(facts.transform);
    std::string text = name + ": ";
    if (!facts.hasObject) return text + "no object, pos " + FormatPoint(parts.position);

    text += SimObject::KindName(facts.kind);
    if (facts.derivedOf) text += std::string(" of ") + SimObject::KindName(facts.shownKind);
    if (facts.parent) text += " (child of " + facts.parent->Name() + ")";
    text += ", pos " + FormatPoint(parts.position) + ", rot " + FormatPoint(parts.rotationDegrees) + ", scale " +
            FormatPoint(parts.scale);
    const std::string rest = ParametersText(facts, parameters, count);
    // The comma is added only with something after it, so a node without parameters ends at its
    // scale.
    return rest.empty() ? text : text + ", " + rest;
}

std::string DescribeNode(const SimNode& node, TimeTick t) {
    std::vector<ParameterValue> parameters;
    const NodeFacts facts = FactsOf(node, t, parameters);
    return DescribeNode(node.Name(), facts, parameters.data(), parameters.size());
}

}  // namespace simhost
