#pragma once

// The lines a window session plays, kept as the script that plays them
// again: the scene it started from first, then each action as it was
// played, readable and editable, as a host's macro recorder keeps them.

#include <cstdio>
#include <string>
#include <vector>

#include "session.h"

namespace simhost {

class SessionRecorder : public SessionSink {
public:
    // `sceneLine` is the line that loads the scene the window started on.
    explicit SessionRecorder(std::string sceneLine);
    ~SessionRecorder() override;
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Each line from now on is also written to the file as it is played.
    // False, with the reason, when the file cannot be made.
    bool WriteAsPlayed(const std::string& path, std::string& error);
    // The whole session so far, into a file of its own.
    bool Save(const std::string& path, std::string& error) const;
    // The next line played is written with this comment after it.
    void CommentNext(std::string comment) { comment_ = std::move(comment); }
    // While held, the line played waits to be kept until Release, which
    // writes `before` ahead of it first: what only the line's end tells (the
    // key a person pressed in a dialog it showed) a script must say first.
    void Hold() { held_ = true; }
    void Release(const std::string& before = "");

    void LineBegins(const ScriptLine& line) override;
    void Say(const std::string&) override {}
    void ExpectationFailed(const std::string&, const std::string&, const std::string&) override {}
    void Stopped(const std::string&) override;
    void Ended(const std::string&, const std::vector<std::string>&) override { Keep(); }
    void Changed(const std::vector<ChangeLine>&) override {
        if (!held_) Keep();
    }
    void Told(const ChangeLine&) override {}

    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::string Heading() const;
    void Keep();  // the line being played ran: it is kept

    std::vector<std::string> lines_;  // the scene's line, then one a line played
    std::string pending_;  // the line being played
    bool held_ = false;
    std::string comment_;
    std::FILE* file_ = nullptr;
};

// Where a scene file lies as a script beside `recordPath` names it: from
// the script's folder when it lies there or under it, else whole.
std::string SceneLineFor(const std::string& scenePath, const std::string& recordPath);

}  // namespace simhost
