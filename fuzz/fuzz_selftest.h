#pragma once

// The fuzzer's own checks on cases whose answer is known (fuzz_selftest.cpp).

#include "fuzz_case.h"

namespace fuzz {

// 0 when every check of the fuzzer finds what it must, and nothing else; 1 otherwise, each failure printed.
int RunSelfTest(const PanelNames& panel);

}  // namespace fuzz
