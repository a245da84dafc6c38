#pragma once

// An object's parameters, each kept per time.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "hostsdk/services.h"
#include "change_clock.h"
#include "change_recorder.h"
#include "keyed.h"
#include "scene_home.h"

namespace simhost {

class CallLog;
class UndoHistory;

// A parameter's values: the parameters' owner keeps when they changed.
using ParamKeys = Keyed<float, NoStamp>;

// An object's parameters by index, read as a map of them reads: in the
// order of their indexes, `count` and `at` by index. A short sorted list:
// an object has a few parameters, and a scene a great many objects.
class ParamTable {
public:
    using value_type = std::pair<int, ParamKeys>;
    using const_iterator = std::vector<value_type>::const_iterator;
    const_iterator begin() const { return values_.begin(); }
    const_iterator end() const { return values_.end(); }
    std::size_t size() const { return values_.size(); }
    bool empty() const { return values_.empty(); }
    std::size_t count(int index) const { return Find(index) ? 1 : 0; }
    const ParamKeys& at(int index) const;  // std::out_of_range when there is none
    const ParamKeys* Find(int index) const;
    ParamKeys& Add(int index);  // the one of that index, made when there is none
    void Reserve(std::size_t count) { values_.reserve(count); }  // a class's parameters, known when it is made

private:
    std::vector<value_type> values_;
};

// An object's parameters, each kept per time.
class SimParams : public ParamArray {
public:
    explicit SimParams(const SceneHome* home = nullptr) : home_(home) {}
    SimParams(const SimParams&) = delete;
    SimParams& operator=(const SimParams&) = delete;
    void SetFloat(int index, TimeTick t, float value) override;
    void SetInt(int index, TimeTick t, int value) override;

    bool Has(int index) const;
    float Float(int index, TimeTick t) const;
    int Int(int index, TimeTick t) const;
    // Host-side writes, which the call log does not see.
    void Put(int index, TimeTick t, float value);
    void PutInt(int index, TimeTick t, int value);
    void Reserve(std::size_t count) { values_.Reserve(count); }
    // Set as whole numbers or not, as IsInt tells.
    const ParamTable& All() const { return values_; }
    bool IsInt(int index) const;
    std::uint64_t LastChange() const { return changed_.Tick(); }
    CallLog* CallLogOf() const { return home_ ? home_->log : nullptr; }
    // Every value, as the host's undo keeps it: Swap trades the parameters'
    // values with the kept ones, a change as any other.
    struct Kept {
        ParamTable values;
        std::uint32_t wholeLow = 0;
        std::vector<int> wholeBeyond;
    };
    Kept Keep() const;
    bool Holds(const Kept& kept) const;  // the same values, bit for bit, and the same whole numbers
    void Swap(Kept& kept);

private:
    friend class UndoHistory;
    void Store(int index, TimeTick t, float value, bool whole);

    friend class Scene;
    const SceneHome* home_;
    ParamTable values_;
    // The indexes set as whole numbers: 0 to 31 as bits, any other in a
    // list by index, made when one comes.
    std::uint32_t wholeLow_ = 0;
    std::uint32_t keptInStep_ = 0;  // the undo step that has its values already
    std::unique_ptr<std::vector<int>> wholeBeyond_;
    ChangeStamp changed_;
};

}  // namespace simhost
