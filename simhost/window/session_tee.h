/*
 * Passes each session event on to the added sinks, one after another, in the order they were
 * added. The sinks are not owned: each must outlive its place in the list, so Remove comes before
 * its destruction. No sink may call Add or Remove while an event is being passed on, since that
 * would invalidate the loop's iterators.
 */
#pragma once

// One session told to several sinks at once: the report on standard output,
// the status line, the recorder.

#include <vector>

#include "session.h"

namespace simhost {

class SessionTee : public SessionSink {
public:
    void Add(SessionSink* sink) {
        // A null sink is dropped here, so the loops below need no check.
        if (sink) sinks_.push_back(sink);
    }
    void Remove(SessionSink* sink) {
        // Duplicates go too: removing A from A, A, B leaves B.
        for (auto it = sinks_.begin(); it != sinks_.end();)
            it = *it == sink ? sinks_.erase(it) : it + 1;
    }

    void LineBegins(const ScriptLine& line) override {
        for (SessionSink* s : sinks_) s->LineBegins(line);
    }
    void Say(const std::string& text) override {
        for (SessionSink* s : sinks_) s->Say(text);
    }
    void ExpectationFailed(const std::string& where, const std::string& expected, const std::string& found) override {
        for (SessionSink* s : sinks_) s->ExpectationFailed(where, expected, found);
    }
    void Stopped(const std::string& message) override {
        for (SessionSink* s : sinks_) s->Stopped(message);
    }
    void Ended(const std::string& summary, const std::vector<std::string>& failed) override {
        for (SessionSink* s : sinks_) s->Ended(summary, failed);
    }
    void Changed(const std::vector<ChangeLine>& lines) override {
        for (SessionSink* s : sinks_) s->Changed(lines);
    }
    void Told(const ChangeLine& line) override {
        for (SessionSink* s : sinks_) s->Told(line);
    }

private:
    std::vector<SessionSink*> sinks_;
};

}  // namespace simhost
