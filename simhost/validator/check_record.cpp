// The one writer and the one reader of the records between the validator's
// parent and its children.

#include "check_record.h"

#include <cstdio>
#include <vector>

namespace simhost {

namespace {

// Both directions use this table, so a word written is a word read back. A kind without a row
// would be written with an empty word, which ReadRecord refuses.
const struct {
    CheckRecord::Kind kind;
    const char* word;
} kindWords[] = {
    {CheckRecord::Kind::Pass, "pass"},     {CheckRecord::Kind::Fail, "fail"},   {CheckRecord::Kind::Detail, "detail"},
    {CheckRecord::Kind::Doing, "doing"},   {CheckRecord::Kind::Fault, "fault"}, {CheckRecord::Kind::Utility, "utility"},
};

// The backslash is escaped too: a field holding a backslash and a t goes out as \\t and comes back
// as those two characters, not as a tab.
std::string Escaped(const std::string& field) {
    std::string out;
    for (char c : field) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default: out += c;
        }
    }
    return out;
}

// On failure `out` keeps what was read so far, so ReadRecord hands in the fields of a local
// record.
bool Unescaped(const std::string& field, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '\r' || c == '\n') return false;
        if (c != '\\') {
            out += c;
            continue;
        }
        // Steps on to the escape's letter; a lone backslash at the end has none.
        if (++i == field.size()) return false;
        switch (field[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        default: return false;
        }
    }
    return true;
}

}  // namespace

std::string WriteRecord(const CheckRecord& record) {
    std::string word;
    for (const auto& k : kindWords)
        if (k.kind == record.kind) word = k.word;
    return word + "\t" + Escaped(record.subject) + "\t" + Escaped(record.text);
}

bool ReadRecord(const std::string& line, CheckRecord& record) {
    // Starting with one field, n tabs give n + 1, empty ones included: "pass<tab><tab>" is "pass",
    // "" and "".
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == '\t')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    if (fields.size() != 3) return false;
    CheckRecord read;
    bool known = false;
    for (const auto& k : kindWords)
        if (fields[0] == k.word) {
            read.kind = k.kind;
            known = true;
        }
    if (!known || !Unescaped(fields[1], read.subject) || !Unescaped(fields[2], read.text)) return false;
    // Copied only once all three fields have passed, which keeps the caller's record whole on
    // failure.
    record = read;
    return true;
}

void PrintRecord(const CheckRecord& record) {
    // The line end is added here; a reader must strip it before ReadRecord, which refuses it.
    std::printf("%s\n", WriteRecord(record).c_str());
    std::fflush(stdout);
}

}  // namespace simhost
