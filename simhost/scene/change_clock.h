#pragma once

// The host's clock of changes: every change to what a report shows of a
// node (its transform keys, parameters, name, object, existence) takes the
// next tick, so that whoever noted the clock can tell what changed since by
// comparing ticks. One clock for the host's one UI thread.

#include <cstdint>

namespace simhost {

std::uint64_t ChangeClock();  // the last tick given
// The tick at which a node was last made or renamed, anywhere: names the
// host noted stay so while this is no later.
std::uint64_t LastNaming();
void NoteNaming(std::uint64_t tick);  // a node made or renamed at that tick

// When a thing last changed. A copy is a change too: whatever it is copied
// into now holds other values than before. Nothing here throws, so that a
// vector of things that hold a stamp moves them when it grows instead of
// copying every one.
class ChangeStamp {
public:
    ChangeStamp() noexcept { Touch(); }
    ChangeStamp(const ChangeStamp&) noexcept { Touch(); }
    ChangeStamp& operator=(const ChangeStamp&) noexcept {
        Touch();
        return *this;
    }
    void Touch() noexcept;
    std::uint64_t Tick() const { return tick_; }

private:
    std::uint64_t tick_ = 0;
};

}  // namespace simhost
