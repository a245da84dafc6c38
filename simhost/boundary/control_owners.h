#pragma once

// The host reads the controls of a plug-in's page through the same
// interfaces a plug-in gets; these owners give each back on every path.
// (The plug-in has owners of its own, built on the SDK it is built with.)

#include "hostsdk/controls.h"
#include "owners.h"

namespace simhost {

inline void ReleaseSpinner(ISpinnerControl* spinner) { ReleaseISpinner(spinner); }
inline void ReleaseButton(ICustButton* button) { ReleaseICustButton(button); }

using unique_spinner = winkit::unique_any<ISpinnerControl*, decltype(&ReleaseSpinner), ReleaseSpinner>;
using unique_button = winkit::unique_any<ICustButton*, decltype(&ReleaseButton), ReleaseButton>;

}  // namespace simhost
