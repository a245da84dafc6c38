#pragma once

// The whole-process cases of paths (fuzz_whole.h): names that Windows reads
// as DOS devices, among names like them that are none, for the scene, the
// pictures and the script; and a scene and a script whose names go past
// ASCII, named on a UTF-16 command line.

#include <vector>

#include "fuzz_case.h"
#include "fuzz_play.h"
#include "fuzz_process.h"
#include "fuzz_whole.h"

namespace fuzz {

// The script's lines and the command line of a case of devices: a device
// must never be read or written as a file ("picture saved", a scene
// loaded), and a name that is none must be.
void MakeDeviceCase(Rng& rng, WholeCase& whole);
std::vector<Finding> CheckDevices(const WholeCase& whole, const Ran& ran);

// The case's scene and script written again under names past ASCII (its
// text made well-formed UTF-8), and named so on the command line: both are
// read, and every line of the output is UTF-8 that names them as written.
void MakeUtf8Case(Rng& rng, WholeCase& whole);
std::vector<Finding> CheckUtf8Paths(const WholeCase& whole, const Ran& ran);

}  // namespace fuzz
