/*
 * Touch advances one shared counter and keeps the new value, so the first stamp is 1 and later
 * ones are larger.
 */
#include "change_clock.h"

namespace simhost {

namespace {
std::uint64_t clockOfChanges = 0;
std::uint64_t lastNaming = 0;
}  // namespace

std::uint64_t ChangeClock() { return clockOfChanges; }

std::uint64_t LastNaming() { return lastNaming; }

void NoteNaming(std::uint64_t tick) { lastNaming = tick; }

void ChangeStamp::Touch() noexcept { tick_ = ++clockOfChanges; }

}  // namespace simhost
