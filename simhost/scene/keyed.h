#pragma once

// Values kept per time, as a node's transform and an object's parameters are.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>

#include "hostsdk/services.h"
#include "change_clock.h"

namespace simhost {

// Values equal to the bit: -0 is not 0, since what is read off a matrix
// (a turn, from the signs of its zeros) may tell them apart, and a value
// that is no number is itself. A matrix by its twelve values, not its flags.
inline bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool SameBits(const Matrix3& a, const Matrix3& b) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            if (!SameBits(a.m[r][c], b.m[r][c])) return false;
    return true;
}

// For values whose owner keeps the stamp of their changes itself.
struct NoStamp {
    void Touch() noexcept {}
    std::uint64_t Tick() const { return 0; }
};

// A value kept per time. Setting at t writes a key at t; reading at t gives
// the key at t, else the latest key before t, else the first key. When it
// last changed is its Stamp's (of nothing, where the owner keeps it: an
// empty base takes no room).
template <typename T, typename Stamp = ChangeStamp>
class Keyed : private Stamp {
public:
    Keyed() = default;
    Keyed(const Keyed& o)
        : Stamp(o),
          keys_(o.keys_ ? std::make_unique<Map>(*o.keys_) : nullptr),
          count_(o.count_),
          onlyTime_(o.onlyTime_),
          only_(o.only_) {}
    Keyed& operator=(const Keyed& o) {
        if (this != &o) *this = Keyed(o);
        return *this;
    }
    Keyed(Keyed&&) noexcept = default;
    Keyed& operator=(Keyed&&) noexcept = default;

    void Set(TimeTick t, const T& value) {
        Stamp::Touch();
        if (count_ == 0 || (count_ == 1 && t == onlyTime_)) {
            onlyTime_ = t;
            only_ = value;
            count_ = 1;
            if (keys_ && !keys_->empty()) keys_->begin()->second = value;
            return;
        }
        if (!keys_) keys_ = std::make_unique<Map>();
        if (keys_->empty()) keys_->emplace(onlyTime_, only_);
        (*keys_)[t] = value;
        count_ = static_cast<std::uint32_t>(keys_->size());
    }
    // The key at exactly t, if there is one.
    const T* KeyAt(TimeTick t) const {
        if (count_ == 1) return t == onlyTime_ ? &only_ : nullptr;
        if (count_ == 0) return nullptr;
        const auto it = keys_->find(t);
        return it == keys_->end() ? nullptr : &it->second;
    }
    // Takes the key at t away, if there is one.
    void Erase(TimeTick t) {
        if (!KeyAt(t)) return;
        Stamp::Touch();
        if (count_ > 1) {
            keys_->erase(t);
            count_ = static_cast<std::uint32_t>(keys_->size());
            if (count_ > 1) return;
            onlyTime_ = keys_->begin()->first;
            only_ = keys_->begin()->second;
        } else {
            count_ = 0;
        }
        keys_.reset();
    }
    bool Empty() const { return count_ == 0; }
    T Get(TimeTick t, const T& fallback = T{}) const {
        if (count_ == 1) return only_;
        if (count_ == 0) return fallback;
        auto it = keys_->upper_bound(t);
        if (it == keys_->begin()) return it->second;
        return std::prev(it)->second;
    }
    const std::map<TimeTick, T>& Keys() const {
        if (!keys_) keys_ = std::make_unique<Map>();
        if (count_ == 1 && keys_->empty()) keys_->emplace(onlyTime_, only_);
        return *keys_;
    }
    // Most values have one key: it is kept here alone, read without a walk
    // through a map and made without one (a scene file of a hundred thousand
    // nodes sets some four hundred thousand); the map is made when a second
    // key comes or someone asks for the keys, and held by a pointer, so that
    // a value of one key stays small to copy (an undo step keeps a copy of
    // every transform it changes).
    bool Single() const { return count_ == 1; }
    TimeTick OnlyTime() const { return onlyTime_; }
    const T& Only() const { return only_; }
    // The same keys at the same times, told without making either map; the
    // values bit for bit (SameBits), as the undo keeps what an action changed.
    bool SameKeys(const Keyed& o) const {
        if (count_ != o.count_) return false;
        if (count_ == 0) return true;
        if (count_ == 1) return onlyTime_ == o.onlyTime_ && SameBits(only_, o.only_);
        return std::equal(keys_->begin(), keys_->end(), o.keys_->begin(), o.keys_->end(),
                          [](const auto& x, const auto& y) { return x.first == y.first && SameBits(x.second, y.second); });
    }
    std::uint64_t LastChange() const { return Stamp::Tick(); }

private:
    using Map = std::map<TimeTick, T>;
    mutable std::unique_ptr<Map> keys_;  // every key once there are two; none, empty or the one key before
    std::uint32_t count_ = 0;
    TimeTick onlyTime_ = 0;
    T only_{};
};

}  // namespace simhost
