#pragma once

// Just enough JSON to read a line of oculahost's `--json` report: objects,
// arrays, strings (their text as code points), numbers, true, false, null.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fuzz {

struct JsonValue {
    enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
    bool flag = false;
    double number = 0;
    std::u32string text;  // a string's code points, surrogate pairs joined
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> members;  // keys as ASCII
};

// The one value the whole line holds; false, with where it went wrong, when
// it is no JSON.
bool ParseJson(const std::string& line, JsonValue& value, std::string& error);

// The length of the well-formed UTF-8 sequence at `at`; 0 when the byte
// there starts none (a stray continuation byte, a sequence cut short, an
// overlong form, a surrogate, beyond U+10FFFF).
std::size_t Utf8Length(const std::string& text, std::size_t at);

// A text for a line of the fuzzer's own output: each byte that is no part
// of well-formed UTF-8, and each control character, as \xNN.
std::string Printable(const std::string& text);

// A text as the report's strings mean it: each well-formed UTF-8 sequence
// one code point, each byte that is not part of one a code point of its own
// value (U+0080..U+00FF).
std::u32string ReportCodePoints(const std::string& text);

}  // namespace fuzz
