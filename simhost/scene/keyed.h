#pragma once

// Values kept per time, as a node's transform and an object's parameters are.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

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
    using Map = std::map<TimeTick, T>;

public:
    Keyed() = default;
    // A copy of one key leaves the map of it behind: it is made again when asked for.
    Keyed(const Keyed& o) : Stamp(o), bits_(o.Single() ? kOne : 0), onlyTime_(o.onlyTime_), only_(o.only_) {
        if (!o.Empty() && !o.Single()) bits_ = reinterpret_cast<std::uintptr_t>(new Map(*o.MapOf()));
    }
    Keyed& operator=(const Keyed& o) {
        if (this != &o) *this = Keyed(o);
        return *this;
    }
    Keyed(Keyed&& o) noexcept : Stamp(o), bits_(o.bits_), onlyTime_(o.onlyTime_), only_(o.only_) { o.bits_ = 0; }
    Keyed& operator=(Keyed&& o) noexcept {
        if (this != &o) {
            Stamp::operator=(o);
            Free();
            bits_ = o.bits_;
            o.bits_ = 0;
            onlyTime_ = o.onlyTime_;
            only_ = o.only_;
        }
        return *this;
    }
    ~Keyed() { Free(); }

    void Set(TimeTick t, const T& value) {
        Stamp::Touch();
        if (Empty() || (Single() && t == onlyTime_)) {
            onlyTime_ = t;
            only_ = value;
            if (Map* map = MapOf()) {
                map->clear();
                map->emplace(t, value);
            }
            bits_ |= kOne;
            return;
        }
        Map* map = MapOf();
        if (!map) map = new Map;
        if (Single() && map->empty()) map->emplace(onlyTime_, only_);
        (*map)[t] = value;
        bits_ = reinterpret_cast<std::uintptr_t>(map);
    }
    // The key at exactly t, if there is one.
    const T* KeyAt(TimeTick t) const {
        if (Single()) return t == onlyTime_ ? &only_ : nullptr;
        if (Empty()) return nullptr;
        const auto it = MapOf()->find(t);
        return it == MapOf()->end() ? nullptr : &it->second;
    }
    // Takes the key at t away, if there is one.
    void Erase(TimeTick t) {
        if (!KeyAt(t)) return;
        Stamp::Touch();
        if (Single()) {
            Free();
            bits_ = 0;
            return;
        }
        Map* map = MapOf();
        map->erase(t);
        if (map->size() > 1) return;
        onlyTime_ = map->begin()->first;
        only_ = map->begin()->second;
        bits_ |= kOne;
    }
    bool Empty() const { return bits_ == 0; }
    T Get(TimeTick t, const T& fallback = T{}) const {
        if (Single()) return only_;
        if (Empty()) return fallback;
        auto it = MapOf()->upper_bound(t);
        if (it == MapOf()->begin()) return it->second;
        return std::prev(it)->second;
    }
    const std::map<TimeTick, T>& Keys() const {
        static const Map none;
        if (Empty()) return none;
        if (Single() && !MapOf()) bits_ = reinterpret_cast<std::uintptr_t>(new Map{{onlyTime_, only_}}) | kOne;
        return *MapOf();
    }
    // Most values have one key: it is kept here alone, read without a walk
    // through a map and made without one (a scene file of a hundred thousand
    // nodes sets some four hundred thousand); the map is made when a second
    // key comes or someone asks for the keys. Whether there are none, one or
    // more rides in the low bit of the map's pointer, so that a value of one
    // key is no larger than its time and itself beside the pointer.
    bool Single() const { return (bits_ & kOne) != 0; }
    TimeTick OnlyTime() const { return onlyTime_; }
    const T& Only() const { return only_; }
    std::size_t Count() const { return Empty() ? 0 : Single() ? 1 : MapOf()->size(); }
    // The times of the keys, in order, added to `times`; one key's map is not made for it.
    void AppendTimes(std::vector<TimeTick>& times) const {
        if (Single()) times.push_back(onlyTime_);
        else if (!Empty())
            for (const auto& key : *MapOf()) times.push_back(key.first);
    }
    // The same keys at the same times, told without making either map; the
    // values bit for bit (SameBits), as the undo keeps what an action changed.
    bool SameKeys(const Keyed& o) const {
        if (Count() != o.Count()) return false;
        if (Empty()) return true;
        if (Single()) return onlyTime_ == o.onlyTime_ && SameBits(only_, o.only_);
        return std::equal(MapOf()->begin(), MapOf()->end(), o.MapOf()->begin(), o.MapOf()->end(),
                          [](const auto& x, const auto& y) { return x.first == y.first && SameBits(x.second, y.second); });
    }
    std::uint64_t LastChange() const { return Stamp::Tick(); }

private:
    static constexpr std::uintptr_t kOne = 1;  // one key, held here; a map beside it, if any, holds it too
    Map* MapOf() const { return reinterpret_cast<Map*>(bits_ & ~kOne); }
    void Free() { delete MapOf(); }

    // 0: no key. kOne set: one key, with or without a map of it. Else a map of two keys or more.
    mutable std::uintptr_t bits_ = 0;
    TimeTick onlyTime_ = 0;
    T only_{};
};

}  // namespace simhost
