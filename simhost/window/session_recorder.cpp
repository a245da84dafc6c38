/*
 * Collects the lines a session plays into a script that can be run again. LineBegins puts the
 * current line in pending_, and Keep moves it to lines_, and to the open file if there is one,
 * once the session reports a change, ends or begins the next line. A held line waits for Release
 * instead, and Stopped keeps its line only as a comment.
 */
#include "session_recorder.h"

#include <windows.h>

#include <ctime>

#include "text.h"

namespace simhost {

std::string SceneLineFor(const std::string& scenePath, const std::string& recordPath) {
    if (scenePath.empty()) return "scene default";
    const std::string scene = FullPath(scenePath), record = FullPath(recordPath.empty() ? "." : recordPath);
    // Compared as Windows compares names, in UTF-16 and in any case.
    const std::wstring wideScene = WidePath(scene), folder = WidePath(record.substr(0, record.find_last_of('\\') + 1));
    // The scene must be longer than the folder, so the comparison stays inside its text and a name
    // is left to write.
    const bool beside = !folder.empty() && wideScene.size() > folder.size() &&
                        CompareStringOrdinal(wideScene.c_str(), int(folder.size()), folder.c_str(), int(folder.size()),
                                             TRUE) == CSTR_EQUAL;
    return "scene " + SessionWord(beside ? Utf8Text(wideScene.substr(folder.size())) : scene);
}

SessionRecorder::SessionRecorder(std::string sceneLine) { lines_.push_back(std::move(sceneLine)); }

SessionRecorder::~SessionRecorder() {
    if (file_) std::fclose(file_);
}

std::string SessionRecorder::Heading() const {
    char when[32] = "";
    const std::time_t now = std::time(nullptr);
    if (const std::tm* local = std::localtime(&now)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", local);
    return std::string("# Played by hand in oculahost --window, ") + when +
           ".\n# oculahost --script FILE plays it again: the same report and the same scene.\n";
}

bool SessionRecorder::WriteAsPlayed(const std::string& path, std::string& error) {
    if (file_) std::fclose(file_);
    std::string why;
    // The result replaces the closed pointer even when it is null, so neither Keep nor the
    // destructor touches the old file.
    file_ = CreateFileToWrite(path, why);
    if (!file_) {
        error = ShownText(path) + ": " + (why.empty() ? "cannot be written" : why);
        return false;
    }
    std::fputs(Heading().c_str(), file_);
    for (const std::string& line : lines_) std::fprintf(file_, "%s\n", line.c_str());
    std::fflush(file_);
    return true;
}

bool SessionRecorder::Save(const std::string& path, std::string& error) const {
    std::string text = Heading();
    for (const std::string& line : lines_) text += line + "\n";
    // The line still being played has not reached lines_, so it is added here.
    if (!pending_.empty()) text += pending_ + "\n";
    std::string why;
    if (WriteWholeFile(path, text, why)) return true;
    error = ShownText(path) + ": " + (why.empty() ? "cannot be written" : why);
    return false;
}

void SessionRecorder::LineBegins(const ScriptLine& line) {
    Keep();
    pending_ = line.text;
    // The exchange empties comment_, so one comment goes to one line.
    if (!comment_.empty()) pending_ += "    # " + std::exchange(comment_, std::string());
}

void SessionRecorder::Release(const std::string& before) {
    held_ = false;
    if (pending_.empty()) return;
    if (!before.empty()) {
        // `before` takes the pending place and is kept first, then the played line follows it.
        std::string line = std::exchange(pending_, before);
        Keep();
        pending_ = std::move(line);
    }
    Keep();
}

void SessionRecorder::Keep() {
    if (pending_.empty()) return;
    lines_.push_back(std::exchange(pending_, std::string()));
    if (!file_) return;
    std::fprintf(file_, "%s\n", lines_.back().c_str());
    std::fflush(file_);
}

// A line that could not run is kept as a comment: played again it would
// stop the script there.
void SessionRecorder::Stopped(const std::string& message) {
    if (pending_.empty()) return;
    pending_ = "# " + pending_ + "    (could not run: " + EscapeControls(message) + ")";
    Keep();
}

}  // namespace simhost
