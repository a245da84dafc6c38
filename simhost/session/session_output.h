#pragma once

// What oculahost prints of a session: the plain report, a quiet one (the
// closing line alone), or JSON lines for scripts and CI. In every form the
// failed expectations and the errors also go to standard error.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "plugin_loader.h"
#include "session_sink.h"

namespace simhost {

class SessionOutput : public SessionSink {
public:
    // Before the scene is read: the script ("" for the window without one)
    // and the plug-ins the host loaded or refused.
    virtual void Started(const std::string& script, const PluginLoader& plugins) = 0;
    // The scene the session starts on: "the built-in default" or its file.
    virtual void SceneReady(const std::string& scene, int nodes) = 0;
    // The session could not start: a bad script or scene file.
    virtual void CouldNotStart(const std::string& message) = 0;
};

class TextSessionOutput : public SessionOutput {
public:
    // Quiet: standard output gets the closing line only.
    TextSessionOutput(std::FILE* out, std::FILE* errors, bool quiet = false);

    void Started(const std::string& script, const PluginLoader& plugins) override;
    void SceneReady(const std::string& scene, int nodes) override;
    void CouldNotStart(const std::string& message) override;
    void LineBegins(const ScriptLine& line) override;
    void Say(const std::string& text) override;
    void ExpectationFailed(const std::string& where, const std::string& expected, const std::string& found) override;
    void Stopped(const std::string& message) override;
    void Ended(const std::string& summary, const std::vector<std::string>& failed) override;

private:
    void Print(const std::string& text);

    std::FILE* out_;
    std::FILE* errors_;
    bool quiet_;
};

// One JSON object a line. The first has "type": "start" (script, plugins,
// refused, scene, nodes), then one "type": "action" for each line of the
// script (line, text, action, report, outcome: done, held, failed or
// stopped, with expected and found, or error), and last "type": "end" (exit,
// summary and failed, or error).
class JsonSessionOutput : public SessionOutput {
public:
    JsonSessionOutput(std::FILE* out, std::FILE* errors);

    void Started(const std::string& script, const PluginLoader& plugins) override;
    void SceneReady(const std::string& scene, int nodes) override;
    void CouldNotStart(const std::string& message) override;
    void LineBegins(const ScriptLine& line) override;
    void Say(const std::string& text) override;
    void ExpectationFailed(const std::string& where, const std::string& expected, const std::string& found) override;
    void Stopped(const std::string& message) override;
    void Ended(const std::string& summary, const std::vector<std::string>& failed) override;

private:
    struct Action {
        int line = 0;
        std::string text, action, outcome, expected, found, error;
        std::vector<std::string> report;
    };
    void WriteStart(const std::string& scene, int nodes);
    void WriteAction();
    void Write(const std::string& object);

    std::FILE* out_;
    std::FILE* errors_;
    std::string script_;
    std::string plugins_;  // the start record's "plugins" and "refused" members, written
    bool started_ = false;
    std::unique_ptr<Action> pending_;
};

enum class ReportForm { Text, Quiet, Json };
std::unique_ptr<SessionOutput> MakeSessionOutput(ReportForm form, std::FILE* out, std::FILE* errors);

// A JSON string of UTF-8 text, quotes included, all ASCII: beyond printable
// ASCII each character as \uXXXX (a surrogate pair past U+FFFF), and each
// byte that is not part of well-formed UTF-8 as \u00XX of that byte.
std::string JsonString(const std::string& text);

}  // namespace simhost
