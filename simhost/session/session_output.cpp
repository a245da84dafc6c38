#include "session_output.h"

#include "session_language.h"

#include <algorithm>
#include <cstdio>

#include "text.h"

namespace simhost {

namespace {

// Every line of a report is one line, whatever it tells (a message box's
// text, a node's name, a call's arguments): its line breaks and other control
// characters are written as escapes. Most lines hold none and go out as they
// are; 0xEF may start a byte-order mark.
// A byte that is no UTF-8 (a control's text read back in the ANSI code page)
// is written as "\xff" too, so that the report stays UTF-8.
bool HoldsControls(const std::string& text) {
    bool beyondAscii = false;
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || byte == 0xEF) return true;
        beyondAscii = beyondAscii || byte >= 0x80;
    }
    return beyondAscii && !IsUtf8(text);
}

// JSON strings carry a stray byte as \u00XX of itself: only the control characters are escaped here.
std::string ReportLine(const std::string& text) { return HoldsControls(text) ? EscapeControls(text) : text; }

// One line of the report, and its line break.
void WriteLine(std::FILE* out, const std::string& text) {
    if (HoldsControls(text)) {
        const std::string escaped = ShownText(text);
        std::fwrite(escaped.data(), 1, escaped.size(), out);
    } else {
        std::fwrite(text.data(), 1, text.size(), out);
    }
    std::fputc('\n', out);
}

// Narration (echo) stands in the report without the "> line" over it.
bool IsNarration(const ScriptLine& line) {
    // An action word that the table lacks counts as no narration, so its line is still shown.
    const Verb* action = line.words.empty() ? nullptr : FindVerb(SessionActions(), line.words[0]);
    return action && action->framing == Framing::Narration;
}

void PrintError(std::FILE* errors, const std::string& text) {
    WriteLine(errors, text);
    std::fflush(errors);
}

// Shared by both forms, so a failure reads the same in the text report, in the JSON report and on
// the error stream.
std::string FailedText(const std::string& where, const std::string& expected, const std::string& found) {
    return "FAILED " + where + ": expected " + expected + ", found " + found;
}

// The texts go in unescaped and are quoted here; an empty list gives `[]`.
std::string JsonArray(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (std::size_t i = 0; i < texts.size(); ++i) out += (i ? "," : "") + JsonString(texts[i]);
    return out + "]";
}

}  // namespace

namespace {

// The code point of the well-formed UTF-8 sequence at `at`, its length in
// `length`; -1 when the byte there starts none (a stray continuation byte,
// a sequence cut short, an overlong form, a surrogate, beyond U+10FFFF).
long DecodeUtf8(const std::string& text, std::size_t at, std::size_t& length) {
    // A length of 1 is set first and replaced only on success, so a caller that gets -1 steps over
    // one byte and tries again at the next.
    const unsigned char first = static_cast<unsigned char>(text[at]);
    length = 1;
    if (first < 0x80) return first;
    // The lead byte tells how long the sequence is; 0x80 to 0xBF can only continue one, which
    // gives 0 and is refused below.
    const std::size_t needed = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 0;
    if (!needed || first > 0xF4 || at + needed > text.size()) return -1;
    // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. For C3 A9 that leaves 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
    long code = first & (0x7F >> needed);
    for (std::size_t i = 1; i < needed; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return -1;
        code = (code << 6) | (next & 0x3F);
    }
    // Indexed by the sequence's length: the least code point that needs that many bytes. C0 80
    // decodes to 0, below 0x80, and so is refused as overlong.
    static const long smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[needed] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return -1;
    length = needed;
    return code;
}

// The unit must be at most 0xFFFF: a backslash, `u`, four digits and the closing null take 7 of
// the 8 chars, and a fifth digit would no longer be a valid escape.
void AppendEscape(std::string& out, unsigned unit) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", unit);
    out += escape;
}

}  // namespace

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        const long c = DecodeUtf8(text, i, length);
        if (c < 0) {
            // A byte that is not UTF-8 is kept as itself, the one code unit \u00XX.
            AppendEscape(out, static_cast<unsigned char>(text[i]));
        } else if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c >= 0x20 && c <= 0x7e) {
            out += static_cast<char>(c);
        } else if (c > 0xFFFF) {
            // The stream stays ASCII: beyond the first plane, a surrogate pair.
            AppendEscape(out, static_cast<unsigned>(0xD800 + ((c - 0x10000) >> 10)));
            // The low ten bits go in the second half. U+1F600 less 0x10000 is 0xF600, which gives
            // 0xD800 + 0x3D = D83D and 0xDC00 + 0x200 = DE00.
            AppendEscape(out, static_cast<unsigned>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            AppendEscape(out, static_cast<unsigned>(c));
        }
        // The whole character on success, one byte after a bad one, so the loop always moves on.
        i += length;
    }
    return out + "\"";
}

