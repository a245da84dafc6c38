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
    if (it == values_.end() || it->first != index) it = values_.insert(it, {index, ParamKeys()});
    return it->second;
}

bool SimParams::Has(int index) const { return values_.Find(index) != nullptr; }

float SimParams::Float(int index, TimeTick t) const {
    const ParamKeys* keys = values_.Find(index);
    return keys ? keys->Get(t) : 0.0f;
}

int SimParams::Int(int index, TimeTick t) const { return static_cast<int>(std::lround(Float(index, t))); }

void SimParams::Put(int index, TimeTick t, float value) { Store(index, t, value, false); }

void SimParams::PutInt(int index, TimeTick t, int value) { Store(index, t, static_cast<float>(value), true); }

void SimParams::Store(int index, TimeTick t, float value, bool whole) {
    if (home_ && home_->history) home_->history->ParametersChanging(*this);
    changed_.Touch();
    values_.Add(index).Set(t, value);
    const auto w = std::lower_bound(wholes_.begin(), wholes_.end(), index);
    const bool marked = w != wholes_.end() && *w == index;
    if (whole && !marked) wholes_.insert(w, index);
    if (!whole && marked) wholes_.erase(w);
}

void SimParams::Swap(Kept& kept) {
    changed_.Touch();
    std::swap(values_, kept.values);
    wholes_.swap(kept.wholes);
}

bool SimParams::IsInt(int index) const { return std::binary_search(wholes_.begin(), wholes_.end(), index); }

}  // namespace simhost
