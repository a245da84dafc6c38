#include "call_log.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace simhost {

std::uint16_t CallLog::NameId(CallName call) {
    Recent* recent = nullptr;
    if (call.literal) {
        // Literals lie apart by a few bytes to a few hundred: a multiplicative
        // hash spreads them over the table.
        const auto at = reinterpret_cast<std::uintptr_t>(call.text.data());
        recent = &recent_[((at * 0x9E3779B97F4A7C15ull) >> 58) % std::size(recent_)];
        if (recent->text == call.text.data()) return recent->id;
    }
    const std::string_view name = call.text;
    const auto known = nameIds_.find(name);
    if (known != nameIds_.end()) {
        if (recent) *recent = {name.data(), known->second};
        return known->second;
    }
    Counted counted = Counted::Nothing;
    if (name == "AcquireActiveViewport") counted = Counted::ViewportAcquired;
    else if (name == "ReturnViewport") counted = Counted::ViewportReturned;
    else if (name == "SetupFloatSpinner" || name == "GetISpinner" || name == "GetICustButton" ||
             name == "ReleaseISpinner" || name == "ReleaseICustButton")
        counted = Counted::ControlInterface;
    else if (name == "RedrawViewports") counted = Counted::RedrawViewports;
    else if (name == "RedrawEverything") counted = Counted::RedrawEverything;
    else if (name == "RunHostCommand") counted = Counted::HostCommand;
    nameTexts_.emplace_back(name);
    names_.push_back(nameTexts_.back());
    counted_.push_back(counted);
    const auto id = std::uint16_t(names_.size() - 1);
    nameIds_.emplace(names_.back(), id);
    if (recent) *recent = {name.data(), id};
    return id;
}

void CallLog::Tally(const Record_& record) {
    const Counted counted = counted_[record.name];
    // A control interface counts on the side its effect says: a release
    // that handed one out is a get.
    if (record.effect == CallEffect::HandedOut) {
        if (counted == Counted::ViewportAcquired) ++counters_.viewportsAcquired;
        if (counted == Counted::ControlInterface) ++counters_.controlInterfacesGot;
    } else if (record.effect == CallEffect::TakenBack) {
        if (counted == Counted::ViewportReturned) ++counters_.viewportsReturned;
        if (counted == Counted::ControlInterface) ++counters_.controlInterfacesReleased;
    }
    // These count by name alone, whatever the effect.
    if (counted == Counted::RedrawViewports) ++counters_.redrawViewports;
    else if (counted == Counted::RedrawEverything) ++counters_.redrawEverything;
    else if (counted == Counted::HostCommand) ++counters_.hostCommands;
}

void CallLog::Add(Call::Direction direction, CallName name, CallWords words, std::string_view text,
                  const double* numbers, std::size_t count, CallEffect effect) {
    Record_ record;
    record.words = words;
    record.text = std::uint32_t(texts_.size());
    record.textSize = std::uint32_t(text.size());
    record.numbers = std::uint32_t(numbers_.size());
    record.name = NameId(name);
    record.direction = direction;
    record.effect = effect;
    texts_.append(text);
    if (count) {
        numbers_.resize(numbers_.size() + count);
        std::copy(numbers, numbers + count, numbers_.end() - std::ptrdiff_t(count));
    }
    records_.push_back(record);
    // The counters balance what the plug-in asks of the host.
    if (direction == Call::ToHost) Tally(record);
}

void CallLog::Record(Call::Direction direction, CallName name, std::string_view arguments, CallEffect effect) {
    Add(direction, name, nullptr, arguments, nullptr, 0, effect);
}

void CallLog::Record(Call::Direction direction, CallName name, CallWords words, std::string_view text,
                     std::initializer_list<double> numbers, CallEffect effect) {
    Add(direction, name, words, text, numbers.begin(), numbers.size(), effect);
}

void CallLog::Record(Call::Direction direction, CallName name, CallWords words, std::string_view text,
                     const double* numbers, std::size_t count, CallEffect effect) {
    Add(direction, name, words, text, numbers, count, effect);
}

void CallLog::Clear() {
    first_ = 0;
    records_.clear();
    texts_.clear();
    numbers_.clear();
    words_.clear();
    counters_ = {};
}

std::size_t CallLog::HeldBytes() const {
    std::size_t bytes = records_.size() * sizeof(Record_) + texts_.size() + numbers_.size() * sizeof(double);
    for (const Call& call : words_) bytes += sizeof(Call) + call.name.size() + call.arguments.size();
    return bytes;
}

void CallLog::LetGoIfOver(std::size_t budget) {
    if (HeldBytes() <= budget) return;
    first_ = Size();
    // The room stays for the next action's calls, that it need not be found
    // again page by page, unless it is far beyond the budget.
    const bool roomy = records_.capacity() * sizeof(Record_) + texts_.capacity() +
                           numbers_.capacity() * sizeof(double) > 2 * budget;
    records_.clear();
    texts_.clear();
    numbers_.clear();
    std::vector<Call>().swap(words_);
    if (roomy) {
        records_.shrink_to_fit();
        texts_.shrink_to_fit();
        numbers_.shrink_to_fit();
    }
}

std::string CallLog::ArgumentsOf(std::size_t i) const {
    const Record_& r = At(i);
    const std::string_view text = std::string_view(texts_).substr(r.text, r.textSize);
    if (!r.words) return std::string(text);
    std::string words;
    r.words(words, text, numbers_.data() + r.numbers);
    return words;
}

const std::vector<Call>& CallLog::Calls() const {
    words_.reserve(records_.size());
    for (std::size_t i = words_.size(); i < records_.size(); ++i)
        words_.push_back({records_[i].direction, std::string(NameOf(first_ + i)), ArgumentsOf(first_ + i),
                          records_[i].effect});
    return words_;
}

std::vector<std::string> CallLog::Names(const std::vector<std::string>& only) const {
    std::vector<std::string> names;
    for (std::size_t i = first_; i < Size(); ++i) {
        const std::string_view name = NameOf(i);
        if (only.empty() || std::find(only.begin(), only.end(), name) != only.end()) names.emplace_back(name);
    }
    return names;
}

int CallLog::Count(std::string_view name) const {
    const auto known = nameIds_.find(name);
    // A name never interned was never recorded; one recorded only before a Clear is still known
    // and counts 0 below.
    if (known == nameIds_.end()) return 0;
    return static_cast<int>(std::count_if(records_.begin(), records_.end(),
                                          [&](const Record_& r) { return r.name == known->second; }));
}

std::string CallLog::Line(std::size_t i) const {
    std::string line = DirectionOf(i) == Call::ToPlugin ? "-> " : "";
    return line.append(NameOf(i)) + "(" + ArgumentsOf(i) + ")";
}

std::string CallLog::LetGoNote() const {
    return first_ ? "(the first " + std::to_string(first_) + " calls were let go of, to bound the log's memory)" : "";
}

std::string CallLog::Dump() const {
    std::string text;
    if (first_) text += LetGoNote() + "\n";
    for (std::size_t i = first_; i < Size(); ++i) text += Line(i) + "\n";
    return text;
}

}  // namespace simhost
