#pragma once

// Values kept per time, as a node's transform and an object's parameters are.

#include <cstddef>
#include <iterator>
#include <map>

#include "hostsdk/services.h"
#include "change_clock.h"

namespace simhost {

// A value kept per time. Setting at t writes a key at t; reading at t gives
// the key at t, else the latest key before t, else the first key.
template <typename T>
class Keyed {
public:
    void Set(TimeTick t, const T& value) {
        changed_.Touch();
        if (count_ == 0 || (count_ == 1 && t == onlyTime_)) {
            onlyTime_ = t;
            only_ = value;
            count_ = 1;
            if (!keys_.empty()) keys_.begin()->second = value;
            return;
        }
        if (keys_.empty()) keys_.emplace(onlyTime_, only_);
        keys_[t] = value;
        count_ = keys_.size();
    }
    bool Empty() const { return count_ == 0; }
    T Get(TimeTick t, const T& fallback = T{}) const {
        if (count_ == 1) return only_;
        if (count_ == 0) return fallback;
        auto it = keys_.upper_bound(t);
        if (it == keys_.begin()) return it->second;
        return std::prev(it)->second;
    }
    const std::map<TimeTick, T>& Keys() const {
        if (count_ == 1 && keys_.empty()) keys_.emplace(onlyTime_, only_);
        return keys_;
    }
    // Most values have one key: it is kept here alone, read without a walk
    // through a map and made without one (a scene file of a hundred thousand
    // nodes sets some four hundred thousand); the map is made when a second
    // key comes or someone asks for the keys.
    bool Single() const { return count_ == 1; }
    TimeTick OnlyTime() const { return onlyTime_; }
    const T& Only() const { return only_; }
    std::uint64_t LastChange() const { return changed_.Tick(); }

private:
    mutable std::map<TimeTick, T> keys_;  // every key once there are two; empty or the one key before
    std::size_t count_ = 0;
    TimeTick onlyTime_ = 0;
    T only_{};
    ChangeStamp changed_;
};

}  // namespace simhost
