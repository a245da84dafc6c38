/*
 * Parses one line of JSON by recursive descent into a JsonValue tree, and measures, escapes and
 * decodes UTF-8 byte strings. ParseJson sets a Reader on the line; its methods share one cursor
 * and one error text, Value picks a parser from the next byte, and arrays and objects call back
 * into Value for what they hold. A false result goes straight up through the callers. Printable
 * and ReportCodePoints both ask Utf8Length at each position, so they agree on which bytes are well
 * formed.
 */
#include "fuzz_json.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

namespace {

class Reader {
public:
    explicit Reader(const std::string& text) : s_(text) {}

    bool Document(JsonValue& value) {
        if (!Value(value, 0)) return false;
        Space();
        return at_ == s_.size() || Fail("text after the value");
    }
    const std::string& Error() const { return error_; }

private:
    // Keeps the first message, since the innermost failure knows the cause and callers may fail
    // again on the way out. Returns false so that a parser can end with it.
    bool Fail(const std::string& what) {
        if (error_.empty()) error_ = what + " at byte " + std::to_string(at_);
        return false;
    }
    void Space() {
        while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\r' || s_[at_] == '\n')) ++at_;
    }
    bool Literal(const char* word) {
        const std::string w = word;
        if (s_.compare(at_, w.size(), w) != 0) return Fail("an unknown word");
        at_ += w.size();
        return true;
    }
    bool Value(JsonValue& v, int depth) {
        // The outermost value has depth 0, so 65 arrays may nest and a value inside the 65th is
        // refused. This bounds the recursion, and with it the stack.
        if (depth > 64) return Fail("values nested too deep");
        Space();
        if (at_ >= s_.size()) return Fail("the end of the line where a value belongs");
        const char c = s_[at_];
        if (c == '{') return ObjectValue(v, depth);
        if (c == '[') return ArrayValue(v, depth);
        if (c == '"') {
            v.kind = JsonValue::String;
            return StringValue(v.text);
        }
        if (c == 't' || c == 'f') {
            v.kind = JsonValue::Bool;
            v.flag = c == 't';
            return Literal(c == 't' ? "true" : "false");
        }
        // Kind is not set here: the value handed in is always freshly made, so it is Null already.
        if (c == 'n') return Literal("null");
        // Any other byte lands here, so a stray ']' after a comma, as in "[1,]", fails as a number
        // without digits.
        return NumberValue(v);
    }
    bool NumberValue(JsonValue& v) {
        const std::size_t start = at_;
        if (at_ < s_.size() && s_[at_] == '-') ++at_;
        auto digits = [&] {
            const std::size_t from = at_;
            while (at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '9') ++at_;
            return at_ > from;
        };
        if (!digits()) return Fail("a value that is none");
        // The comma operator steps past the '.' before digits are looked for, so "1." fails and
        // "1.5" goes on.
        if (at_ < s_.size() && s_[at_] == '.' && (++at_, !digits())) return Fail("a fraction without digits");
        if (at_ < s_.size() && (s_[at_] == 'e' || s_[at_] == 'E')) {
            ++at_;
            if (at_ < s_.size() && (s_[at_] == '+' || s_[at_] == '-')) ++at_;
            if (!digits()) return Fail("an exponent without digits");
        }
        v.kind = JsonValue::Number;
        // Converts just the scanned bytes; strtod by itself would also take forms such as "inf" or
        // hexadecimal.
        v.number = std::strtod(s_.substr(start, at_ - start).c_str(), nullptr);
        return true;
    }
    // Reads four hex digits, highest first, and leaves the cursor after them: "00e9" gives 0xE9.
    bool Hex4(unsigned& unit) {
        if (at_ + 4 > s_.size()) return Fail("a \\u escape cut short");
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = s_[at_++];
            unit <<= 4;
            if (h >= '0' && h <= '9') unit |= unsigned(h - '0');
            else if (h >= 'a' && h <= 'f') unit |= unsigned(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F') unit |= unsigned(h - 'A' + 10);
            else return Fail("a \\u escape of no hex digits");
        }
        return true;
    }
    bool StringValue(std::u32string& out) {
        // Steps over the opening quote, which both callers have checked.
        ++at_;
        while (true) {
            if (at_ >= s_.size()) return Fail("a string not closed");
            const unsigned char c = static_cast<unsigned char>(s_[at_++]);
            if (c == '"') return true;
            // The report is ASCII: control characters and bytes past it must come escaped.
            if (c < 0x20 || c >= 0x7f) return Fail("a raw byte " + std::to_string(c) + " in a string");
            if (c != '\\') {
                out += char32_t(c);
                continue;
            }
            if (at_ >= s_.size()) return Fail("an escape cut short");
            const char e = s_[at_++];
            switch (e) {
            case '"': out += U'"'; break;
            case '\\': out += U'\\'; break;
            case '/': out += U'/'; break;
            case 'b': out += U'\b'; break;
            case 'f': out += U'\f'; break;
            case 'n': out += U'\n'; break;
            case 'r': out += U'\r'; break;
            case 't': out += U'\t'; break;
            case 'u': {
                unsigned unit = 0;
                if (!Hex4(unit)) return false;
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    unsigned low = 0;
                    if (s_.compare(at_, 2, "\\u") != 0 || (at_ += 2, !Hex4(low)) || low < 0xDC00 || low > 0xDFFF)
                        return Fail("a high surrogate without its low one");
                    // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                    // 0x1F600.
                    out += char32_t(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                    return Fail("a low surrogate alone");
                } else {
                    out += char32_t(unit);
                }
                break;
            }
            default: return Fail("an unknown escape");
            }
        }
    }
    bool ArrayValue(JsonValue& v, int depth) {
        v.kind = JsonValue::Array;
        ++at_;
        Space();
        if (at_ < s_.size() && s_[at_] == ']') return ++at_, true;
        while (true) {
            v.items.emplace_back();
            // The reference to the last item stays valid, because the nested call writes into that
            // item and does not grow this array.
            if (!Value(v.items.back(), depth + 1)) return false;
            Space();
            if (at_ < s_.size() && s_[at_] == ',') {
                ++at_;
                continue;
            }
            if (at_ < s_.size() && s_[at_] == ']') return ++at_, true;
            return Fail("an array without ',' or ']'");
        }
    }
    bool ObjectValue(JsonValue& v, int depth) {
        v.kind = JsonValue::Object;
        ++at_;
        Space();
        if (at_ < s_.size() && s_[at_] == '}') return ++at_, true;
        while (true) {
            Space();
            if (at_ >= s_.size() || s_[at_] != '"') return Fail("an object's key that is no string");
            std::u32string key;
            if (!StringValue(key)) return false;
            Space();
            if (at_ >= s_.size() || s_[at_] != ':') return Fail("a key without ':'");
            ++at_;
            std::string ascii(key.begin(), key.end());
            // Must come before members[ascii] below, which creates the entry and would make every
            // key look repeated.
            if (v.members.count(ascii)) return Fail("the key '" + ascii + "' twice");
            if (!Value(v.members[ascii], depth + 1)) return false;
            Space();
            if (at_ < s_.size() && s_[at_] == ',') {
                ++at_;
                continue;
            }
            if (at_ < s_.size() && s_[at_] == '}') return ++at_, true;
            return Fail("an object without ',' or '}'");
        }
    }

