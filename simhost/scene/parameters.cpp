/*
 * Keeps an object's parameters as keyed floats in a table sorted by index, and remembers which
 * were last written as whole numbers. SetFloat and SetInt log the call and pass on to Put and
 * PutInt, which do not log; all four end in Store, which tells the history, touches the stamp and
 * writes the key. Keep, Holds and Swap copy, compare and exchange the whole state.
 */
#include "parameters.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "scene_log.h"
#include "value_text.h"

namespace simhost {

// Parameters ----------------------------------------------------------------------

void SimParams::SetFloat(int index, TimeTick t, float value) {
    Log(CallLogOf(), "SetFloat", std::to_string(index) + ", " + TimeText(t) + ", " + FormatFloat(value));
    Put(index, t, value);
}

void SimParams::SetInt(int index, TimeTick t, int value) {
    Log(CallLogOf(), "SetInt", std::to_string(index) + ", " + TimeText(t) + ", " + std::to_string(value));
    PutInt(index, t, value);
}

namespace {
template <typename Values>
auto FindIndex(Values& values, int index) {
    return std::lower_bound(values.begin(), values.end(), index,
                            [](const auto& value, int i) { return value.first < i; });
}
}  // namespace

const ParamKeys* ParamTable::Find(int index) const {
    const auto it = FindIndex(values_, index);
    return it == values_.end() || it->first != index ? nullptr : &it->second;
}

const ParamKeys& ParamTable::at(int index) const {
    const ParamKeys* keys = Find(index);
    if (!keys) throw std::out_of_range("no parameter " + std::to_string(index));
    return *keys;
}

ParamKeys& ParamTable::Add(int index) {
    auto it = FindIndex(values_, index);
    // Inserting at the place found keeps the table sorted, which the binary search in FindIndex
    // needs.
    if (it == values_.end() || it->first != index) it = values_.insert(it, {index, ParamKeys()});
    return it->second;
}

bool SimParams::Has(int index) const { return values_.Find(index) != nullptr; }

float SimParams::Float(int index, TimeTick t) const {
    const ParamKeys* keys = values_.Find(index);
    return keys ? keys->Get(t) : 0.0f;
}

// Rounds to the nearest, halves away from zero: 2.5 reads as 3 and -2.5 as -3. A missing parameter
// reads as 0.
int SimParams::Int(int index, TimeTick t) const { return static_cast<int>(std::lround(Float(index, t))); }

void SimParams::Put(int index, TimeTick t, float value) { Store(index, t, value, false); }

void SimParams::PutInt(int index, TimeTick t, int value) { Store(index, t, static_cast<float>(value), true); }

void SimParams::Store(int index, TimeTick t, float value, bool whole) {
    // Comes before any change, so that the recorder still sees the old values.
    if (home_ && home_->history) home_->history->ParametersChanging(*this);
    changed_.Touch();
    values_.Add(index).Set(t, value);
    if (index >= 0 && index < 32) {
        const std::uint32_t bit = std::uint32_t(1) << index;
        // One mark serves all keys of a parameter and follows the latest write: PutInt on index 1
        // sets the bit of value 2, and a later Put on it at any time clears that bit.
        wholeLow_ = whole ? wholeLow_ | bit : wholeLow_ & ~bit;
        return;
    }
    if (!wholeBeyond_) {
        // Without a list nothing is marked, so a float write has nothing to take away.
        if (!whole) return;
        wholeBeyond_ = std::make_unique<std::vector<int>>();
    }
    std::vector<int>& beyond = *wholeBeyond_;
    // The list stays sorted and free of duplicates, as the binary search in IsInt requires;
    // negative indexes are kept here too.
    const auto w = std::lower_bound(beyond.begin(), beyond.end(), index);
    const bool marked = w != beyond.end() && *w == index;
    if (whole && !marked) beyond.insert(w, index);
    if (!whole && marked) beyond.erase(w);
}

SimParams::Kept SimParams::Keep() const {
    return {values_, wholeLow_, wholeBeyond_ ? *wholeBeyond_ : std::vector<int>()};
}

// A missing list counts as equal to an empty one, matching what Keep stores for it.
bool SimParams::Holds(const Kept& kept) const {
    auto same = [](const ParamTable& a, const ParamTable& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
                   return x.first == y.first && x.second.SameKeys(y.second);
               });
    };
    const bool sameBeyond = wholeBeyond_ ? *wholeBeyond_ == kept.wholeBeyond : kept.wholeBeyond.empty();
    return same(values_, kept.values) && wholeLow_ == kept.wholeLow && sameBeyond;
}

// Exchanges the state with the kept one, so a second call with the same Kept puts everything back.
// The recorder is not told, but the stamp moves on.
void SimParams::Swap(Kept& kept) {
    changed_.Touch();
    std::swap(values_, kept.values);
    std::swap(wholeLow_, kept.wholeLow);
    if (!wholeBeyond_ && kept.wholeBeyond.empty()) return;
    if (!wholeBeyond_) wholeBeyond_ = std::make_unique<std::vector<int>>();
    wholeBeyond_->swap(kept.wholeBeyond);
}

bool SimParams::IsInt(int index) const {
    if (index >= 0 && index < 32) return (wholeLow_ >> index) & 1;
    return wholeBeyond_ && std::binary_search(wholeBeyond_->begin(), wholeBeyond_->end(), index);
}

}  // namespace simhost
