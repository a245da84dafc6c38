#pragma once

// The status line's words for what an action did: the session's report, as
// its typed lines hold it, in a person's words. Views go by the number of
// their key and their name, controls by their captions, figures to two
// decimals, warnings set apart and first.

#include <string>
#include <vector>

#include "session.h"

namespace simhost {

class Host;

struct StatusLine {
    std::string text;
    bool warning = false;
};

class StatusWords : public SessionSink {
public:
    explicit StatusWords(Host& host) : host_(host) {}

    void LineBegins(const ScriptLine& line) override;
    void Say(const std::string& text) override;
    void Told(const ChangeLine& line) override;
    void Changed(const std::vector<ChangeLine>& lines) override;
    void ExpectationFailed(const std::string& where, const std::string& expected, const std::string& found) override;
    void Stopped(const std::string& message) override;
    void Ended(const std::string&, const std::vector<std::string>&) override {}

    // What the last action did, warnings first; none when it did nothing to tell.
    const std::vector<StatusLine>& Lines() const { return lines_; }
    // The running pick mode took a second perspective click and made
    // nothing: it takes no more until it starts again.
    bool PickRefused() const { return pickRefused_; }

private:
    void Add(std::string text, bool warning = false);
    std::string InWords(const ChangeLine& line) const;
    std::string PickClickWords() const;
    std::string ViewName(int index) const;

    Host& host_;
    std::vector<std::string> verb_;  // the line being told, in words
    std::vector<StatusLine> lines_;
    int clickedView_ = -1;          // a click's viewport, -1 for none
    bool firstPickBefore_ = false;  // the running mode had its first click before the line
    bool pickBefore_ = false;
    std::size_t nodesBefore_ = 0;
    bool pickRefused_ = false;
    bool justRefused_ = false;
};

// A figure as the status line shows it: two decimals, no "-0.00".
std::string Figure(float value);

}  // namespace simhost