    // Held by reference, so the text must outlive the Reader.
    const std::string& s_;
    // Never passes s_.size(); the compare calls rely on that, as they throw when started beyond
    // the end.
    std::size_t at_ = 0;
    std::string error_;
};

}  // namespace

bool ParseJson(const std::string& line, JsonValue& value, std::string& error) {
    Reader reader(line);
    // Clears what an earlier line left, or old items and members would mix with new ones. After a
    // failure the value may hold a partly read tree.
    value = JsonValue();
    if (reader.Document(value)) return true;
    error = reader.Error();
    return false;
}

// `at` must be less than text.size().
std::size_t Utf8Length(const std::string& text, std::size_t at) {
    const unsigned char b = static_cast<unsigned char>(text[at]);
    // A continuation byte (0x80 to 0xBF) and 0xF8 upward match no pattern and give 0.
    const std::size_t length = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || at + length > text.size()) return 0;
    char32_t code = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // The shortest form only, no surrogates, nothing past U+10FFFF.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    // `least` is indexed by length: C0 80 decodes to 0, below the 0x80 that two bytes require, so
    // it is refused.
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

std::string Printable(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8Length(text, i);
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (length && b >= 0x20 && b != 0x7f) {
            out.append(text, i, length);
            i += length;
            continue;
        }
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\x%02x", b);
        out += escape;
        // Moves on by one byte only, so what follows a broken sequence is judged afresh: E2 82 41
        // becomes \xe2\x82A.
        ++i;
    }
    return out;
}

std::u32string ReportCodePoints(const std::string& text) {
    std::u32string points;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8Length(text, i);
        if (length == 0) {
            points += char32_t(static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        const unsigned char b = static_cast<unsigned char>(text[i]);
        char32_t code = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        // Needs no checks, as Utf8Length has vetted these bytes: C3 A9 gives (3 << 6) | 0x29 =
        // 0xE9.
        for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        points += code;
        i += length;
    }
    return points;
}

}  // namespace fuzz
