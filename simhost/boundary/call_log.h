#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "hostside.h"

namespace simhost {

// A call across the host boundary, in words: the services a plug-in calls
// (core interface, handles, control functions and interfaces, host heap) and
// the operations the host calls on the plug-in's objects.
struct Call {
    enum Direction { ToHost, ToPlugin };
    Direction direction = ToHost;
    std::string name;       // "AcquireActiveViewport", "SetButtonChecked", "OnExit", ...
    std::string arguments;  // as text, "" when there are none
    CallEffect effect = CallEffect::None;  // what the plug-in was handed or gave back
};

// A call's name as a call site gives it. A literal is known again by where
// it lies, without its text being read: a call site names its call by the
// same literal every time, and a literal lives as long as the program. Any
// other text is known by its text.
struct CallName {
    template <std::size_t N>
    constexpr CallName(const char (&literal)[N]) : text(literal, N - 1), literal(true) {}
    constexpr CallName(std::string_view text) : text(text) {}
    CallName(const std::string& text) : text(text) {}

    std::string_view text;
    bool literal = false;
};

// Puts a call's arguments in words when the log is read, from the text and
// the numbers they were recorded with.
using CallWords = void (*)(std::string& out, std::string_view text, const double* numbers);

// Counted from the calls' names and effects: a call that handed out nothing
// or took back what was never handed out counts for neither side.
struct CallCounters {
    int viewportsAcquired = 0;
    int viewportsReturned = 0;
    int controlInterfacesGot = 0;       // SetupFloatSpinner, GetISpinner, GetICustButton
    int controlInterfacesReleased = 0;  // ReleaseISpinner, ReleaseICustButton
    int redrawViewports = 0;
    int redrawEverything = 0;
    int hostCommands = 0;
};

// Every call in order. A call is kept as it was given (its name once for
// all its calls, its text and numbers as values) and put in words only when
// it is read: an action that makes a million calls spends nothing on text
// nobody reads.
class CallLog {
public:
    // A call whose arguments are already words.
    void Record(Call::Direction direction, CallName name, std::string_view arguments = {},
                CallEffect effect = CallEffect::None);
    // A call whose arguments `words` writes when the log is read; `text` (a
    // node's name, say) and `numbers` are kept as they are now.
    void Record(Call::Direction direction, CallName name, CallWords words, std::string_view text,
                std::initializer_list<double> numbers, CallEffect effect = CallEffect::None);
    void Record(Call::Direction direction, CallName name, CallWords words, std::string_view text,
                const double* numbers, std::size_t count, CallEffect effect = CallEffect::None);
    void Clear();

    // The calls one by one, without putting any other in words. A call's
    // number stays its own while the log lets go of older ones: the calls
    // kept are those from First() to Size().
    std::size_t Size() const { return first_ + records_.size(); }
    std::size_t First() const { return first_; }
    std::string_view NameOf(std::size_t i) const { return names_[At(i).name]; }
    Call::Direction DirectionOf(std::size_t i) const { return At(i).direction; }
    CallEffect EffectOf(std::size_t i) const { return At(i).effect; }
    std::string ArgumentsOf(std::size_t i) const;

    // A long session makes calls without end: once the calls kept hold more
    // than `budget` bytes, they are let go of, all of them (the counters
    // stay), and their room too when it is more than twice the budget. A
    // host does so between actions, so that an action's own calls are all
    // there to be read.
    static constexpr std::size_t DefaultBudget = std::size_t(32) << 20;
    void LetGoIfOver(std::size_t budget = DefaultBudget);
    std::size_t HeldBytes() const;

    // The calls kept, in words, put so as far as they are read.
    const std::vector<Call>& Calls() const;
    const CallCounters& Counters() const { return counters_; }

    // The names of the calls in order, optionally only those in `only`.
    std::vector<std::string> Names(const std::vector<std::string>& only = {}) const;
    int Count(std::string_view name) const;
    // "name(arguments)", or "-> OnExit()" for a call into the plug-in: a
    // call as `print log` shows it, with its arguments as they are (the
    // report escapes any line breaks they hold).
    std::string Line(std::size_t i) const;
    // What stands before the first call kept once older ones were let go of; "" before.
    std::string LetGoNote() const;
    // The calls' lines one a line, for failure messages.
    std::string Dump() const;

private:
    // What a name counts for, known once when the name is first seen.
    enum class Counted : std::uint8_t {
        Nothing, ViewportAcquired, ViewportReturned, ControlInterface, RedrawViewports, RedrawEverything, HostCommand
    };
    struct Record_ {
        CallWords words;                // none: the text is the arguments
        std::uint32_t text, textSize;  // in texts_
        std::uint32_t numbers;         // in numbers_
        std::uint16_t name;
        Call::Direction direction : 8;
        CallEffect effect : 8;
    };
    // The literals last looked up, by where they lie.
    struct Recent {
        const char* text = nullptr;
        std::uint16_t id = 0;
    };

    const Record_& At(std::size_t i) const { return records_[i - first_]; }
    std::uint16_t NameId(CallName name);
    void Add(Call::Direction direction, CallName name, CallWords words, std::string_view text,
             const double* numbers, std::size_t count, CallEffect effect);
    void Tally(const Record_& record);

    std::deque<std::string> nameTexts_;  // a deque: the views into them stay put
    std::vector<std::string_view> names_;
    std::vector<Counted> counted_;  // by name
    std::unordered_map<std::string_view, std::uint16_t> nameIds_;
    Recent recent_[64];
    std::size_t first_ = 0;  // the number of the first call kept
    std::vector<Record_> records_;
    std::string texts_;
    std::vector<double> numbers_;
    CallCounters counters_;
    mutable std::vector<Call> words_;  // the first calls in words, as far as they were read
};

}  // namespace simhost