// Text ---------------------------------------------------------------------------

TextSessionOutput::TextSessionOutput(std::FILE* out, std::FILE* errors, bool quiet)
    : out_(out), errors_(errors), quiet_(quiet) {}

// Lines go out as the stream's buffer fills; what a person must see at once
// (a failure, the end) flushes what came before it.
void TextSessionOutput::Print(const std::string& text) {
    if (quiet_) return;
    WriteLine(out_, text);
}

void TextSessionOutput::Started(const std::string& script, const PluginLoader& plugins) {
    Print(script.empty() ? "oculahost window" : "oculahost session " + script);
    for (const auto& plugin : plugins.Loaded()) Print("plug-in " + plugin.file + ": " + plugin.description);
    for (const auto& refused : plugins.Refused()) Print("refused " + refused.file + ": " + refused.reason);
}

void TextSessionOutput::SceneReady(const std::string& scene, int nodes) {
    Print("scene: " + scene + ", " + std::to_string(nodes) + " node(s)");
}

// Nothing of this goes to the report itself, only to the error stream.
void TextSessionOutput::CouldNotStart(const std::string& message) {
    std::fflush(out_);
    PrintError(errors_, "oculahost: " + message);
}

void TextSessionOutput::LineBegins(const ScriptLine& line) {
    if (quiet_ || IsNarration(line)) return;
    std::fputs("> ", out_);
    WriteLine(out_, line.text);
}

void TextSessionOutput::Say(const std::string& text) { Print(text); }

// The indented copy belongs under the "> line" of the report and is dropped when quiet; the error
// stream gets the text either way.
void TextSessionOutput::ExpectationFailed(const std::string& where, const std::string& expected,
                                          const std::string& found) {
    const std::string text = FailedText(where, expected, found);
    Print("  " + text);
    std::fflush(out_);
    PrintError(errors_, text);
}

void TextSessionOutput::Stopped(const std::string& message) {
    Print("  stopped: " + message);
    std::fflush(out_);
    PrintError(errors_, "oculahost: " + message);
}

void TextSessionOutput::Ended(const std::string& summary, const std::vector<std::string>&) {
    WriteLine(out_, summary);
    std::fflush(out_);
}

// JSON lines -----------------------------------------------------------------------

JsonSessionOutput::JsonSessionOutput(std::FILE* out, std::FILE* errors) : out_(out), errors_(errors) {}

// Not flushed here: records may wait in the buffer until a failure or the end record.
void JsonSessionOutput::Write(const std::string& object) { std::fputs((object + "\n").c_str(), out_); }

// Only keeps what it is given, because the start record also holds the scene, which is not known
// yet.
void JsonSessionOutput::Started(const std::string& script, const PluginLoader& plugins) {
    script_ = script;
    std::string loaded, refused;
    for (const auto& plugin : plugins.Loaded())
        loaded += (loaded.empty() ? "" : ",") + std::string("{\"file\":") + JsonString(plugin.file) +
                  ",\"description\":" + JsonString(plugin.description) + "}";
    for (const auto& r : plugins.Refused())
        refused += (refused.empty() ? "" : ",") + std::string("{\"file\":") + JsonString(r.file) +
                   ",\"reason\":" + JsonString(r.reason) + "}";
    plugins_ = "\"plugins\":[" + loaded + "],\"refused\":[" + refused + "]";
}

// A negative `nodes` means that no scene was read, and leaves out both scene members.
void JsonSessionOutput::WriteStart(const std::string& scene, int nodes) {
    std::string object = "{\"type\":\"start\",\"script\":" + JsonString(script_);
    if (!plugins_.empty()) object += "," + plugins_;
    if (nodes >= 0) object += ",\"scene\":" + JsonString(scene) + ",\"nodes\":" + std::to_string(nodes);
    Write(object + "}");
    started_ = true;
}

