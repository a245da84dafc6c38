#include "session_output.h"

#include "session_language.h"

#include <windows.h>

#include <cctype>

namespace simhost {

namespace {

// Narration (echo) stands in the report without the "> line" over it.
bool IsNarration(const ScriptLine& line) {
    const Verb* action = line.words.empty() ? nullptr : FindVerb(SessionActions(), line.words[0]);
    return action && action->framing == Framing::Narration;
}

void PrintError(std::FILE* errors, const std::string& text) {
    std::fputs(text.c_str(), errors);
    std::fputc('\n', errors);
    std::fflush(errors);
}

std::string FailedText(const std::string& where, const std::string& expected, const std::string& found) {
    return "FAILED " + where + ": expected " + expected + ", found " + found;
}

std::string JsonArray(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (std::size_t i = 0; i < texts.size(); ++i) out += (i ? "," : "") + JsonString(texts[i]);
    return out + "]";
}

}  // namespace

std::string JsonString(const std::string& text) {
    std::wstring wide;
    if (!text.empty()) {
        const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
        wide.resize(n);
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
    }
    std::string out = "\"";
    for (wchar_t c : wide) {
        if (c == L'"') {
            out += "\\\"";
        } else if (c == L'\\') {
            out += "\\\\";
        } else if (c == L'\n') {
            out += "\\n";
        } else if (c == L'\t') {
            out += "\\t";
        } else if (c < 0x20 || c > 0x7e) {
            // Everything else outside printable ASCII as an escape: the stream
            // stays ASCII, whatever the code page.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Text ---------------------------------------------------------------------------

TextSessionOutput::TextSessionOutput(std::FILE* out, std::FILE* errors, bool quiet)
    : out_(out), errors_(errors), quiet_(quiet) {}

void TextSessionOutput::Print(const std::string& text) {
    if (quiet_) return;
    std::fputs(text.c_str(), out_);
    std::fputc('\n', out_);
    std::fflush(out_);
}

void TextSessionOutput::Started(const std::string& script, const PluginLoader& plugins) {
    Print(script.empty() ? "oculahost window" : "oculahost session " + script);
    for (const auto& plugin : plugins.Loaded()) Print("plug-in " + plugin.file + ": " + plugin.description);
    for (const auto& refused : plugins.Refused()) Print("refused " + refused.file + ": " + refused.reason);
}

void TextSessionOutput::SceneReady(const std::string& scene, int nodes) {
    Print("scene: " + scene + ", " + std::to_string(nodes) + " node(s)");
}

void TextSessionOutput::CouldNotStart(const std::string& message) { PrintError(errors_, "oculahost: " + message); }

void TextSessionOutput::LineBegins(const ScriptLine& line) {
    if (!IsNarration(line)) Print("> " + line.text);
}

void TextSessionOutput::Say(const std::string& text) { Print(text); }

void TextSessionOutput::ExpectationFailed(const std::string& where, const std::string& expected,
                                          const std::string& found) {
    const std::string text = FailedText(where, expected, found);
    Print("  " + text);
    PrintError(errors_, text);
}

void TextSessionOutput::Stopped(const std::string& message) {
    Print("  stopped: " + message);
    PrintError(errors_, "oculahost: " + message);
}

void TextSessionOutput::Ended(const std::string& summary, const std::vector<std::string>&) {
    std::fputs((summary + "\n").c_str(), out_);
    std::fflush(out_);
}

// JSON lines -----------------------------------------------------------------------

JsonSessionOutput::JsonSessionOutput(std::FILE* out, std::FILE* errors) : out_(out), errors_(errors) {}

void JsonSessionOutput::Write(const std::string& object) {
    std::fputs((object + "\n").c_str(), out_);
    std::fflush(out_);
}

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

void JsonSessionOutput::WriteStart(const std::string& scene, int nodes) {
    std::string object = "{\"type\":\"start\",\"script\":" + JsonString(script_);
    if (!plugins_.empty()) object += "," + plugins_;
    if (nodes >= 0) object += ",\"scene\":" + JsonString(scene) + ",\"nodes\":" + std::to_string(nodes);
    Write(object + "}");
    started_ = true;
}

void JsonSessionOutput::SceneReady(const std::string& scene, int nodes) { WriteStart(scene, nodes); }

void JsonSessionOutput::CouldNotStart(const std::string& message) {
    if (!started_) WriteStart("", -1);
    Write("{\"type\":\"end\",\"exit\":2,\"error\":" + JsonString(message) + "}");
    PrintError(errors_, "oculahost: " + message);
}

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
    pending_->report.push_back(text.compare(0, 2, "  ") == 0 ? text.substr(2) : text);
}

void JsonSessionOutput::ExpectationFailed(const std::string& where, const std::string& expected,
                                          const std::string& found) {
    const std::string text = FailedText(where, expected, found);
    if (pending_) {
        pending_->outcome = "failed";
        pending_->expected = expected;
        pending_->found = found;
        pending_->report.push_back(text);
    }
    PrintError(errors_, text);
}

void JsonSessionOutput::Stopped(const std::string& message) {
    if (pending_) {
        pending_->outcome = "stopped";
        pending_->error = message;
    }
    WriteAction();
    Write("{\"type\":\"end\",\"exit\":2,\"error\":" + JsonString(message) + "}");
    PrintError(errors_, "oculahost: " + message);
}

void JsonSessionOutput::Ended(const std::string& summary, const std::vector<std::string>& failed) {
    WriteAction();
    Write("{\"type\":\"end\",\"exit\":" + std::string(failed.empty() ? "0" : "1") +
          ",\"summary\":" + JsonString(summary) + ",\"failed\":" + JsonArray(failed) + "}");
}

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
    pending_.reset();
}

std::unique_ptr<SessionOutput> MakeSessionOutput(ReportForm form, std::FILE* out, std::FILE* errors) {
    if (form == ReportForm::Json) return std::make_unique<JsonSessionOutput>(out, errors);
    return std::make_unique<TextSessionOutput>(out, errors, form == ReportForm::Quiet);
}

}  // namespace simhost