void JsonSessionOutput::SceneReady(const std::string& scene, int nodes) { WriteStart(scene, nodes); }

// Readers count on a start record coming first, so one without a scene is written if none has gone
// out.
void JsonSessionOutput::CouldNotStart(const std::string& message) {
    if (!started_) WriteStart("", -1);
    Write("{\"type\":\"end\",\"exit\":2,\"error\":" + JsonString(message) + "}");
    std::fflush(out_);
    PrintError(errors_, "oculahost: " + message);
}

// Closes the record of the line before, then opens one with the outcome it has if nothing goes
// wrong. An `expect` line also takes its second word, in lower case, into the action's name. The
// line must have at least one word.
void JsonSessionOutput::LineBegins(const ScriptLine& line) {
    WriteAction();
    pending_ = std::make_unique<Action>();
    pending_->line = line.number;
    pending_->text = line.text;
    const bool expect = Lower(line.words[0]) == "expect" && line.words.size() > 1;
    pending_->action = Lower(line.words[0]) + (expect ? " " + Lower(line.words[1]) : "");
    pending_->outcome = expect ? "held" : "done";
}

void JsonSessionOutput::Say(const std::string& text) {
    if (!pending_) return;
    // The plain report's indent under its "> line" says nothing here.
    pending_->report.push_back(ReportLine(text.compare(0, 2, "  ") == 0 ? text.substr(2) : text));
}

void JsonSessionOutput::ExpectationFailed(const std::string& where, const std::string& expected,
                                          const std::string& found) {
    const std::string text = FailedText(where, expected, found);
    if (pending_) {
        pending_->outcome = "failed";
        pending_->expected = expected;
        pending_->found = found;
        pending_->report.push_back(ReportLine(text));
    }
    std::fflush(out_);
    PrintError(errors_, text);
}

// "stopped" replaces whatever outcome the line had, and its record must go out before the end
// record.
void JsonSessionOutput::Stopped(const std::string& message) {
    if (pending_) {
        pending_->outcome = "stopped";
        pending_->error = message;
    }
    WriteAction();
    Write("{\"type\":\"end\",\"exit\":2,\"error\":" + JsonString(message) + "}");
    std::fflush(out_);
    PrintError(errors_, "oculahost: " + message);
}

// The last line has no successor to write it, so it is written here. The exit member is 0 when
// nothing failed, 1 when an expectation did; `Stopped` and `CouldNotStart` give 2.
void JsonSessionOutput::Ended(const std::string& summary, const std::vector<std::string>& failed) {
    WriteAction();
    Write("{\"type\":\"end\",\"exit\":" + std::string(failed.empty() ? "0" : "1") +
          ",\"summary\":" + JsonString(summary) + ",\"failed\":" + JsonArray(failed) + "}");
    std::fflush(out_);
}

// Does nothing when no line is open, so callers need not ask first. The outcome decides which
// extra members are written.
void JsonSessionOutput::WriteAction() {
    if (!pending_) return;
    const Action& a = *pending_;
    std::string object = "{\"type\":\"action\",\"line\":" + std::to_string(a.line) + ",\"text\":" +
                         JsonString(a.text) + ",\"action\":" + JsonString(a.action) +
                         ",\"report\":" + JsonArray(a.report) + ",\"outcome\":" + JsonString(a.outcome);
    if (a.outcome == "failed")
        object += ",\"expected\":" + JsonString(a.expected) + ",\"found\":" + JsonString(a.found);
    if (a.outcome == "stopped") object += ",\"error\":" + JsonString(a.error);
    Write(object + "}");
    // Comes last because `a` refers into the record; clearing it keeps the line from being written
    // twice.
    pending_.reset();
}

// Text and quiet are the same class and differ only in the flag.
std::unique_ptr<SessionOutput> MakeSessionOutput(ReportForm form, std::FILE* out, std::FILE* errors) {
    if (form == ReportForm::Json) return std::make_unique<JsonSessionOutput>(out, errors);
    return std::make_unique<TextSessionOutput>(out, errors, form == ReportForm::Quiet);
}

}  // namespace simhost
